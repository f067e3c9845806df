/*
 * Chooses a helper's waiting spot by where another object is at that moment. The level script
 * turns the follow name into an object, and GetWaitPosition measures the entries of waitPositions
 * against it. The inherited Tick runs the timer and calls BackToWaitPosition, and scripts read the
 * chosen spot through the inherited waitPosition property.
 */
#include "source/game/staff/FollowCharacter.h"

#include "engine/math/MathUtil.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Object.h"

namespace {

// No wait position this far or farther from the followed object is taken.
constexpr float kFarthestChoice = 10000.0f;

}  // namespace

FollowCharacter::FollowCharacter() { BindLuaClass("FollowCharacter"); }

// The base copy constructor has bound the copy as a StationaryCharacter, so it is bound again here
// under its own class.
FollowCharacter::FollowCharacter(const FollowCharacter& other)
    : StationaryCharacter(other), m_FollowObject(other.m_FollowObject) {
    BindLuaClass("FollowCharacter");
}

KX::SmartPtr<MazCharacter> FollowCharacter::Clone() { return KX::SmartPtr<MazCharacter>(new FollowCharacter(*this)); }

// The name is looked up anew on each call and no pointer is kept, so an object that goes away is
// not held on to. The script table is passed as the first argument, as a Lua colon call would do.
Object* FollowCharacter::ResolveFollowObject() {
    Level* level = GetCurrentLevel();
    if (!level) return nullptr;
    const KX::LuaVar script = level->GetTable();
    const KX::LuaVar resolve = script.Get("resolveActor");
    if (!resolve.IsCallable()) return nullptr;
    const KX::LuaVar found = resolve.Call(script, KX::LuaVar::FromString(script.GetState(), m_FollowObject));
    Object* object = nullptr;
    return found.TryToObject(object) ? object : nullptr;
}

KX::Pointf FollowCharacter::GetWaitPosition() {
    KX::Pointf result = GetLocation();
    // Nothing to follow: the helper's spot is where it stands.
    Object* followed = ResolveFollowObject();
    if (!followed) return result;
    const KX::Pointf target = followed->GetLocation();
    const KX::LuaVar positions = GetTable().Get("waitPositions");
    if (!positions.IsTable()) return result;
    float best = kFarthestChoice;
    for (KX::LuaTableIterator it(positions), end; it != end; it.Next()) {
        const KX::LuaVar entry = it.Value();
        if (!entry.IsTable()) continue;
        // Only the named fields count for the distance; the chosen point
        // also reads a plain pair.
        const KX::Pointf at(static_cast<float>(entry.Get("x").ToNumberOrZero()),
                            static_cast<float>(entry.Get("y").ToNumberOrZero()));
        const float distance = KX::Distance(target, at);
        // Strictly less, so of two equally near entries the one met first stays. With the target
        // at (0, 0), entries at (30, 40) and (0, 60) lie 50 and 60 away, and the first is taken.
        if (distance < best) {
            best = distance;
            entry.ToPoint(result);
        }
    }
    return result;
}

void FollowCharacter::BackToWaitPosition() {
    // The base call lowers the timer's running flag and the reset raises it again; in the other
    // order the timer would stay stopped.
    StationaryCharacter::BackToWaitPosition();
    ResetStationaryTimer();
}

bool FollowCharacter::AcceptTask(Task* task) {
    Level* level = GetCurrentLevel();
    const bool inStory = level && level->IsInStory();
    if (dynamic_cast<WalkToTask*>(task) && IsStationaryActive() && !inStory) {
        // Cancelled before the new walk is accepted, so that walk is not among the tasks
        // cancelled. The call below goes straight to MazCharacter, since StationaryCharacter's
        // version would cancel a second time, with true as its argument.
        if (TaskSystem* system = GetTaskSystem()) system->CancelTasksFor(this, false);
    }
    return MazCharacter::AcceptTask(task);
}

void FollowCharacter::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using F = FollowCharacter;
    KX::LuaClassBinder<F> binder(
        state, KX::DefineLuaClass<StationaryCharacter>(state, "FollowCharacter", "StationaryCharacter"));
    binder.Property("followObject", &F::GetFollowObject, &F::SetFollowObject);
}
