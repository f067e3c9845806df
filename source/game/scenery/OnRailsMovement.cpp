// What an on-rails object does once the level runs: it starts, picks its
// next waypoint by its home and sequence modes, gets there by flying,
// walking or teleporting along the transition that links the two waypoints,
// waits, acts at action waypoints, answers clicks, plays occasional sounds,
// parks itself when a selector drives it, and leaves or hides when the
// shift finishes.
//
// Every step is a task given to the object, and the end of one task starts
// the next; cancelling the object's tasks is the only way a chain of steps
// is interrupted. The callbacks handed to tasks and animations hold the
// object weakly: a task or a sprite's animation may outlive it.

#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "source/cm/actors/CallTask.h"
#include "source/cm/actors/FlyToTask.h"
#include "source/cm/actors/NavigateToTask.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Animation.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/cm/paths/Target.h"
#include "source/game/scenery/OnRailsObject.h"
#include "source/game/scenery/OnRailsSettings.h"
#include "source/game/shift/ShiftState.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

using Operation = void (OnRailsObject::*)();
using WaypointPtr = KX::SmartPtr<OnRailsWaypoint>;

// The operation, run while the object lives.
std::function<void()> Bind(OnRailsObject* object, Operation operation) {
    // Locking the weak hold for the call also keeps the object alive until the operation returns,
    // even if the operation drops every other hold. Once the object is gone the call does nothing.
    KX::WeakPtr<OnRailsObject> weak(object);
    return [weak, operation] {
        if (const KX::SmartPtr<OnRailsObject> alive = weak.Lock()) (alive.Get()->*operation)();
    };
}

void QueueCall(OnRailsObject* object, Operation operation) { object->AddTask(MakeCallTask(Bind(object, operation))); }

void QueueWait(OnRailsObject* object, int32_t ms) { object->AddTask(std::make_shared<Task>(ms)); }

// Every running and queued task of the object, finish callbacks included.
void CancelAllTasks(OnRailsObject* object) {
    TaskSystem* system = object->GetTaskSystem();
    // An object with no task system of its own falls back to the level's; with neither there is
    // nothing to cancel.
    if (!system) {
        Level* level = GetCurrentLevel();
        system = level ? level->GetTaskSystem() : nullptr;
    }
    if (system) system->CancelTasksFor(object, false);
}

// A random time between the bounds, in whole milliseconds.
int32_t RandomWait(float minimum, float maximum) {
    // With bounds 1000 and 3000 a draw of 0.25 gives 1500; equal bounds give that fixed time. The
    // fraction is cut off, not rounded.
    const float drawn = KX::Random::Get().NextFloat() * (maximum - minimum) + minimum;
    return static_cast<int32_t>(drawn);
}

