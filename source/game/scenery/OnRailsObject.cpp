/*
 * Configures a scenery object that travels between waypoints, and exposes it to Lua. Setup turns
 * the Lua description into m_Settings, corrects values that contradict each other, and builds the
 * animations whose end callbacks carry a flight from one phase to the next. SetupPathWaypoints has
 * to follow Setup, because it resolves the stored home and exit names against the current level.
 * StartAtHome in turn needs the home waypoint found there. Scripts reach these steps through the
 * methods bound in RegisterLuaClass, so the order of the calls is in their hands.
 */
#include "source/game/scenery/OnRailsObject.h"

#include <algorithm>

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Animation.h"
#include "source/game/scenery/OnRailsSettings.h"
#include "source/game/shift/ShiftSearch.h"

namespace {

// Indexed directly by m_Direction in GetDirectionName, so the order here must match the
// enumerators from kUp to kRight. Scripts see these strings through the "direction" property.
const char* const kDirectionNames[] = {"up", "down", "left", "right"};

}  // namespace

OnRailsObject::OnRailsObject() {
    // The same class name that RegisterLuaClass defines; change both together.
    BindLuaClass("OnRailsObject");
    // The object sees to the shift's end itself (it hides, or leaves for its
    // backstage position), and its tasks never end: were the shift to wait
    // for it to walk out as for a character, it would never close.
    SetNeedsToExitForLevelEnd(false);
}

OnRailsObject::~OnRailsObject() = default;

// ---------------------------------------------------------------------------
// Setup

