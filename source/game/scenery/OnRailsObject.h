#pragma once
// OnRailsObject: a scenery character that travels on its own graph of
// waypoints instead of the level's walk grid. It walks, flies or teleports
// from waypoint to waypoint, waits there, answers clicks, plays occasional
// sounds, and at action waypoints acts on another level object. The level
// places it, its waypoints and its transitions as ordinary level objects;
// the level script hands it the names of its path, asks it to collect its
// transitions and starts it.
//
// This file holds the class, its settings and its set-up; what it does once
// started (the choice of waypoints, the moves, the waits, clicks and the
// per-tick rules) lives in OnRailsMovement.cpp.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "source/cm/actors/FlyToTask.h"
#include "source/game/characters/MazCharacter.h"
#include "source/game/scenery/OnRailsTransition.h"
#include "source/game/scenery/OnRailsWaypoint.h"

class Animation;
class Level;

class OnRailsObject : public MazCharacter, public RailTraveller {
public:
    // How close a selector-driven object must come to its home or exit to park.
    static constexpr float kParkingDistance = 10.0f;
    // The occasional-sound timer of a sound never played: the first due time
    // only schedules the next.
    static constexpr double kSoundNeverPlayed = -2147483647.0;

    // What the description says, as read at setup (clamped where noted).
    struct Settings {
        // General.
        bool enableMovement = true;
        bool enableMovementBeforeGameplay = false;
        bool hideObjectBeforeGameplay = false;
        bool moveObjectAfterGameplay = false;
        KX::Pointf objectBackstagePosition{0.0f, 0.0f};
        bool enableOnClick = true;
        float startDelay = 0.0f;
        // Route. The randomness is held within 0..100; a home mode other
        // than "Never" without a home waypoint name becomes "Never".
        KX::utf8string defaultMoveMode{"Fly"};
        KX::utf8string sequenceMode{"In order"};
        KX::utf8string homeMode{"Random"};
        int32_t homeModeRandomness = 50;
        KX::utf8string homeWaypoint;
        KX::utf8string exitWaypoint;
        // Flight.
        float defaultFlySpeed = 56.0f;
        float defaultFlyCurve = 180.0f;
        int32_t defaultFlyFloor = FlyToTask::kDefaultFlyFloor;
        bool defaultPreFlyAnimEnabled = false;
        bool defaultPostFlyAnimEnabled = false;
        // Waits. The minimum is at most the maximum; neither is negative.
        bool enableWaitOnWaypoints = true;
        int32_t defaultIdleFloor = FlyToTask::kDefaultFlyFloor;
        KX::utf8string defaultIdleDirection{"Prediction"};
        float defaultMinIdleDuration = 1000.0f;
        float defaultMaxIdleDuration = 5000.0f;
        // Walk and teleport; the delay is not negative.
        float defaultWalkSpeed = 150.0f;
        float defaultTeleportDelay = 1000.0f;
        // Interaction.
        bool defaultEnableInteraction = false;
        KX::utf8string defaultOnClickAction{"Do nothing"};
        KX::utf8string notifyOther;
        KX::utf8string notifyOnlyInWpt;
        // Sounds. The occasional sound is off without a name; its minimum
        // delay is at most its maximum.
        KX::utf8string defaultInteractionSound;
        bool defaultOccasionalSoundEnabled = true;
        KX::utf8string defaultOccasionalSound;
        float defaultOccasionalSoundMinDelay = 8000.0f;
        float defaultOccasionalSoundMaxDelay = 10000.0f;
    };

    // Facing values of m_Direction.
    static constexpr int32_t kUp = 0;
    static constexpr int32_t kDown = 1;
    static constexpr int32_t kLeft = 2;
    static constexpr int32_t kRight = 3;
    static constexpr int32_t kNoDirection = 4;
    // Values of m_State.
    static constexpr int32_t kStanding = 0;
    static constexpr int32_t kMoving = 1;
    static constexpr int32_t kAtWaypoint = 2;