bool Contains(const KX::utf8string& text, const char* needle) { return text.Find(KX::utf8string(needle)) >= 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Values a waypoint or a transition may override

namespace {

struct WaitBounds {
    float minimum;
    float maximum;
};

// The flag switches both bounds together, so a waypoint that turns it on must give both: the
// object's default never fills in for one of them.
WaitBounds WaitBoundsAt(const OnRailsWaypoint* waypoint, const OnRailsObject::Settings& settings) {
    if (waypoint && waypoint->enableCustomIdleParams) return {waypoint->idleMinDuration, waypoint->idleMaxDuration};
    return {settings.defaultMinIdleDuration, settings.defaultMaxIdleDuration};
}

// A waypoint's floor is a number; the object's floors are whole.
int32_t ArrivalFloorAt(const OnRailsWaypoint* waypoint, const OnRailsObject::Settings& settings) {
    if (waypoint && waypoint->enableCustomIdleParams) return waypoint->GetIdleFloorInt();
    return settings.defaultIdleFloor;
}

// Returns a reference into the waypoint or the settings. A caller that goes on to change waypoints
// copies it first, as OnTeleportArrived does.
const KX::utf8string& FacingAt(const OnRailsWaypoint* waypoint, const OnRailsObject::Settings& settings) {
    if (waypoint && waypoint->enableCustomIdleParams) return waypoint->idleDirection;
    return settings.defaultIdleDirection;
}

// With its flag set the waypoint's answer stands even when it is false, so a waypoint can forbid
// clicks the object allows by default.
bool ClickableWhileWaitingAt(const OnRailsWaypoint* waypoint, const OnRailsObject::Settings& settings) {
    if (waypoint && waypoint->enableCustomInteractionParams) return waypoint->customEnableInteraction;
    return settings.defaultEnableInteraction;
}

// A null transition is the usual case of two waypoints without a link between them, and gives the
// object's own mode.
const KX::utf8string& MoveModeOf(const OnRailsTransition* transition, const OnRailsObject::Settings& settings) {
    if (transition && transition->enableCustomMoveMode) return transition->customMoveMode;
    return settings.defaultMoveMode;
}

bool PreFlyPlayed(const OnRailsTransition* transition, const OnRailsObject::Settings& settings) {
    if (transition && transition->enableCustomPreFlyAnimation) return transition->customPreFlyAnimEnabled;
    return settings.defaultPreFlyAnimEnabled;
}

// Decides what ends a flight: the landing animation, which then leads to the arrival, or the
// arrival itself.
bool PostFlyPlayed(const OnRailsTransition* transition, const OnRailsObject::Settings& settings) {
    if (transition && transition->enableCustomPostFlyAnimation) return transition->customPostFlyAnimEnabled;
    return settings.defaultPostFlyAnimEnabled;
}

}  // namespace

// ---------------------------------------------------------------------------
// Starting and the per-tick rules

void OnRailsObject::Start() {
    // Reset even when the start is put off below, so the first forward step always gives path
    // index 1.
    m_SequenceIndex = 0;
    Level* level = GetCurrentLevel();
    // Leaves m_Started false, and Tick tries again on each tick until the level plays.
    if (!m_Settings.enableMovementBeforeGameplay && !(level && level->IsPlaying())) return;
    if (m_MovementEnabled) {
        if (!m_PathWaypoints.IsEmpty()) {
            // The three steps run one after the other. The waypoint is chosen only after the
            // delay, from what the object and its settings are then.
            QueueWait(this, static_cast<int32_t>(m_Settings.startDelay));
            QueueCall(this, &OnRailsObject::TargetNextWaypoint);
            QueueCall(this, &OnRailsObject::MoveToTarget);
            m_Started = true;
            return;
        }
        // Without a path the home is the only place to go. Clearing the previous waypoint rules
        // out a transition and keeps the target from being taken for the place the object already
        // stands at.
        if (m_HomeWaypoint && m_Settings.homeMode != OnRails::kNever) {
            m_PreviousWaypoint = nullptr;
            m_TargetWaypoint = m_HomeWaypoint;
            MoveToTarget();
            m_Started = true;
            return;
        }
    }
    // Nothing to move to: the object idles on the spot. It still counts as started, otherwise Tick
    // would run this again on each tick.
    m_MovementEnabled = false;
    PlayIdleAnimation();
    m_State = kStanding;
    m_Started = true;
}

void OnRailsObject::Tick(int elapsedMs) {
    // A callback run from here may drop the last other hold on the object.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    Object::Tick(elapsedMs);

    Level* level = GetCurrentLevel();
    if (level && level->IsPlaying() && m_Enabled) {
        // Only an object driven by a selector parks, and only after MoveToTarget or a click has
        // sent it home or out; passing near either place on its path does not count.
        if (m_UsingSelector && m_HeadingHomeOrExit) {
            const KX::Pointf here = GetLocation();
            const bool parked =
                (m_HomeWaypoint && KX::Distance(here, m_HomeWaypoint->GetLocation()) <= kParkingDistance) ||
                (m_ExitWaypoint && KX::Distance(here, m_ExitWaypoint->GetLocation()) <= kParkingDistance);
            if (parked) {
                m_HeadingHomeOrExit = false;
                m_Enabled = false;
                SetVisible(false);
                // StartAtHome comes before the cancel, so a task it may have given the object is
                // dropped as well.
                StartAtHome();
                CancelAllTasks(this);
                // Lets Tick start the object afresh once it is enabled again.
                m_Started = false;
                return;
            }
        }
        if (!m_Settings.enableMovementBeforeGameplay && !m_Started) Start();
        if (m_Started) {
            // A teleport keeps the object hidden for its whole delay, and an
            // object sent away at the shift's end stays hidden once there.
            const bool teleporting =
                m_State == kMoving && MoveModeOf(m_CurrentTransition.Get(), m_Settings) == OnRails::kTeleport;
            if (!IsVisible() && !teleporting && !m_AfterGameplayHandled) SetVisible(true);
            TickOccasionalSound(elapsedMs);
        }
    }
    TickEndOfShift();
}

// The timer serves the waypoint's sound and the object's alike. It counts down to 0 or below, and
// the tick after that plays the sound and draws the next delay: 100 ms at 60 ms a tick gives 40,
// then -20, and the third tick plays.
void OnRailsObject::TickOccasionalSound(int elapsedMs) {
    const OnRailsWaypoint* target = m_TargetWaypoint.Get();
    const KX::utf8string* sound = nullptr;
    float minimum = 0.0f;
    float maximum = 0.0f;
    // The waypoint's own sound counts only while the object waits; on the move the object's
    // default takes over, with its own delays. A target outside the path's index range never
    // supplies one.
    if (target && target->GetPathIndex() >= 0 && target->GetPathIndex() <= m_PathWaypoints.Count() &&
        target->customOccasionalSoundEnabled && m_State == kAtWaypoint) {
        sound = &target->customOccasionalSound;
        minimum = target->customOccasionalSoundMinDelay;
        maximum = target->customOccasionalSoundMaxDelay;
    } else if (m_Settings.defaultOccasionalSoundEnabled) {
        sound = &m_Settings.defaultOccasionalSound;
        minimum = m_Settings.defaultOccasionalSoundMinDelay;
        maximum = m_Settings.defaultOccasionalSoundMaxDelay;
    }
    // Leaves the timer as it is, so a delay already drawn goes on when there is a sound again.
    if (!sound || sound->IsEmpty()) return;
    if (m_OccasionalSoundTimer > 0.0) {
        m_OccasionalSoundTimer -= elapsedMs;
        return;
    }
    // A timer still at kSoundNeverPlayed only draws its first delay, so the object makes no sound
    // the moment it starts.
    if (m_OccasionalSoundTimer > kSoundNeverPlayed) PlaySampleAtSprite(*sound, 1.0f, 1.0f);
    m_OccasionalSoundTimer = KX::Random::Get().NextFloat() * (maximum - minimum) + minimum;
}

void OnRailsObject::TickEndOfShift() {
    MazLevel* level = MazLevel::GetCurrent();
    if (!level) return;
    // m_AfterGameplayHandled makes this a single event per shift, whether or not the object has a
    // backstage position to go to.
    if (level->IsShiftFinishing() && !m_AfterGameplayHandled) {
        if (m_Settings.moveObjectAfterGameplay) {
            m_BackstageWaypoint =
                new OnRailsWaypoint(m_Settings.objectBackstagePosition.x, m_Settings.objectBackstagePosition.y);
            // The backstage waypoint is on no path, yet MoveToTarget refuses an index above the
            // path's count. Borrowing the current target's index gets it through.
            m_BackstageWaypoint->SetPathIndex(m_TargetWaypoint ? m_TargetWaypoint->GetPathIndex() : 1);
            SendBackstage();
            // Only a move that set off is taken up again when cut short.
            m_GoingBackstage = m_State == kMoving;
        }
        m_AfterGameplayHandled = true;
    } else if (m_GoingBackstage && IsIdle()) {
        // The shift's finish check cancels every character's tasks, this
        // move with them; left there, the object would stand in sight
        // wherever it was caught until the day ends. Its way out has no
        // waypoint to come from.
        m_PreviousWaypoint = nullptr;
        // SendBackstage switched movement off after the first departure, and MoveToTarget would
        // refuse to set off without it.
        m_MovementEnabled = true;
        SendBackstage();
    }
    // Reached on every tick after the shift, so a task given to the object in the meantime is
    // cancelled too.
    if (!level->IsShiftActive() && m_AfterGameplayHandled) {
        CancelAllTasks(this);
        m_MovementEnabled = false;
        m_GoingBackstage = false;
        SetVisible(false);
        return;
    }
    if (level->GetShiftState() == ShiftState::Finishing && m_AfterGameplayHandled && IsVisible()) {
        SetVisible(false);
        m_Enabled = false;
        // Keeps the branch above from sending the hidden object out once more when its tasks are
        // gone.
        m_GoingBackstage = false;
    }
}

// The order matters. The callback has to be in place before MoveToTarget, which hands it to the
// move's last task. Movement goes off only afterwards, since MoveToTarget needs it on. Clicks go
// off last, as MoveToTarget may allow them during the move.
void OnRailsObject::SendBackstage() {
    m_TargetWaypoint = m_BackstageWaypoint;
    m_PendingFinishCallback = Bind(this, &OnRailsObject::HideAndStop);
    MoveToTarget();
    m_MovementEnabled = false;
    SetClickable(false);
}

// ---------------------------------------------------------------------------
// Choosing the next waypoint

void OnRailsObject::TargetNextWaypoint() { m_TargetWaypoint = ChooseNextWaypoint(); }

// Not a plain query: it makes the current target the previous waypoint and steps the sequence on.
// Calling it twice for one arrival would skip a waypoint, which is why a prediction is stored and
// used later.
KX::SmartPtr<OnRailsWaypoint> OnRailsObject::ChooseNextWaypoint() {
    const WaypointPtr reached = m_TargetWaypoint;
    m_PreviousWaypoint = reached;

    WaypointPtr result;
    bool decided = false;
    const KX::utf8string& homeMode = m_Settings.homeMode;
    if (homeMode == OnRails::kAlways) {
        // Every waypoint but the home leads home in this mode; from the home itself the choice
        // falls through to the path.
        if (reached != m_HomeWaypoint) {
            result = m_HomeWaypoint;
            decided = true;
        }
    } else if (homeMode == OnRails::kRandomHome && reached != m_HomeWaypoint) {
        const int drawn = KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), 100);
        // The setting is a percentage: at 30, draws up to 29 send the object home and 30 does not.
        if (drawn < m_Settings.homeModeRandomness) {
            result = m_HomeWaypoint;
            decided = true;
        }
    }

    if (!decided) {
        const int count = m_PathWaypoints.Count();
        const KX::utf8string& sequence = m_Settings.sequenceMode;
        // With a single waypoint the sequence mode plays no part. Chosen while the object stands
        // there, it equals the previous waypoint, and MoveToTarget then stops the movement.
        if (count == 1) {
            result = m_PathWaypoints[0];
        } else if (count > 1) {
            if (sequence == OnRails::kInOrder)
                result = StepSequence(false, false);
            else if (sequence == OnRails::kReversed)
                result = StepSequence(true, false);
            else if (Contains(sequence, "pong")) {
                if (m_PingPongDirection == OnRails::kForwards)
                    result = StepSequence(false, true);
                else if (m_PingPongDirection == OnRails::kBackwards)
                    result = StepSequence(true, true);
            } else if (sequence == OnRails::kRandomSequence) {
                result = PickRandomWaypoint();
            }
        }
    }

    // Nowhere to go: a stand-alone waypoint at the origin.
    if (!result) {
        result = WaypointPtr(new OnRailsWaypoint(0.0f, 0.0f));
        // Index 0 lies within the range MoveToTarget accepts. It also sets the sequence index to 0
        // just below, so the next forward step begins again at 1.
        result->SetPathIndex(0);
    }
    if (result != m_HomeWaypoint && result != m_ExitWaypoint) m_SequenceIndex = result->GetPathIndex();
    return result;
}

