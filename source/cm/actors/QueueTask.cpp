/*
 * Draws a WorkTask's target and work object from the actor's queue position, which is looked up on
 * each call and not stored.
 */
#include "source/cm/actors/QueueTask.h"

#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Character.h"
#include "source/cm/objects/QueuePosition.h"

namespace {

// Gives null for a missing actor and for one that is not a Character.
std::shared_ptr<QueuePosition> QueuePlaceOf(Actor* actor) {
    auto* character = dynamic_cast<Character*>(actor);
    return character ? character->GetQueuePosition() : nullptr;
}

}  // namespace

QueueTask::QueueTask() { BindLuaClass("QueueTask"); }

QueueTask::~QueueTask() = default;

bool QueueTask::OnStart() {
    // A place that points at nothing keeps the description's work object.
    if (const std::shared_ptr<QueuePosition> place = QueuePlaceOf(GetActor())) {
        // Must happen before WorkTask::OnStart, so that the base start already finds the queue's
        // object in place.
        if (Object* object = place->GetTargetObject()) SetWorkObject(object);
    }
    return WorkTask::OnStart();
}

Target QueueTask::GetWorkTarget() { return Target(QueuePlaceOf(GetActor())); }

void QueueTask::RegisterLuaClass(KX::LuaState* state) { KX::DefineLuaClass<WorkTask>(state, "QueueTask", "WorkTask"); }
