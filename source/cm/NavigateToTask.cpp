/*
 * Walks an object to a target by distance travelled rather than from point to point. OnStart takes
 * its settings from the Lua table and has StartPath build the list of points. Each UpdateTimer
 * call then adds to m_Distance, and PointAlongPath turns that total into a position. The walk is
 * over when that position equals the target exactly, and OnFinish then sets the final pose and
 * runs the callback.
 */
#include "source/cm/NavigateToTask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/Character.h"
#include "source/cm/Grid.h"
#include "source/cm/GridNode.h"
#include "source/cm/Level.h"
#include "source/cm/Object.h"
#include "source/cm/PathFinderAStar.h"

namespace {

float Length(const KX::Pointf& a, const KX::Pointf& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// 0 up, 1 down, 2 left, 3 right; a zero component counts as positive.
int32_t FacingOf(float dx, float dy) {
    // The comparison is strict, so an exact diagonal faces vertically: (3, -3) gives up, while (4,
    // -3) gives right.
    if (std::fabs(dx) > std::fabs(dy)) return dx < 0.0f ? Character::DirectionLeft : Character::DirectionRight;
    return dy < 0.0f ? Character::DirectionUp : Character::DirectionDown;
}

}  // namespace

NavigateToTask::NavigateToTask() { BindLuaClass("NavigateToTask"); }

NavigateToTask::NavigateToTask(const Target& target) : NavigateToTask() {
    m_Target = target;
    m_PathFlags = PathLockedBlocks;
}

NavigateToTask::~NavigateToTask() = default;

// Leaves at least two points in m_Path. The path finder is used only when there is a grid, the
// straight flag is not set and the target is at least the smaller cell side away. With cells of 40
// by 30, a target 25 away is approached in a direct line.
void NavigateToTask::StartPath() {
    m_Path.Clear();
    const KX::Pointf end = m_Target.GetRoundedPosition();
    Actor* actor = GetActor();
    if (actor) {
        m_StartPoint = actor->GetPosition();
        Level* level = GetCurrentLevel();
        Grid* grid = level ? level->GetGrid() : nullptr;
        if (grid && !GetTable().Get("straight").ToBoolean() &&
            Length(m_StartPoint, end) >= static_cast<float>(std::min(grid->GetCellWidth(), grid->GetCellHeight()))) {
            PathFinderAStar finder(level->GetGridPathTurnPenalty());
            if (finder.FindPath(level, Target(m_StartPoint), m_Target, m_Path, static_cast<int>(m_PathFlags))) {
                PathFinder::SmoothPath(m_Path, actor->GetLuaTable());
            }
        }
    }
    // Also reached when the search fails, so an unreachable target is still approached, in a
    // straight line that ignores blocked cells.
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
    if (speed.IsNumber()) {
        // Zero or a negative speed would keep m_Distance from ever reaching the end, so the
        // previous m_Speed stays.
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
        // The original is saved only once. If one navigation changes 5 to 8 and a later one sets
        // 10, the saved value is still 5 and not 8.
        if (objectTable.Get("originalAnimationNavigateSpeed").IsNil()) {
            objectTable["originalAnimationNavigateSpeed"] = objectTable.Get("animationNavigateSpeed");
        }
        objectTable["animationNavigateSpeed"] = newSpeed;
    }
    // A step of zero milliseconds puts the object on the path and turns it along the first segment
    // before time passes. The result is ignored, so even a walk that starts on its target reports
    // its arrival from a later update.
    UpdateTimer(0);
    return true;
}

// Uses up distance segment by segment and interpolates in the one where it runs out. On (0,0),
// (10,0), (10,10) a distance of 15 leaves 5 for the second segment and gives (10,5) with segment
// 1. From 20 on the result is targetPoint, and segment is the index of the last point.
KX::Pointf NavigateToTask::PointAlongPath(float distance, const KX::Pointf& targetPoint, int32_t& segment) const {
    const int32_t count = m_Path.Count();
    segment = 0;
    if (count == 0) return targetPoint;
    if (distance <= 0.0f) return m_Path[0];
    float remaining = distance;
    for (; segment + 1 < count; ++segment) {
        const float length = Length(m_Path[segment], m_Path[segment + 1]);
        // Because remaining is not negative here, a segment of zero length fails this test and
        // never reaches the division.
        if (length > remaining) {
            const float fraction = remaining / length;
            const KX::Pointf& from = m_Path[segment];
            const KX::Pointf& to = m_Path[segment + 1];
            return KX::Pointf(from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction);
        }
        // A segment used up exactly ends on its next point itself, so that the
        // exact arrival test is met on the step that gets there.
        remaining -= length;
    }
    return targetPoint;
}

bool NavigateToTask::UpdateTimer(int ms) {
    Object* object = dynamic_cast<Object*>(GetActor());
    if (!object) return true;
    const KX::Pointf targetPoint = m_Target.GetRoundedPosition();

    // Speed is in units per second: 16 ms at a speed of 200 makes a step of 3.2.
    float step = static_cast<float>(ms) * m_Speed / 1000.0f;
    const KX::Pointf old = object->GetLocation();
    Level* level = GetCurrentLevel();
    Grid* grid = level ? level->GetGrid() : nullptr;
    const GridNode* cell = grid ? grid->GetNodeAt(old) : nullptr;
    const uint32_t cellFlags = cell ? cell->GetFlags() : 0;
    // The cell is the one the object stood in before this step. Having both flags halves the step
    // once, not twice.
    if (cellFlags & (CellFlag::NoTurn | CellFlag::Slow)) step *= 0.5f;
    m_Distance += step;

    int32_t segment = 0;
    const KX::Pointf point = PointAlongPath(m_Distance, targetPoint, segment);
    object->SetLocation(point.x, point.y);

    float dx = point.x - old.x;
    float dy = point.y - old.y;
    // Without movement the facing comes from the path itself. At the end of the path segment is
    // the last point's index, which starts no segment, so it is lowered by one: with three points,
    // 2 becomes 1.
    if (dx == 0.0f && dy == 0.0f && m_Path.Count() >= 2) {
        const int32_t from = std::min(segment, m_Path.Count() - 2);
        dx = m_Path[from + 1].x - m_Path[from].x;
        dy = m_Path[from + 1].y - m_Path[from].y;
    }
    bool turns = true;
    // A Slow cell allows only left or right facings and a NoTurn cell only up or down. With no
    // movement along the allowed axis, or with both flags set, the object keeps the direction it
    // had.
    if (cellFlags & CellFlag::Slow) {
        dy = 0.0f;
        turns = dx != 0.0f;
    }
    if (cellFlags & CellFlag::NoTurn) {
        dx = 0.0f;
        turns = turns && dy != 0.0f;
    }
    if (turns) object->SetDirection(FacingOf(dx, dy));
    // Exact float comparison works because PointAlongPath returns targetPoint itself once the path
    // is used up.
    return point.x == targetPoint.x && point.y == targetPoint.y;
}

void NavigateToTask::OnFinish() {
    Object* object = dynamic_cast<Object*>(GetActor());
    if (!object) return;
    if (m_PlayDefaultOnFinish) object->PlayDefaultAnimation();
    // DirectionNone lies outside the accepted range and so leaves the facing alone. Pose and
    // direction are set before the callback, which can therefore override them.
    if (m_DirectionOnFinish >= 0 && m_DirectionOnFinish < Character::DirectionNone) {
        object->SetDirection(m_DirectionOnFinish);
    }
    // A copy: the callback may end this task or replace its callback.
    if (const std::function<void()> onFinished = GetOnFinished()) onFinished();
}

void NavigateToTask::OnCancel() {
    // Cancelling plays the default animation whatever m_PlayDefaultOnFinish says, and neither
    // turns the object nor calls the finish callback.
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
                // A value that is not a string, or a name that yields a negative direction, is
                // stored as DirectionNone, which OnFinish ignores.
                const int32_t direction = value.IsString() ? Character::DirectionFromName(value.ToString()) : -1;
                task->m_DirectionOnFinish = direction >= 0 ? direction : Character::DirectionNone;
            });
}