namespace {

// Looks for the waypoint's own index, which counts from 1, not its place in the list. An index no
// waypoint carries gives null.
KX::SmartPtr<OnRailsWaypoint> PathWaypointAt(const KX::KXVector<KX::SmartPtr<OnRailsWaypoint>>& path, int index) {
    for (const KX::SmartPtr<OnRailsWaypoint>& waypoint : path) {
        if (waypoint && waypoint->GetPathIndex() == index) return waypoint;
    }
    return KX::SmartPtr<OnRailsWaypoint>();
}

}  // namespace

// With three waypoints, forwards gives 1, 2, 3, 1 and reversed gives 3, 2, 1, 3. Back and forth
// gives 1, 2, 3, 2, 1, 2, as the direction turns on the step that reaches an end and that end is
// visited once.
KX::SmartPtr<OnRailsWaypoint> OnRailsObject::StepSequence(bool reverse, bool pingPong) {
    const int count = m_PathWaypoints.Count();
    int index = m_SequenceIndex;
    if (!reverse) {
        // An index of 0 means no step has been taken yet: forwards begins at 1, and the reversed
        // branch begins at the last waypoint.
        index = index <= 0 ? 1 : index + 1;
        if (pingPong) {
            if (index == count) m_PingPongDirection = OnRails::kBackwards;
        } else if (index > count) {
            index = 1;
        }
    } else {
        index = index > 0 ? index - 1 : count;
        if (pingPong) {
            if (index == 1) m_PingPongDirection = OnRails::kForwards;
        } else if (index < 1) {
            index = count;
        }
    }
    WaypointPtr found = PathWaypointAt(m_PathWaypoints, index);
    // The home or the exit may itself be on the path; reaching it this way leaves the sequence
    // index where it was.
    if (found && found != m_HomeWaypoint && found != m_ExitWaypoint) m_SequenceIndex = index;
    return found;
}