    OnRailsObject();
    ~OnRailsObject() override;

    // --- overrides ---
    // Object's setup (no character type or traits), then the settings and
    // the animations.
    void Setup(const KX::LuaVar& description) override;
    // Object's tick, then the movement and end-of-shift rules.
    void Tick(int elapsedMs) override;
    // The walk animation by direction.
    void SetDirection(int32_t direction) override;
    // Always handled.
    bool OnClick() override;
    // A flight's landing faces the waypoint chosen at departure.
    int GetWaypointCount() const override { return m_PathWaypoints.Count(); }
    KX::GameNode* GetNextWaypoint() override { return m_PredictedWaypoint.Get(); }

    // --- set-up of the route ---
    // Appends the enabled level waypoints of those names, each once, with
    // path indices 1, 2, ... in order; then looks up home and exit (index 0).
    void SetupPathWaypoints(const KX::LuaVar& names);
    // Appends the level's transitions that name this object, in level order.
    void SetupWaypointTransitions();
    // Places the object on its home waypoint when it has one.
    void StartAtHome();
    // False also hides the object; true leaves the showing to the tick.
    void SetOnRailsObjectEnabled(bool enabled);
    bool IsOnRailsObjectEnabled() const { return m_Enabled; }

    // --- movement (OnRailsMovement.cpp) ---
    void Start();
    // m_TargetWaypoint = ChooseNextWaypoint().
    void TargetNextWaypoint();
    KX::SmartPtr<OnRailsWaypoint> ChooseNextWaypoint();
    KX::SmartPtr<OnRailsWaypoint> StepSequence(bool reverse, bool pingPong);
    KX::SmartPtr<OnRailsWaypoint> PickRandomWaypoint();
    KX::SmartPtr<OnRailsTransition> FindTransition();
    void MoveToTarget();
    void OnWaypointReached();
    void StartWaypointAction();
    void DoWaypointAction();
    void OnTeleportArrived();
    void PlayIdleAnimation();
    void PlayFlyAnimation();
    void PlayPreFlyAnimation();
    void PlayPostFlyAnimation();
    void PlayStartAnimation();
    void OnClickAnimationFinished();
    void PlayClickAnimation();
    void StopMovement();
    void HideAndStop();

    // --- accessors ---
    const Settings& GetSettings() const { return m_Settings; }
    int32_t GetState() const { return m_State; }
    bool IsStarted() const { return m_Started; }
    bool IsMovementEnabled() const { return m_MovementEnabled; }
    void SetMovementEnabled(bool enabled) { m_MovementEnabled = enabled; }
    bool IsClickableDuringMovement() const { return m_ClickableDuringMovement; }
    bool IsUsingSelector() const { return m_UsingSelector; }
    int32_t GetOnClickAnimationDuration() const { return m_OnClickAnimationDuration; }
    bool IsHeadingHomeOrExit() const { return m_HeadingHomeOrExit; }
    int32_t GetDirection() const { return m_Direction; }
    // "up", "down", "left", "right", else empty.
    KX::utf8string GetDirectionName() const;
    const KX::KXVector<KX::SmartPtr<OnRailsWaypoint>>& GetPathWaypoints() const { return m_PathWaypoints; }
    const KX::KXVector<KX::SmartPtr<OnRailsTransition>>& GetTransitions() const { return m_Transitions; }
    OnRailsWaypoint* GetTargetWaypoint() const { return m_TargetWaypoint.Get(); }
    OnRailsWaypoint* GetPreviousWaypoint() const { return m_PreviousWaypoint.Get(); }
    OnRailsWaypoint* GetPredictedWaypoint() const { return m_PredictedWaypoint.Get(); }
    OnRailsWaypoint* GetHomeWaypoint() const { return m_HomeWaypoint.Get(); }
    OnRailsWaypoint* GetExitWaypoint() const { return m_ExitWaypoint.Get(); }
    OnRailsTransition* GetCurrentTransition() const { return m_CurrentTransition.Get(); }
    int32_t GetSequenceIndex() const { return m_SequenceIndex; }
    const KX::utf8string& GetPingPongDirection() const { return m_PingPongDirection; }
    double GetOccasionalSoundTimer() const { return m_OccasionalSoundTimer; }
    bool IsAfterGameplayHandled() const { return m_AfterGameplayHandled; }
    // Null when not built.
    Animation* GetIdleAnimation() const { return m_IdleAnimation.get(); }
    Animation* GetFlyAnimation() const { return m_FlyAnimation.get(); }
    Animation* GetPreFlyAnimation() const { return m_PreFlyAnimation.get(); }
    Animation* GetPostFlyAnimation() const { return m_PostFlyAnimation.get(); }
    Animation* GetWalkAnimation() const { return m_WalkAnimation.get(); }
    Animation* GetOnClickAnimation() const { return m_OnClickAnimation.get(); }
    Animation* GetStartAnimation() const { return m_StartAnimation.get(); }

