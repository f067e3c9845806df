/*
 * Fills a waypoint from its script description, carries out one step of its action on demand, and
 * exposes some of its fields to scripts. Setup runs the base setup first, then reads the settings,
 * builds the animations whose conditions are met, and finally brings the idle and sound ranges
 * into order. PerformAction works on what actionObject and actionType hold at the moment of the
 * call, and reports through m_ActionFinished, which the caller can read and reset between steps.
 */
#include "source/game/scenery/OnRailsWaypoint.h"

#include <algorithm>

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Animation.h"
#include "source/game/hints/Hints.h"
#include "source/game/scenery/OnRailsSettings.h"

OnRailsWaypoint::OnRailsWaypoint() { BindLuaClass("OnRailsWaypoint"); }

OnRailsWaypoint::OnRailsWaypoint(float x, float y) { SetLocation(x, y); }

OnRailsWaypoint::~OnRailsWaypoint() = default;

void OnRailsWaypoint::Setup(const KX::LuaVar& description) {
    // Copying the description into the script table runs the property
    // setters; without their switch the idle keys must not count.
    const float builtFloor = idleFloor;
    const float builtMin = idleMinDuration;
    const float builtMax = idleMaxDuration;
    Object::Setup(description);
    // Read only after the base setup has run. The idle and start animations below both take this
    // name as their default.
    const KX::utf8string ownAnimation = GetDefaultAnimation().animation;

    ReadSettingBool(description, "isEnabled", isEnabled, true);
    ReadSettingBool(description, "enableCustomIdleParams", enableCustomIdleParams, false);
    ReadSettingBool(description, "enableCustomIdleAnim", enableCustomIdleAnim, false);
    if (enableCustomIdleParams) {
        ReadSettingFloat(description, "idleFloor", idleFloor, 0.0f);
        ReadSettingString(description, "idleDirection", idleDirection, KX::utf8string(OnRails::kAuto));
        ReadSettingFloat(description, "idleMinDuration", idleMinDuration, 2000.0f);
        ReadSettingFloat(description, "idleMaxDuration", idleMaxDuration, 5000.0f);
    } else {
        // Puts back the values held before the base setup. On a new waypoint, a description with
        // idleMinDuration 9000 but no switch still ends at 2000. idleDirection needs no restoring,
        // because it is not one of the script properties.
        idleFloor = builtFloor;
        idleMinDuration = builtMin;
        idleMaxDuration = builtMax;
    }
    // Without the switch no idle animation is built, so GetIdleAnimation stays null on a new
    // waypoint.
    if (enableCustomIdleAnim) {
        OnRailsAnimationSettings idle;
        idle.Read(description, "idle", ownAnimation, -1);
        m_IdleAnimation = MakeOnRailsAnimation(description, idle, "idle");
    }
    // The start animation has no range or playback keys, and keeps a cycle
    // count of 0 as it is.
    OnRailsAnimationSettings start;
    ReadSettingString(description, "startAnimationName", start.name, ownAnimation);
    ReadSettingInt(description, "startAnimationCycles", start.cycles, 1);
    ReadSettingFloat(description, "startAnimationFrameTime", start.frameTime, -1.0f);
    m_StartAnimation = MakeOnRailsAnimation(description, start, "start");

    ReadSettingInt(description, "startAnimationWaitTime", startAnimationWaitTime, 1000);
    ReadSettingBool(description, "enableCustomInteractionParams", enableCustomInteractionParams, false);
    ReadSettingBool(description, "customEnableInteraction", customEnableInteraction, false);
    ReadSettingString(description, "customOnClickAction", customOnClickAction, KX::utf8string("Go home"));
    ReadSettingString(description, "customInteractionSound", customInteractionSound, KX::utf8string());
    ReadSettingString(description, "waypointType", waypointType, KX::utf8string("default"));
    ReadSettingBool(description, "customOccasionalSoundEnabled", customOccasionalSoundEnabled, false);
    ReadSettingString(description, "customOccasionalSound", customOccasionalSound, KX::utf8string());
    ReadSettingFloat(description, "customOccasionalSoundMinDelay", customOccasionalSoundMinDelay, 8000.0f);
    ReadSettingFloat(description, "customOccasionalSoundMaxDelay", customOccasionalSoundMaxDelay, 10000.0f);
    ReadSettingString(description, "onArriveSound", onArriveSound, KX::utf8string());
    ReadSettingString(description, "actionSound", actionSound, KX::utf8string());
    ReadSettingBool(description, "pauseUntilClick", pauseUntilClick, false);

    // Has to come after the two interaction settings it tests have been read. The click animation
    // is built only when interaction is on and the action is the play-animation one; with the
    // default action "Go home" the pointer stays null.
    if (customEnableInteraction && customOnClickAction == OnRails::kPlayAnimation) {
        OnRailsAnimationSettings click;
        click.Read(description, "onClick", KX::utf8string(), 1);
        m_OnClickAnimation = MakeOnRailsAnimation(description, click, "onClick");
    }

    // Only here: what scripts assign later through the properties is kept as given.
    idleMinDuration = std::max(0.0f, std::min(idleMinDuration, idleMaxDuration));
    // The minimum was held to the maximum as given, and only now is the maximum raised to 0, so 0
    // <= minimum <= maximum holds either way. A pair of 6000 and 5000 becomes 5000 and 5000; 2000
    // and -100 becomes 0 and 0.
    idleMaxDuration = std::max(0.0f, idleMaxDuration);
    // Lowers the minimum rather than raising the maximum: 12000 with a maximum of 10000 gives
    // 10000 for both.
    customOccasionalSoundMinDelay = std::min(customOccasionalSoundMinDelay, customOccasionalSoundMaxDelay);
    // An enabled flag therefore implies a sound name once setup is done, as far as the description
    // decides it.
    if (customOccasionalSoundEnabled && customOccasionalSound.IsEmpty()) customOccasionalSoundEnabled = false;

    ReadValueModifiers();
}