// Draws from 0 up to the count less one, and path indices are one higher: with four waypoints a
// draw of 2 means index 3. An empty path finds nothing and gives null.
KX::SmartPtr<OnRailsWaypoint> OnRailsObject::PickRandomWaypoint() {
    const int count = m_PathWaypoints.Count();
    auto draw = [count] {
        return count > 0 ? KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), count) : 0;
    };
    int drawn = draw();
    // Redraws while the result is the current target, so the object does not pick the place it is
    // at. The limit of 100 draws ends the loop on a path with one waypoint, where each draw is a
    // repeat.
    for (int draws = 1; draws < 100 && m_TargetWaypoint && drawn + 1 == m_TargetWaypoint->GetPathIndex(); ++draws)
        drawn = draw();
    WaypointPtr found = PathWaypointAt(m_PathWaypoints, drawn + 1);
    if (found && found != m_HomeWaypoint && found != m_ExitWaypoint) m_SequenceIndex = drawn + 1;
    return found;
}

// The first enabled transition in list order that serves the two names wins, so the order of
// overlapping transitions counts. Null means the object's default settings apply to the move.
KX::SmartPtr<OnRailsTransition> OnRailsObject::FindTransition() {
    if (!m_PreviousWaypoint || !m_TargetWaypoint) return KX::SmartPtr<OnRailsTransition>();
    const KX::utf8string& from = m_PreviousWaypoint->GetName();
    const KX::utf8string& to = m_TargetWaypoint->GetName();
    for (const KX::SmartPtr<OnRailsTransition>& transition : m_Transitions) {
        if (transition && transition->enabled && transition->Serves(from, to)) return transition;
    }
    return KX::SmartPtr<OnRailsTransition>();
}

// ---------------------------------------------------------------------------
// Moving and arriving