void OnRailsObject::Setup(const KX::LuaVar& description) {
    // The object's own setup: no character type or traits are merged in.
    Object::Setup(description);
    Settings& s = m_Settings;
    // Taken after Object::Setup has processed the description. It is the fallback animation for
    // idle, fly, preFly and postFly, so an object that names none of them still has something to
    // show.
    const KX::utf8string ownAnimation = GetDefaultAnimation().animation;

    ReadSettingBool(description, "enableMovement", s.enableMovement, true);
    ReadSettingBool(description, "enableMovementBeforeGameplay", s.enableMovementBeforeGameplay, false);
    ReadSettingBool(description, "hideObjectBeforeGameplay", s.hideObjectBeforeGameplay, false);
    ReadSettingBool(description, "moveObjectAfterGameplay", s.moveObjectAfterGameplay, false);
    ReadSettingFloat(description, "objectBackstagePosition.x", s.objectBackstagePosition.x, 0.0f);
    ReadSettingFloat(description, "objectBackstagePosition.y", s.objectBackstagePosition.y, 0.0f);
    ReadSettingBool(description, "enableOnClick", s.enableOnClick, true);
    ReadSettingFloat(description, "startDelay", s.startDelay, 0.0f);
    // The running flag is kept apart from the setting it starts from; the clickable rule at the
    // end of this method reads the flag.
    m_MovementEnabled = s.enableMovement;

    ReadSettingString(description, "defaultMoveMode", s.defaultMoveMode, KX::utf8string(OnRails::kFly));
    ReadSettingString(description, "sequenceMode", s.sequenceMode, KX::utf8string(OnRails::kInOrder));
    ReadSettingString(description, "homeMode", s.homeMode, KX::utf8string(OnRails::kRandomHome));
    ReadSettingInt(description, "homeModeRandomness", s.homeModeRandomness, 50);
    ReadSettingString(description, "homeWaypoint", s.homeWaypoint, KX::utf8string());
    ReadSettingString(description, "exitWaypoint", s.exitWaypoint, KX::utf8string());
    // Keeps the value within 0 to 100: 130 becomes 100 and -5 becomes 0.
    s.homeModeRandomness = std::clamp(s.homeModeRandomness, 0, 100);
    // Without a home there is nowhere to go home to, whatever the mode says.
    if (s.homeWaypoint.IsEmpty()) s.homeMode = OnRails::kNever;

    // One record is reused for all the animations. Each Read overwrites it, so the matching
    // MakeOnRailsAnimation call has to come before the next Read.
    OnRailsAnimationSettings record;
    record.Read(description, "idle", ownAnimation, -1);
    m_IdleAnimation = MakeOnRailsAnimation(description, record, "idle");
    record.Read(description, "fly", ownAnimation, -1);
    m_FlyAnimation = MakeOnRailsAnimation(description, record, "fly");
    record.Read(description, "preFly", ownAnimation, 1);
    m_PreFlyAnimation = MakeOnRailsAnimation(description, record, "preFly");
    // End of take-off leads into the fly animation. The callback holds a bare this, so it must not
    // fire once the object is gone.
    m_PreFlyAnimation->onFinished = [this] { PlayFlyAnimation(); };
    record.Read(description, "postFly", ownAnimation, 1);
    m_PostFlyAnimation = MakeOnRailsAnimation(description, record, "postFly");
    // The waypoint counts as reached only when the landing animation has finished, if one is
    // played.
    m_PostFlyAnimation->onFinished = [this] { OnWaypointReached(); };

    ReadSettingFloat(description, "defaultFlySpeed", s.defaultFlySpeed, 56.0f);
    ReadSettingFloat(description, "defaultFlyCurve", s.defaultFlyCurve, 180.0f);
    ReadSettingInt(description, "defaultFlyFloor", s.defaultFlyFloor, FlyToTask::kDefaultFlyFloor);
    ReadSettingBool(description, "defaultPreFlyAnimEnabled", s.defaultPreFlyAnimEnabled, false);
    ReadSettingBool(description, "defaultPostFlyAnimEnabled", s.defaultPostFlyAnimEnabled, false);
    ReadSettingBool(description, "enableWaitOnWaypoints", s.enableWaitOnWaypoints, true);
    ReadSettingInt(description, "defaultIdleFloor", s.defaultIdleFloor, FlyToTask::kDefaultFlyFloor);
    ReadSettingString(description, "defaultIdleDirection", s.defaultIdleDirection,
                      KX::utf8string(OnRails::kPrediction));
    ReadSettingFloat(description, "defaultMinIdleDuration", s.defaultMinIdleDuration, 1000.0f);
    ReadSettingFloat(description, "defaultMaxIdleDuration", s.defaultMaxIdleDuration, 5000.0f);
    // Together with the next line this ensures 0 <= min <= max. A min of 6000 with a max of 5000
    // becomes 5000. With a max of -200, min first drops to -200 and is then raised to 0, and max
    // follows to 0.
    s.defaultMinIdleDuration = std::max(0.0f, std::min(s.defaultMinIdleDuration, s.defaultMaxIdleDuration));
    s.defaultMaxIdleDuration = std::max(0.0f, s.defaultMaxIdleDuration);

    ReadSettingFloat(description, "defaultWalkSpeed", s.defaultWalkSpeed, 150.0f);
    // Unlike the four flight and idle animations, walk gets an empty fallback name, not the
    // object's own animation.
    record.Read(description, "walk", KX::utf8string(), -1);
    m_WalkAnimation = MakeOnRailsAnimation(description, record, "walk");

    ReadSettingFloat(description, "defaultTeleportDelay", s.defaultTeleportDelay, 1000.0f);
    s.defaultTeleportDelay = std::max(0.0f, s.defaultTeleportDelay);

    ReadSettingBool(description, "defaultEnableInteraction", s.defaultEnableInteraction, false);
    ReadSettingString(description, "defaultOnClickAction", s.defaultOnClickAction, KX::utf8string(OnRails::kDoNothing));
    // The click animation is built only when interaction is on by default. Otherwise Setup leaves
    // m_OnClickAnimation as it was, so check it before use.
    if (s.defaultEnableInteraction) {
        record.Read(description, "onClick", KX::utf8string(), 1);
        m_OnClickAnimation = MakeOnRailsAnimation(description, record, "onClick");
        m_OnClickAnimation->onFinished = [this] { OnClickAnimationFinished(); };
    }
    ReadSettingString(description, "notifyOther", s.notifyOther, KX::utf8string());
    ReadSettingString(description, "notifyOnlyInWpt", s.notifyOnlyInWpt, KX::utf8string());

    ReadSettingString(description, "defaultInteractionSound", s.defaultInteractionSound, KX::utf8string());
    ReadSettingBool(description, "defaultOccasionalSoundEnabled", s.defaultOccasionalSoundEnabled, true);
    ReadSettingString(description, "defaultOccasionalSound", s.defaultOccasionalSound, KX::utf8string());
    ReadSettingFloat(description, "defaultOccasionalSoundMinDelay", s.defaultOccasionalSoundMinDelay, 8000.0f);
    ReadSettingFloat(description, "defaultOccasionalSoundMaxDelay", s.defaultOccasionalSoundMaxDelay, 10000.0f);
    // An empty sound name overrides the enabled flag, which is on by default, so the flag alone
    // never asks for a sound that has no name.
    if (s.defaultOccasionalSound.IsEmpty()) s.defaultOccasionalSoundEnabled = false;
    // A min above the max is lowered to it: 12000 against the default max of 10000 becomes 10000.
    s.defaultOccasionalSoundMinDelay = std::min(s.defaultOccasionalSoundMinDelay, s.defaultOccasionalSoundMaxDelay);

    m_OccasionalSoundTimer = kSoundNeverPlayed;
    // Only the two ping-pong modes set a starting direction here; in other sequence modes the
    // member keeps its value.
    if (s.sequenceMode == OnRails::kPingPong) m_PingPongDirection = OnRails::kForwards;
    if (s.sequenceMode == OnRails::kReversedPingPong) m_PingPongDirection = OnRails::kBackwards;

    // Clicks are accepted either because the object is not moving and enableOnClick allows it, or
    // because interaction is on. With the defaults (movement on, interaction off) it is not
    // clickable; setting enableMovement to false alone makes it so.
    SetClickable((!m_MovementEnabled && s.enableOnClick) || s.defaultEnableInteraction);
    m_State = kStanding;
    SetVisible(!s.hideObjectBeforeGameplay);
    ReadValueModifiers();
}