    class OnRailsObjectFactory;
    // "OnRailsObject" with base "MazCharacter", registering "MazCharacter" first when missing.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // --- movement helpers (OnRailsMovement.cpp) ---
    void TickOccasionalSound(int elapsedMs);
    void TickEndOfShift();
    // Sets off for the backstage waypoint, hidden and stopped on arrival.
    void SendBackstage();
    // Sets the base animation and plays it; onEnd (may be null) runs when it ends.
    void PlayOnRailsAnimation(const Animation& animation, void (OnRailsObject::*onEnd)());
    void RunClickAction(OnRailsWaypoint* standing);
    void NotifyOtherOfClick(Level* level);

    Settings m_Settings;

    int32_t m_State = kStanding;
    bool m_Started = false;
    bool m_Enabled = true;
    bool m_MovementEnabled = true;
    bool m_ClickableDuringMovement = false;
    bool m_UsingSelector = false;
    int32_t m_OnClickAnimationDuration = 1000;
    bool m_HeadingHomeOrExit = false;
    int32_t m_Direction = kDown;
    KX::KXVector<KX::SmartPtr<OnRailsWaypoint>> m_PathWaypoints;
    KX::KXVector<KX::SmartPtr<OnRailsTransition>> m_Transitions;
    // Waypoints are held by count: those made in code (the fallback at
    // (0, 0), the backstage position) have no other owner.
    KX::SmartPtr<OnRailsWaypoint> m_TargetWaypoint;
    KX::SmartPtr<OnRailsWaypoint> m_PreviousWaypoint;
    KX::SmartPtr<OnRailsWaypoint> m_PredictedWaypoint;
    KX::SmartPtr<OnRailsWaypoint> m_HomeWaypoint;
    KX::SmartPtr<OnRailsWaypoint> m_ExitWaypoint;
    KX::SmartPtr<OnRailsTransition> m_CurrentTransition;
    int32_t m_SequenceIndex = 0;
    KX::utf8string m_PingPongDirection;
    double m_OccasionalSoundTimer = 0.0;
    bool m_AfterGameplayHandled = false;
    // Where the end-of-shift move goes, and whether it is still under way.
    KX::SmartPtr<OnRailsWaypoint> m_BackstageWaypoint;
    bool m_GoingBackstage = false;
    std::function<void()> m_PendingFinishCallback;
    std::unique_ptr<Animation> m_IdleAnimation;
    std::unique_ptr<Animation> m_FlyAnimation;
    std::unique_ptr<Animation> m_PreFlyAnimation;
    std::unique_ptr<Animation> m_PostFlyAnimation;
    std::unique_ptr<Animation> m_WalkAnimation;
    std::unique_ptr<Animation> m_OnClickAnimation;
    // The start animation of the waypoint acted at; shared with that waypoint.
    std::shared_ptr<Animation> m_StartAnimation;
};

// Registered under "OnRailsObject": an object set up from the description, then laid out.
class OnRailsObject::OnRailsObjectFactory : public KX::FactoryFor<OnRailsObject> {};