// The sound plays on each call, even when no action follows. A different action type, a missing
// level or station, or a station without stock capacity leaves m_ActionFinished as it was.
void OnRailsWaypoint::PerformAction() {
    if (!actionSound.IsEmpty()) PlaySampleAtSprite(actionSound, 1.0f, 1.0f);
    if (actionType != kStealRestock) return;
    Level* level = GetCurrentLevel();
    Object* station = level ? level->GetObject(actionObject) : nullptr;
    if (!station || station->GetMaxStock() <= 0) return;
    // A station already empty ends the action at once, with no tip and nothing taken.
    if (station->GetStock().GetValue() <= 0) {
        m_ActionFinished = true;
        return;
    }
    const KX::utf8string tip(kRaccoonTip);
    Hints::TryShowHint(tip, [this, &tip] { Hints::CreateHint(tip, this); });
    station->DecStock(1);
    // The shown count drops with the stock, not when some later step catches up.
    station->DecDisplayStock(1);
    // Tested after the decrement, so the call that takes the last unit also finishes the action: a
    // stock of 1 is done in one call. While units remain, the flag is set back to false.
    m_ActionFinished = station->GetStock().GetValue() <= 0;
}

// ---------------------------------------------------------------------------
// Lua

void OnRailsWaypoint::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<Object>(state, "OnRailsWaypoint", "Object");
    RegisterLuaMethods(classTable);
}

// Setup has no read of its own for actionObject and actionType; they reach the waypoint through
// the setters bound here.
void OnRailsWaypoint::RegisterLuaMethods(KX::LuaVar& classTable) {
    KX::LuaState* state = classTable.GetState();
    if (!state) return;
    using W = OnRailsWaypoint;
    KX::LuaClassBinder<W> bind(state, classTable);
    bind.Property(
            "idleFloor", [](W* w) { return w->idleFloor; }, [](W* w, float value) { w->idleFloor = value; })
        .Property(
            "idleMinDuration", [](W* w) { return w->idleMinDuration; },
            [](W* w, float value) { w->idleMinDuration = value; })
        .Property(
            "idleMaxDuration", [](W* w) { return w->idleMaxDuration; },
            [](W* w, float value) { w->idleMaxDuration = value; })
        .Property(
            "actionObject", [](W* w) { return w->actionObject; },
            [](W* w, const KX::utf8string& value) { w->actionObject = value; })
        .Property(
            "actionType", [](W* w) { return w->actionType; },
            [](W* w, const KX::utf8string& value) { w->actionType = value; });
}