// ---------------------------------------------------------------------------
// Route

void OnRailsObject::SetupPathWaypoints(const KX::LuaVar& names) {
    Level* level = GetCurrentLevel();
    // Anything but a table ends the call here, before the home and exit waypoints are looked up.
    if (!names.IsTable()) return;
    const int count = names.GetLength();
    // An upper bound, since skipped names take no slot. Waypoints are appended to those already on
    // the path, so a later call extends the route.
    m_PathWaypoints.Reserve(m_PathWaypoints.Count() + count);
    // Lua arrays count from 1.
    for (int i = 1; i <= count; ++i) {
        const KX::LuaVar name = names.Get(i);
        OnRailsWaypoint* waypoint =
            level && name.IsString() ? ShiftSearch::GetWaypoint(*level, name.ToString()) : nullptr;
        // Names that are not strings, are not found or belong to a disabled waypoint are dropped
        // without stopping the rest.
        if (!waypoint || !waypoint->isEnabled) continue;
        // Compares by name against the whole path so far, so a repeated waypoint keeps its first
        // place only.
        const bool onPath = std::any_of(
            m_PathWaypoints.begin(), m_PathWaypoints.end(),
            [waypoint](const KX::SmartPtr<OnRailsWaypoint>& kept) { return kept->GetName() == waypoint->GetName(); });
        if (onPath) continue;
        m_PathWaypoints.PushBack(KX::SmartPtr<OnRailsWaypoint>(waypoint));
        // Set after the push, so path indices start at 1 and have no gaps. For the names a, b, a,
        // c with b disabled, a gets 1 and c gets 2.
        waypoint->SetPathIndex(m_PathWaypoints.Count());
    }
    const auto lookUp = [level](const KX::utf8string& wanted, KX::SmartPtr<OnRailsWaypoint>& into) {
        if (wanted.IsEmpty()) return;
        into = level ? ShiftSearch::GetWaypoint(*level, wanted) : nullptr;
        // Index 0 marks a waypoint outside the numbered path. This runs after the loop, so a home
        // or exit that is also on the path ends with 0 but stays in m_PathWaypoints.
        if (into) into->SetPathIndex(0);
    };
    lookUp(m_Settings.homeWaypoint, m_HomeWaypoint);
    lookUp(m_Settings.exitWaypoint, m_ExitWaypoint);
}