void OnRailsObject::MoveToTarget() {
    // A hold of its own: the arrival below may replace m_TargetWaypoint, and the last line still
    // asks about the waypoint this call was made for.
    const WaypointPtr target = m_TargetWaypoint;
    if (target && (target == m_HomeWaypoint || target == m_ExitWaypoint)) m_HeadingHomeOrExit = true;
    m_State = kMoving;
    // A prediction belongs to one move; a stale one would override the choice at the next arrival.
    m_PredictedWaypoint = nullptr;

    const bool offPath = target && (target->GetPathIndex() < 0 || target->GetPathIndex() > m_PathWaypoints.Count());
    if (!m_MovementEnabled || !target || target == m_PreviousWaypoint || offPath) {
        // Nowhere to go: the object arrives where it stands.
        CancelAllTasks(this);
        // Switched off before the arrival, because without waits OnWaypointReached would otherwise
        // choose and call back here at once, and the two could go on calling each other without
        // end.
        m_MovementEnabled = false;
        OnWaypointReached();
    } else {
        // Drops what is left of the former chain, such as a wait that a click has cut short, so
        // that two chains never run side by side.
        CancelAllTasks(this);
        const Target destination(target->GetLocation());
        // Has to come before any prediction, as ChooseNextWaypoint overwrites the previous
        // waypoint the lookup starts from.
        m_CurrentTransition = FindTransition();
        const OnRailsTransition* transition = m_CurrentTransition.Get();
        const bool custom = transition && transition->enableCustomMoveParams;
        const KX::utf8string& mode = MoveModeOf(transition, m_Settings);

        std::shared_ptr<Task> main;
        std::function<void()> onFinished;
        if (mode == OnRails::kFly) {
            if (m_IdleAnimation) SetBaseAnimation(m_IdleAnimation->animation);
            // Queued ahead of the flight task, so the animation is set going before the flight
            // gets its turn.
            QueueCall(this, PreFlyPlayed(transition, m_Settings) ? &OnRailsObject::PlayPreFlyAnimation
                                                                 : &OnRailsObject::PlayFlyAnimation);
            const KX::utf8string facing =
                target != m_HomeWaypoint ? FacingAt(target.Get(), m_Settings) : m_Settings.defaultIdleDirection;
            auto fly =
                std::make_shared<FlyToTask>(destination, static_cast<float>(ArrivalFloorAt(target.Get(), m_Settings)),
                                            custom ? transition->customFlySpeed : m_Settings.defaultFlySpeed);
            fly->SetFlyFloor(custom ? transition->customFlyFloor : m_Settings.defaultFlyFloor);
            fly->SetFlyCurve(custom ? transition->customFlyCurve : m_Settings.defaultFlyCurve);
            fly->SetFlipMode(facing);
            // Flying to 1 on a path of three in order, this stores 2 and moves the sequence index
            // to 2. The arrival takes the stored waypoint; choosing again there would give 3 and
            // leave 2 out.
            if (facing == OnRails::kPrediction) m_PredictedWaypoint = ChooseNextWaypoint();
            onFinished = Bind(this, PostFlyPlayed(transition, m_Settings) ? &OnRailsObject::PlayPostFlyAnimation
                                                                          : &OnRailsObject::OnWaypointReached);
            main = fly;
        } else if (mode == OnRails::kWalk) {
            auto walk = std::make_shared<NavigateToTask>(destination);
            walk->SetSpeed(custom ? transition->customWalkSpeed : m_Settings.defaultWalkSpeed);
            // An action already finished goes to OnWaypointReached, which clears the mark and
            // sends the object to the exit.
            const bool acting = target->IsActionWaypoint() && !target->IsActionFinished();
            onFinished = Bind(this, acting ? &OnRailsObject::StartWaypointAction : &OnRailsObject::OnWaypointReached);
            main = walk;
        } else if (mode == OnRails::kTeleport) {
            // Hidden for the whole delay; OnTeleportArrived shows it again after placing it. That
            // function also does the arrival itself, so a teleport needs no finish callback.
            SetVisible(false);
            const float delay = custom ? transition->customTeleportDelay : m_Settings.defaultTeleportDelay;
            QueueWait(this, static_cast<int32_t>(delay));
            main = MakeCallTask(Bind(this, &OnRailsObject::OnTeleportArrived));
        }

        if (main) {
            if (m_PendingFinishCallback) {
                // A pending callback takes the place of the usual end of the move and is used
                // once. It is cleared by hand because a moved-from std::function may still hold
                // something.
                onFinished = std::move(m_PendingFinishCallback);
                m_PendingFinishCallback = nullptr;
            }
            if (onFinished) main->SetOnFinished(onFinished);
            AddTask(main);
        }
        SetClickable(false);
        // Forgetting the direction makes the next SetDirection choose the walk animation afresh,
        // even when the new way leads in the same direction.
        m_Direction = kNoDirection;
    }

    if (m_ClickableDuringMovement && target != m_ExitWaypoint && target != m_HomeWaypoint) SetClickable(true);
}

// Ends a move and sets up the next one: with waits on, by queueing an idle time and then
// MoveToTarget; with waits off, by moving on at once. It is also the common end for moves that
// could not begin.
void OnRailsObject::OnWaypointReached() {
    const WaypointPtr reached = m_TargetWaypoint;
    m_State = kAtWaypoint;
    if (m_Settings.enableWaitOnWaypoints && reached) {
        const WaitBounds bounds = WaitBoundsAt(reached.Get(), m_Settings);
        // The action cycle is over. Clearing the mark lets the action run again on the next visit,
        // and returning here keeps the idle wait from being queued on top of the way out.
        if (reached->IsActionWaypoint() && reached->IsActionFinished()) {
            CancelAllTasks(this);
            reached->SetActionFinished(false);
            m_TargetWaypoint = m_ExitWaypoint;
            MoveToTarget();
            SetClickable(false);
            return;
        }
        if (!reached->onArriveSound.IsEmpty()) PlaySampleAtSprite(reached->onArriveSound, 1.0f, 1.0f);
        // Played before the next waypoint is chosen, because PlayIdleAnimation takes its animation
        // from m_TargetWaypoint, which is still the one reached.
        PlayIdleAnimation();
        QueueWait(this, RandomWait(bounds.minimum, bounds.maximum));
        // At the home, at the exit and at a waypoint that pauses for a click no further move is
        // queued, so the chain rests there until something else starts it.
        if (!reached->pauseUntilClick && reached != m_HomeWaypoint && reached != m_ExitWaypoint) {
            // With movement off the target stays, and the queued MoveToTarget ends in this
            // function again: the object keeps idling in place, one wait after another.
            if (m_MovementEnabled) m_TargetWaypoint = m_PredictedWaypoint ? m_PredictedWaypoint : ChooseNextWaypoint();
            QueueCall(this, &OnRailsObject::MoveToTarget);
        }
        // Where a next waypoint was chosen, here or by the prediction, the previous waypoint is by
        // now the one the object stands at.
        SetClickable(ClickableWhileWaitingAt(m_PreviousWaypoint.Get(), m_Settings));
    } else if (m_MovementEnabled) {
        m_TargetWaypoint = m_PredictedWaypoint ? m_PredictedWaypoint : ChooseNextWaypoint();
        MoveToTarget();
    }
    SetClickable(IsClickable() || (m_PreviousWaypoint && m_PreviousWaypoint->pauseUntilClick));
}

