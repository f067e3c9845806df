/*
 * Moves an Object along a path by distance travelled rather than by time left. OnStart reads the
 * speed, builds the path and places the object; each UpdateTimer then adds to m_Distance and asks
 * PathFollow for the point at that distance. UpdateTimer does not call the base version, so the
 * task's duration has no say in when the walk ends. Finishing may reset the animation, turn the
 * object and run the completion callback, in that order.
 */
#include "source/cm/actors/NavigateToTask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Character.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Object.h"
#include "source/cm/paths/Grid.h"
#include "source/cm/paths/PathFinderAStar.h"
#include "source/cm/paths/PathFollow.h"

namespace {

float Length(const KX::Pointf& a, const KX::Pointf& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

NavigateToTask::NavigateToTask() { BindLuaClass("NavigateToTask"); }

NavigateToTask::NavigateToTask(const Target& target) : NavigateToTask() {
    m_Target = target;
    m_PathFlags = PathLockedBlocks;
}

NavigateToTask::~NavigateToTask() = default;

// Searches the grid when there is an actor, a level with a grid and no "straight" field in the
// table, and otherwise joins start and end by a line.
void NavigateToTask::StartPath() {
    m_Path.Clear();
    const KX::Pointf end = m_Target.GetRoundedPosition();
    Actor* actor = GetActor();
    if (actor) {
        m_StartPoint = actor->GetPosition();
        Level* level = GetCurrentLevel();
        Grid* grid = level ? level->GetGrid() : nullptr;
        // A target nearer than the smaller cell side is not worth a search. With cells of 40 by
        // 30, a target 25 away is reached in a straight line, while one 30 away is searched for.
        if (grid && !GetTable().Get("straight").ToBoolean() &&
            Length(m_StartPoint, end) >= static_cast<float>(std::min(grid->GetCellWidth(), grid->GetCellHeight()))) {
            PathFinderAStar finder(level->GetGridPathTurnPenalty());
            if (finder.FindPath(level, Target(m_StartPoint), m_Target, m_Path, static_cast<int>(m_PathFlags))) {
                PathFinder::SmoothPath(m_Path, actor->GetLuaTable());
            }
        }
    }
    // Covers both a skipped search and one that gave no usable path: following needs at least two
    // points.
    if (m_Path.Count() < 2) {
        m_Path.PushBack(m_StartPoint);
        m_Path.PushBack(end);
    }
}

bool NavigateToTask::OnStart() {
    Object* object = dynamic_cast<Object*>(GetActor());
    if (!object) return false;
    const KX::LuaVar table = GetTable();
    const KX::LuaVar speed = table.Get("speed");
    // Read only here, so a script that changes "speed" during the walk has no effect on it.
    if (speed.IsNumber()) {
        if (speed.ToNumber() > 0.0) {
            m_Speed = static_cast<float>(speed.ToNumber());
        } else {
            KX_LOG_INFO("A navigation's speed of %g would never arrive; it keeps %g", speed.ToNumber(),
                        static_cast<double>(m_Speed));
        }
    }
    StartPath();
    const float newSpeed = static_cast<float>(table.Get("newAnimationNavigateSpeed").ToNumberOrZero());
    if (newSpeed > 0.0f) {
        KX::LuaVar objectTable = object->GetLuaTable();
        // Saved only while the field is still nil, so a later walk does not overwrite it with a
        // replaced speed. If the speed is 100 and two walks set 200 and then 300, the saved value
        // stays 100.
        if (objectTable.Get("originalAnimationNavigateSpeed").IsNil()) {
            objectTable["originalAnimationNavigateSpeed"] = objectTable.Get("animationNavigateSpeed");
        }
        objectTable["animationNavigateSpeed"] = newSpeed;
    }
    // A step of zero milliseconds adds no distance but puts the object on the path at once. Its
    // result is dropped, so even a walk that begins on its target ends on a later update.
    UpdateTimer(0);
    return true;
}

bool NavigateToTask::UpdateTimer(int ms) {
    Object* object = dynamic_cast<Object*>(GetActor());
    // With no object left to move, the task reports itself done instead of running on.
    if (!object) return true;
    const KX::Pointf targetPoint = m_Target.GetRoundedPosition();

    const KX::Pointf old = object->GetLocation();
    const uint32_t cellFlags = PathFollow::CellFlagsAt(old);
    // The cell the object stands on before the move scales the step. At speed 600, 16 ms gives 9.6
    // units times the factor.
    m_Distance += static_cast<float>(ms) * m_Speed / 1000.0f * PathFollow::StepFactor(cellFlags);

    int32_t segment = 0;
    const KX::Pointf point = PathFollow::PointAt(m_Path, m_Distance, targetPoint, segment);
    object->SetLocation(point.x, point.y);

    int32_t facing = 0;
    if (PathFollow::FacingAfterMove(m_Path, segment, cellFlags, point.x - old.x, point.y - old.y, facing)) {
        object->SetDirection(facing);
    }
    // The comparison has no tolerance: the walk ends only when PointAt returns exactly the
    // target's rounded coordinates.
    return point.x == targetPoint.x && point.y == targetPoint.y;
}

void NavigateToTask::OnFinish() {
    Object* object = dynamic_cast<Object*>(GetActor());
    if (!object) return;
    if (m_PlayDefaultOnFinish) object->PlayDefaultAnimation();
    // Any value outside 0 to 3, DirectionNone included, leaves the object facing as it walked.
    if (m_DirectionOnFinish >= 0 && m_DirectionOnFinish < Character::DirectionNone) {
        object->SetDirection(m_DirectionOnFinish);
    }
    // A copy: the callback may end this task or replace its callback.
    if (const std::function<void()> onFinished = GetOnFinished()) onFinished();
}

void NavigateToTask::OnCancel() {
    // Cancelling ignores the playDefaultOnFinish setting, and neither turns the object nor runs
    // the callback.
    if (Object* object = dynamic_cast<Object*>(GetActor())) object->PlayDefaultAnimation();
}

void NavigateToTask::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using N = NavigateToTask;
    KX::LuaClassBinder<NavigateToTask> bind(state, KX::DefineLuaClass<Task>(state, "NavigateToTask", "Task"));
    bind.Setter("target", [](N* task, const KX::LuaVar& value) { task->m_Target = Target(value); })
        .Property("playDefaultOnFinish", &N::GetPlayDefaultOnFinish, &N::SetPlayDefaultOnFinish)
        .Property(
            "directionOnFinish",
            [state](N* task) {
                const char* name = Character::DirectionName(task->m_DirectionOnFinish);
                return name ? KX::LuaVar::FromString(state, KX::utf8string(name)) : KX::LuaVar();
            },
            [](N* task, const KX::LuaVar& value) {
                // Nil, another non-string or an unknown name becomes DirectionNone, so a script
                // can assign nil to switch off the final turn.
                const int32_t direction = value.IsString() ? Character::DirectionFromName(value.ToString()) : -1;
                task->m_DirectionOnFinish = direction >= 0 ? direction : Character::DirectionNone;
            });
}
