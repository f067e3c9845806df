/*
 * Works out where a leaving character walks and takes it out of the level once it is there. Setup
 * reads a point or an index from the script's description, GetWorkTarget turns what it finds into
 * a target, and OnStart marks the actor obsolete. The index and the warning flag are kept in the
 * task because the target may be asked for more than once.
 */
#include "source/game/staff/ExitTask.h"

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Actor.h"
#include "source/cm/level/Area.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Object.h"

namespace {

// The drawn index is a fraction of this many steps per exit.
constexpr int kStepsPerExit = 10000;

const KX::KXVector<KX::Pointf>* FirstAreaExits() {
    Level* level = GetCurrentLevel();
    if (!level || level->GetAreas().IsEmpty()) return nullptr;
    const KX::SmartPtr<Area>& area = level->GetAreas()[0];
    return area ? &area->GetExitList() : nullptr;
}

}  // namespace

ExitTask::ExitTask() { BindLuaClass("ExitTask"); }

ExitTask::~ExitTask() = default;

bool ExitTask::HasExitPoint() const { return m_ExitPoint.x != NoExitCoordinate || m_ExitPoint.y != NoExitCoordinate; }

Target ExitTask::GetWorkTarget() {
    if (HasExitPoint()) return Target(m_ExitPoint);
    const KX::KXVector<KX::Pointf>* exits = FirstAreaExits();
    const int count = exits ? static_cast<int>(exits->Count()) : 0;
    if (count == 0) {
        // No walk could reach the unset point: the character would never
        // leave, and a shift waiting for everyone to leave would never end.
        if (!m_WarnedNoExit) KX_LOG_WARNING("An exit task has no exit point and no area exit: leaving in place");
        m_WarnedNoExit = true;
        return Target();
    }
    // The initial -1 and an index past the list both lead to a draw. With 3 exits the modulo works
    // on 30000 steps, and a remainder of 25000 divided by 10000 gives index 2.
    if (m_ExitIndex < 0 || m_ExitIndex >= count) {
        const int drawn = static_cast<int>(KX::Random::Get().NextBits(32));
        m_ExitIndex = KX::IntModulo(drawn, count * kStepsPerExit) / kStepsPerExit;
    }
    return Target((*exits)[m_ExitIndex]);
}

bool ExitTask::OnStart() {
    WorkTask::OnStart();
    if (auto* object = dynamic_cast<Object*>(GetActor())) object->SetObsolete(true);
    return false;
}

void ExitTask::Setup(const KX::LuaVar& description) {
    WorkTask::Setup(description);
    if (!description.IsTable()) return;
    const KX::LuaVar exit = description.Get("exit");
    const KX::LuaVar index = description.Get("exitIdx");
    if (exit.IsTable()) {
        // Replaces the unset value first, so a coordinate missing from the script's table becomes
        // 0 instead of staying at FLT_MAX.
        m_ExitPoint = KX::Pointf(0.0f, 0.0f);
        exit.ToPoint(m_ExitPoint);
    } else if (index.IsNumber()) {
        // Counted from 0, unlike Lua's own lists; the range is checked in GetWorkTarget, where the
        // exits are known.
        m_ExitIndex = static_cast<int>(index.ToNumber());
    }
}

void ExitTask::RegisterLuaClass(KX::LuaState* state) { KX::DefineLuaClass<WorkTask>(state, "ExitTask", "WorkTask"); }
