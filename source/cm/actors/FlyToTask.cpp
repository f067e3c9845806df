/*
 * Moves an object along a timed curve by recomputing its position from the stored start point and
 * the elapsed fraction of the flight, so step errors never add up. OnStart records the start, sets
 * the timer's duration and applies a first step; UpdateTimer then places the object on each tick;
 * OnFinish settles the floor and the mirroring before it runs the callback. All three find the
 * object through the task's actor and skip the movement when it is no Object.
 */
#include "source/cm/actors/FlyToTask.h"

#include <algorithm>
#include <cmath>

#include "engine/framework/GameNode.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/objects/Object.h"

namespace {

const KX::utf8string kPrediction("Prediction");
const KX::utf8string kAuto("Auto");
const KX::utf8string kRight("Right");
const KX::utf8string kNone("None");

// The floor ramps split the flight at these fractions.
constexpr double kClimbEnd = 0.3;
constexpr double kDescentStart = 0.7;

}  // namespace

FlyToTask::FlyToTask() { BindLuaClass("FlyToTask"); }

FlyToTask::FlyToTask(const Target& target, float landingFloor, float flySpeed) : FlyToTask() {
    // The delegated constructor has already bound the Lua class; only the three given values
    // replace the defaults.
    m_Target = target;
    m_LandingFloor = landingFloor;
    m_FlySpeed = flySpeed;
}

FlyToTask::~FlyToTask() = default;

bool FlyToTask::OnStart() {
    Object* object = dynamic_cast<Object*>(GetActor());
    if (!object) return false;
    m_StartPoint = object->GetLocation();
    m_StartFloor = static_cast<int32_t>(object->GetFloor());
    // A target that is not a point sends the flight to the origin; UpdateTimer repeats the same
    // choice, so both must stay in step.
    const KX::Pointf end = m_Target.GetKind() == Target::Point ? m_Target.GetPosition() : KX::Pointf(0.0f, 0.0f);
    const double distance =
        std::hypot(static_cast<double>(end.x) - m_StartPoint.x, static_cast<double>(end.y) - m_StartPoint.y);
    // No speed is no journey: the flight lands at once.
    const double duration = m_FlySpeed > 0.0f ? distance / (static_cast<double>(m_FlySpeed) * 0.01) : 0.0;
    // At speed 56 a distance of 112 lasts 112 / 0.56 = 200. The cap keeps a very long flight
    // within the timer's integer range.
    GetTimer().SetDuration(static_cast<int32_t>(std::min(duration, 2147483647.0)));
    if (dynamic_cast<RailTraveller*>(object) && m_FlipMode != kNone) object->SetFlipHorizontal(m_StartPoint.x < end.x);
    UpdateTimer(0);
    return true;
}

bool FlyToTask::UpdateTimer(int ms) {
    // The base advances the timer first, so the fraction below already includes this step. Its
    // result is returned even when there is no object to move.
    const bool done = Task::UpdateTimer(ms);
    Object* object = dynamic_cast<Object*>(GetActor());
    if (!object) return done;

    const double duration = GetTimer().GetDuration();
    const double time = GetTimer().GetTime();
    // A zero duration counts as complete, which puts the object on its target in the first step.
    const double c = duration > 0.0 ? std::min(time, duration) / duration : 1.0;
    // Eased from the clamped fraction, so the last step lands on the target.
    const double f = (3.0 - 2.0 * c) * c * c;
    const KX::Pointf end = m_Target.GetKind() == Target::Point ? m_Target.GetPosition() : KX::Pointf(0.0f, 0.0f);

    object->SetX(static_cast<float>(m_StartPoint.x * (1.0 - f) + end.x * f));
    const double g = c < 0.5 ? c : 1.0 - c;
    // The parabola is 0 at both ends and -m_FlyCurve at the middle; with a curve of 180, c = 0.25
    // gives -0.75 * 180 = -135.
    const double arc = ((2.0 * g - 1.0) * (2.0 * g - 1.0) - 1.0) * m_FlyCurve;
    double lift = 0.0;
    const double h = c / kClimbEnd;
    if (h < 1.0) {
        const double k = h < 0.5 ? h : 1.0 - h;
        // This bump is 0 at c = 0, peaks at 1 when c = 0.15 and is back to 0 at c = 0.3, so y
        // stays continuous there.
        lift = 1.0 - (2.0 * k - 1.0) * (2.0 * k - 1.0);
    }
    object->SetY(static_cast<float>(m_StartPoint.y * (1.0 - f) + end.y * f + arc + lift));

    // Each ramp scales by the whole flight's fraction, so the floor jumps
    // where the middle part begins and ends.
    double floor = m_FlyFloor;
    if (c < kClimbEnd) {
        // From floor 0 to a flight floor of 100, c = 0.2 gives 20.
        floor = std::trunc(m_StartFloor + (static_cast<double>(m_FlyFloor) - m_StartFloor) * c);
    } else if (c > kDescentStart) {
        // From flight floor 100 to landing floor 0, c = 0.8 gives 100 - 80 = 20, and c = 1 reaches
        // 0.
        floor = std::trunc(m_FlyFloor + (static_cast<double>(m_LandingFloor) - m_FlyFloor) * c);
    }
    object->SetFloor(static_cast<float>(floor));
    return done;
}

void FlyToTask::OnFinish() {
    if (Object* object = dynamic_cast<Object*>(GetActor())) {
        // Flight steps truncate the floor to a whole number, so a landing floor of 2.5 is only
        // reached here.
        object->SetFloor(m_LandingFloor);
        RailTraveller* traveller = dynamic_cast<RailTraveller*>(object);
        if (traveller && !m_FlipMode.IsEmpty()) {
            if (m_FlipMode == kPrediction) {
                // Faces the object toward its next waypoint; without one the mirroring from the
                // flight stays.
                KX::GameNode* next = traveller->GetWaypointCount() > 0 ? traveller->GetNextWaypoint() : nullptr;
                if (next) object->SetFlipHorizontal(object->GetX() < next->GetX());
            } else if (m_FlipMode != kAuto) {
                // "Right" mirrors the object and every other remaining text, "None" included,
                // clears the mirroring; "Auto" and an empty mode leave it as it is.
                object->SetFlipHorizontal(m_FlipMode == kRight);
            }
        }
    }
    // A copy: the callback may end this task or replace its callback.
    if (const std::function<void()> onFinished = GetOnFinished()) onFinished();
}

// The object stays where the last step put it.
void FlyToTask::OnCancel() {}

void FlyToTask::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using F = FlyToTask;
    KX::LuaClassBinder<FlyToTask> bind(state, KX::DefineLuaClass<Task>(state, "FlyToTask", "Task"));
    bind.Setter("target", [](F* task, const KX::LuaVar& value) { task->m_Target = Target(value); })
        .Property("flySpeed", &F::GetFlySpeed, &F::SetFlySpeed)
        .Property("flyFloor", &F::GetFlyFloor, &F::SetFlyFloor)
        .Property(
            "flyCurve", [](F* task) { return static_cast<int32_t>(task->m_FlyCurve); },
            [](F* task, float curve) { task->m_FlyCurve = curve; })
        .Property("playDefaultOnFinish", &F::GetPlayDefaultOnFinish, &F::SetPlayDefaultOnFinish);
}