void OnRailsObject::SetupWaypointTransitions() {
    Level* level = GetCurrentLevel();
    if (!level) return;
    const KX::LuaVar names = level->GetChildNamesOfClass(KX::utf8string("OnRailsTransition"));
    if (!names.IsTable()) return;
    for (int i = 1; i <= names.GetLength(); ++i) {
        const KX::LuaVar name = names.Get(i);
        if (!name.IsString()) continue;
        auto* transition = level->FindChild<OnRailsTransition>(name.ToString(), true);
        // Transitions of the whole level are scanned, and ownership is decided by comparing the
        // stored object name with this object's own. The list is not emptied first, so a second
        // call would add the same entries again.
        if (transition && transition->onRailsObject == GetName())
            m_Transitions.PushBack(KX::SmartPtr<OnRailsTransition>(transition));
    }
}

void OnRailsObject::StartAtHome() {
    // Does nothing until SetupPathWaypoints has found a home waypoint.
    if (m_HomeWaypoint) SetLocation(m_HomeWaypoint->GetX(), m_HomeWaypoint->GetY());
}

void OnRailsObject::SetOnRailsObjectEnabled(bool enabled) {
    m_Enabled = enabled;
    // Showing waits for the tick, which also starts the object again.
    if (!enabled) SetVisible(false);
}

KX::utf8string OnRailsObject::GetDirectionName() const {
    // The range check guards the array index; any value outside kUp to kRight gives an empty
    // string.
    return m_Direction >= kUp && m_Direction <= kRight ? KX::utf8string(kDirectionNames[m_Direction])
                                                       : KX::utf8string();
}

// ---------------------------------------------------------------------------
// Lua

void OnRailsObject::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using R = OnRailsObject;
    // Defined on top of MazCharacter, so scripts can use the members of that class on this object
    // too.
    KX::LuaClassBinder<R> bind(state, KX::DefineLuaClass<MazCharacter>(state, "OnRailsObject", "MazCharacter"));
    // The setter is empty on purpose of access: a script may assign to "direction" without effect,
    // as the value always comes from m_Direction.
    bind.Property(
            "direction", [](R* r) { return r->GetDirectionName(); }, [](R*, const KX::LuaVar&) {})
        .Getter("targetWaypoint",
                [state](R* r) {
                    // The lambda keeps the raw state pointer to build a result when there is no
                    // target, so the state must outlive this binding.
                    OnRailsWaypoint* target = r->GetTargetWaypoint();
                    return target ? target->GetTable() : KX::LuaVar(state);
                })
        .Property(
            "clickableDuringMovement", [](R* r) { return r->m_ClickableDuringMovement; },
            [](R* r, bool value) { r->m_ClickableDuringMovement = value; })
        .Property(
            "usingOnrailsObjectSelector", [](R* r) { return r->m_UsingSelector; },
            [](R* r, bool value) { r->m_UsingSelector = value; })
        .Property(
            "onClickAnimationDuration", [](R* r) { return r->m_OnClickAnimationDuration; },
            [](R* r, int32_t value) { r->m_OnClickAnimationDuration = value; })
        .Method("goToPosition", [](R*, const KX::LuaVar&) {})
        .Method("setupPathWaypoints", [](R* r, const KX::LuaVar& names) { r->SetupPathWaypoints(names); })
        .Method("setupWaypointTransitions", [](R* r) { r->SetupWaypointTransitions(); })
        .Method("start", [](R* r) { r->Start(); })
        .Method("startAtHomeCall", [](R* r) { r->StartAtHome(); })
        .Method("playIdleAnimation", [](R* r) { r->PlayIdleAnimation(); })
        .Method("setOnRailsObjectEnabled", [](R* r, bool enabled) { r->SetOnRailsObjectEnabled(enabled); })
        .Method("isOnRailsObjectEnabled", [](R* r) { return r->IsOnRailsObjectEnabled(); });
}