// One round of work at the waypoint, queued as a whole. The state stays kMoving throughout, so
// RunClickAction lets clicks change nothing unless they are allowed during movement.
void OnRailsObject::StartWaypointAction() {
    const WaypointPtr target = m_TargetWaypoint;
    CancelAllTasks(this);
    if (!target) {
        OnWaypointReached();
        return;
    }
    const WaitBounds bounds = WaitBoundsAt(target.Get(), m_Settings);
    QueueCall(this, &OnRailsObject::PlayStartAnimation);
    QueueWait(this, target->startAnimationWaitTime);
    QueueCall(this, &OnRailsObject::DoWaypointAction);
    QueueCall(this, &OnRailsObject::PlayIdleAnimation);
    QueueWait(this, RandomWait(bounds.minimum, bounds.maximum));
}

void OnRailsObject::DoWaypointAction() {
    const WaypointPtr target = m_TargetWaypoint;
    const bool acting = target && target->IsActionWaypoint();
    if (acting) target->PerformAction();
    // This call goes behind the idle animation and the wait that StartWaypointAction has already
    // queued, so each round is followed by its pause. Rounds repeat until the waypoint says its
    // action is finished; the arrival then sends the object to the exit.
    QueueCall(this, acting && !target->IsActionFinished() ? &OnRailsObject::StartWaypointAction
                                                          : &OnRailsObject::OnWaypointReached);
}

void OnRailsObject::OnTeleportArrived() {
    const WaypointPtr target = m_TargetWaypoint;
    if (!target) {
        OnWaypointReached();
        SetVisible(true);
        return;
    }
    // Copied before the arrival, which may already make another waypoint the target.
    const KX::utf8string facing = FacingAt(target.Get(), m_Settings);
    // The object is placed while hidden and shown only after the arrival has set its idle
    // animation, so it is not seen at the old spot or in the old pose.
    SetLocation(target->GetX(), target->GetY());
    SetWorldFloor(static_cast<float>(ArrivalFloorAt(target.Get(), m_Settings)));
    OnWaypointReached();
    SetVisible(true);
    if (facing == OnRails::kPrediction) {
        // The arrival has chosen the next waypoint by now, so with the object at x 100 and the
        // next at x 300 it is flipped to face right.
        if (m_TargetWaypoint && m_PreviousWaypoint)
            SetFlipHorizontal(m_TargetWaypoint->GetX() > m_PreviousWaypoint->GetX());
    } else if (facing != OnRails::kAuto) {
        SetFlipHorizontal(facing == OnRails::kRight);
    }
}

// ---------------------------------------------------------------------------
// Animations

void OnRailsObject::PlayOnRailsAnimation(const Animation& animation, Operation onEnd) {
    SetBaseAnimation(animation.animation);
    // Without a next step the animation is played as given, keeping a finish callback of its own.
    if (!onEnd) {
        PlayAnimation(animation);
        return;
    }
    // The chain goes on when the animation ends; one that cannot play would
    // leave the object standing for good, so the chain goes on at once.
    if (!CanPlayAnimation(animation.animation)) {
        KX_LOG_WARNING("On-rails object '%s' cannot play '%s'; going on without it", GetName().c_str(),
                       animation.animation.c_str());
        (this->*onEnd)();
        return;
    }
    // The callback goes on a copy, since the animation belongs to the object, a waypoint or a
    // transition and is played again later without it.
    Animation played(animation);
    played.onFinished = Bind(this, onEnd);
    PlayAnimation(played);
}

void OnRailsObject::PlayIdleAnimation() {
    const OnRailsWaypoint* target = m_TargetWaypoint.Get();
    // The waypoint's animation needs both its flag and an animation; otherwise the object's own is
    // used. With neither, the sprite keeps what it is playing.
    const Animation* idle = target && target->enableCustomIdleAnim && target->GetIdleAnimation()
                                ? target->GetIdleAnimation()
                                : m_IdleAnimation.get();
    if (idle) PlayOnRailsAnimation(*idle, nullptr);
}

void OnRailsObject::PlayFlyAnimation() {
    const OnRailsTransition* transition = m_CurrentTransition.Get();
    const Animation* fly = transition && transition->enableCustomFlyAnimation && transition->GetFlyAnimation()
                               ? transition->GetFlyAnimation()
                               : m_FlyAnimation.get();
    if (fly) PlayOnRailsAnimation(*fly, nullptr);
}

// The flight animation follows when this one ends, or at once when there is none, so it is reached
// either way.
void OnRailsObject::PlayPreFlyAnimation() {
    const OnRailsTransition* transition = m_CurrentTransition.Get();
    const Animation* preFly = transition && transition->customPreFlyAnimEnabled && transition->GetPreFlyAnimation()
                                  ? transition->GetPreFlyAnimation()
                                  : m_PreFlyAnimation.get();
    if (preFly)
        PlayOnRailsAnimation(*preFly, &OnRailsObject::PlayFlyAnimation);
    else
        PlayFlyAnimation();
}

// Runs as the flight's finish callback, so it has to lead to OnWaypointReached on both branches;
// otherwise the object would hang in its moving state.
void OnRailsObject::PlayPostFlyAnimation() {
    const OnRailsTransition* transition = m_CurrentTransition.Get();
    const Animation* postFly =
        transition && transition->enableCustomPostFlyAnimation && transition->GetPostFlyAnimation()
            ? transition->GetPostFlyAnimation()
            : m_PostFlyAnimation.get();
    if (postFly)
        PlayOnRailsAnimation(*postFly, &OnRailsObject::OnWaypointReached);
    else
        OnWaypointReached();
}

void OnRailsObject::PlayStartAnimation() {
    const OnRailsWaypoint* target = m_TargetWaypoint.Get();
    // Kept in a member, so the animation outlives the waypoint that supplied it while it plays.
    m_StartAnimation = target ? target->GetStartAnimationShared() : std::shared_ptr<Animation>();
    if (m_StartAnimation)
        PlayOnRailsAnimation(*m_StartAnimation, nullptr);
    else
        PlayIdleAnimation();
}

void OnRailsObject::OnClickAnimationFinished() {
    // A standing object has no move to take up again. Any other resumes towards its current
    // target, even if the click had switched movement off.
    if (m_State == kStanding) return;
    m_MovementEnabled = true;
    MoveToTarget();
}

// ---------------------------------------------------------------------------
// Clicks

void OnRailsObject::PlayClickAnimation() {
    CancelAllTasks(this);
    // The click animation's own end goes on with the move; the wait below
    // does so when it cannot play.
    if (m_OnClickAnimation)
        PlayOnRailsAnimation(*m_OnClickAnimation, nullptr);
    else
        PlayIdleAnimation();
    QueueWait(this, m_OnClickAnimationDuration);
    // If the animation's end comes first, its MoveToTarget cancels this queued one, so the move
    // starts once.
    QueueCall(this, &OnRailsObject::MoveToTarget);
    SetClickable(false);
}

void OnRailsObject::StopMovement() {
    CancelAllTasks(this);
    m_MovementEnabled = false;
    // Called with movement off, so the target is kept and a later click goes on towards it.
    OnWaypointReached();
}

void OnRailsObject::HideAndStop() {
    CancelAllTasks(this);
    m_MovementEnabled = false;
    // Tells TickEndOfShift that the way out is complete; otherwise the idle object would be sent
    // off again.
    m_GoingBackstage = false;
    SetVisible(false);
}

bool OnRailsObject::OnClick() {
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(this);
    // Held for the whole click, since the action may replace m_PreviousWaypoint while the sound's
    // name and the waypoint are still in use.
    const WaypointPtr standing = m_PreviousWaypoint;
    const KX::utf8string& sound = standing && !standing->customInteractionSound.IsEmpty()
                                      ? standing->customInteractionSound
                                      : m_Settings.defaultInteractionSound;
    if (!sound.IsEmpty()) PlaySampleByName(sound, 1.0f, SpritePan(this), 1.0f);

    Level* level = GetCurrentLevel();
    // The sound and the notice to the other object do not depend on this: they happen before the
    // start and outside play as well.
    if (m_Started && level && level->IsPlaying()) RunClickAction(standing.Get());
    NotifyOtherOfClick(level);
    return true;
}

void OnRailsObject::RunClickAction(OnRailsWaypoint* standing) {
    // A stopped object that may be started by a click begins its chain anew here, and the click
    // action below is still looked at afterwards.
    if (!m_MovementEnabled && m_Settings.enableOnClick) {
        CancelAllTasks(this);
        m_MovementEnabled = true;
        SetClickable(ClickableWhileWaitingAt(m_TargetWaypoint.Get(), m_Settings));
        Start();
    }
    KX::utf8string action = m_Settings.defaultOnClickAction;
    const Animation* animation = m_OnClickAnimation.get();
    // The waypoint replaces the action and the animation together. If it has no click animation
    // the object's own is not used, and the play action then does nothing.
    if (standing && standing->enableCustomInteractionParams && standing->customEnableInteraction) {
        action = standing->customOnClickAction;
        animation = standing->GetOnClickAnimation();
    }
    if (m_State != kAtWaypoint && m_State != kStanding && !m_ClickableDuringMovement) return;
    // A pausing waypoint takes the click as its signal to go on, ahead of whatever action is set.
    if (standing && standing->pauseUntilClick) {
        m_MovementEnabled = true;
        MoveToTarget();
        return;
    }
    if (action == OnRails::kGoHomeWaypoint) {
        if (standing == m_HomeWaypoint.Get()) return;
        m_PreviousWaypoint = m_TargetWaypoint;
        m_TargetWaypoint = m_HomeWaypoint;
        MoveToTarget();
    } else if (action == OnRails::kGoExitWaypoint) {
        if (standing == m_ExitWaypoint.Get()) return;
        m_TargetWaypoint = m_ExitWaypoint;
        m_HeadingHomeOrExit = true;
        SetClickable(false);
        // The move to the exit comes later, from the end of the click animation or from the wait
        // queued behind it.
        PlayClickAnimation();
    } else if (action == OnRails::kGoNextWaypoint) {
        // The next waypoint was already chosen on arrival, so this only cuts the wait short.
        MoveToTarget();
    } else if (action == OnRails::kGoRandomWaypoint) {
        // PickRandomWaypoint avoids the current target, so the waypoint the object stands at is
        // put there first.
        m_TargetWaypoint = standing;
        m_TargetWaypoint = PickRandomWaypoint();
        MoveToTarget();
    } else if (action == OnRails::kToggleMovement) {
        if (m_MovementEnabled) {
            StopMovement();
        } else {
            m_MovementEnabled = true;
            MoveToTarget();
        }
    } else if (action == OnRails::kPlayAnimation) {
        if (!animation) return;
        PlayOnRailsAnimation(*animation, nullptr);
        SetClickable(false);
        m_MovementEnabled = false;
    }
}

void OnRailsObject::NotifyOtherOfClick(Level* level) {
    if (m_Settings.notifyOther.IsEmpty() || !level) return;
    if (!m_Settings.notifyOnlyInWpt.IsEmpty()) {
        // The notice can be tied to one waypoint, looked for by name on the path and then at the
        // home. An unknown name means no notice at all.
        WaypointPtr only;
        for (const WaypointPtr& waypoint : m_PathWaypoints) {
            if (waypoint && waypoint->GetName() == m_Settings.notifyOnlyInWpt) {
                only = waypoint;
                break;
            }
        }
        if (!only && m_HomeWaypoint && m_HomeWaypoint->GetName() == m_Settings.notifyOnlyInWpt) only = m_HomeWaypoint;
        // Being at the waypoint is an exact match of world x, the height not counting, so an
        // object still on its way does not pass.
        if (!only || only->GetWorldX() != GetWorldX()) return;
    }
    Object* other = level->GetObject(m_Settings.notifyOther);
    // An object told to notify itself would click itself for ever.
    if (other && other != this) other->OnClick();
}

// ---------------------------------------------------------------------------
// Facing while walking

void OnRailsObject::SetDirection(int32_t direction) {
    // Keeps a running walk from being restarted by repeated calls with the same direction; an
    // animation with 0 cycles is started again.
    if (direction == m_Direction && GetCurrentAnimation().cycles != 0) return;
    m_Direction = direction;
    const int32_t frames = GetFrameCount();
    // Frame 3 of 7 is 0.5 of the way; a new walk of 9 frames then starts at frame 4, so a turn
    // does not break the stride. A single frame counts as the beginning.
    const float progress = frames > 1 ? static_cast<float>(GetFrame()) / static_cast<float>(frames - 1) : 0.0f;

    SetFlipHorizontal(false);
    // Left and right share one animation, mirrored for left further down. Any direction but these
    // and up takes the plain name.
    const char* suffix = direction == kUp ? "_up" : (direction == kLeft || direction == kRight) ? "_right" : "";
    const bool named = m_WalkAnimation && !m_WalkAnimation->animation.IsEmpty();
    // A named walk animation serves every direction. Otherwise the name is built: section "cat"
    // going left gives "cat_walk_right".
    const KX::utf8string walkName =
        named ? m_WalkAnimation->animation : GetDefaultSection() + KX::utf8string("_walk") + KX::utf8string(suffix);
    SetBaseAnimation(walkName);

    if (!CanPlayAnimation(walkName)) {
        const OnRailsWaypoint* target = m_TargetWaypoint.Get();
        // Without a walk animation the sprite keeps what it plays and is only turned by the
        // target's side, mirrored when the target lies to the left.
        SetFlipHorizontal(target && GetWorldX() > target->GetWorldX());
        return;
    }
    if (named) {
        PlayAnimation(*m_WalkAnimation);
    } else {
        // A walk animation without a name still lends its timing and cycles to the one built from
        // the section.
        const Animation walk = m_WalkAnimation ? *m_WalkAnimation : Animation();
        PlayAnimationByName(walkName, walk.cycles, walk.whenFinished, walk.frameTime, walk.playbackType, false,
                            walk.playDuringStory, -1, -1, Animation::FrozenFrames());
    }
    if (direction == kLeft) SetFlipHorizontal(true);
    // The stride is carried over only when a walk is really playing; another animation would jump
    // to a frame that means nothing in it.
    if (GetCurrentAnimation().animation.Find(KX::utf8string("walk")) >= 0)
        SetFrame(static_cast<int32_t>(progress * static_cast<float>(GetFrameCount() - 1)));
}
