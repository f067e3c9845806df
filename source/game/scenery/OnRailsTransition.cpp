/*
 * Describes one link between two named waypoints of an on-rails object, with the move settings and
 * flight animations that may replace the object's own. Setup reads it all from the description and
 * builds the three animations at once, whether or not their switches are on. Serves then answers
 * whether the link covers a given move, by names alone; it does not look at the enabled flag.
 */
#include "source/game/scenery/OnRailsTransition.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/objects/Animation.h"
#include "source/game/scenery/OnRailsSettings.h"

OnRailsTransition::OnRailsTransition() { BindLuaClass("OnRailsTransition"); }

OnRailsTransition::~OnRailsTransition() = default;

void OnRailsTransition::Setup(const KX::LuaVar& description) {
    Object::Setup(description);
    ReadSettingBool(description, "enabled", enabled, true);
    ReadSettingString(description, "onRailsObject", onRailsObject, KX::utf8string());
    ReadSettingString(description, "waypointA", waypointA, KX::utf8string());
    ReadSettingString(description, "waypointB", waypointB, KX::utf8string());

    ReadSettingBool(description, "enableReverseDirection", enableReverseDirection, false);
    ReadSettingBool(description, "enableCustomMoveMode", enableCustomMoveMode, true);
    ReadSettingBool(description, "enableCustomMoveParams", enableCustomMoveParams, true);
    ReadSettingBool(description, "enableCustomFlyAnimation", enableCustomFlyAnimation, false);
    ReadSettingBool(description, "enableCustomPreFlyAnimation", enableCustomPreFlyAnimation, false);
    ReadSettingBool(description, "enableCustomPostFlyAnimation", enableCustomPostFlyAnimation, false);

    // Any text is stored, even one that names no move mode, and the custom values are read even
    // when their switches are off.
    ReadSettingString(description, "customMoveMode", customMoveMode, KX::utf8string(OnRails::kFly));
    ReadSettingFloat(description, "customFlySpeed", customFlySpeed, 56.0f);
    ReadSettingInt(description, "customFlyFloor", customFlyFloor, FlyToTask::kDefaultFlyFloor);
    ReadSettingFloat(description, "customFlyCurve", customFlyCurve, 180.0f);
    ReadSettingFloat(description, "customWalkSpeed", customWalkSpeed, 150.0f);
    ReadSettingFloat(description, "customTeleportDelay", customTeleportDelay, 1000.0f);
    ReadSettingBool(description, "customPreFlyAnimEnabled", customPreFlyAnimEnabled, false);
    ReadSettingBool(description, "customPostFlyAnimEnabled", customPostFlyAnimEnabled, false);

    // Stands in for each flight animation whose name the description leaves out.
    const KX::utf8string ownAnimation = GetDefaultAnimation().animation;
    OnRailsAnimationSettings fly;
    fly.Read(description, "fly", ownAnimation, -1);
    m_FlyAnimation = MakeOnRailsAnimation(description, fly, "fly");
    OnRailsAnimationSettings preFly;
    // One cycle by default, so that it comes to an end, where the fly animation repeats; a written
    // 0 still means endless here.
    preFly.Read(description, "preFly", ownAnimation, 1);
    m_PreFlyAnimation = MakeOnRailsAnimation(description, preFly, "preFly");
    OnRailsAnimationSettings postFly;
    postFly.Read(description, "postFly", ownAnimation, 1);
    m_PostFlyAnimation = MakeOnRailsAnimation(description, postFly, "postFly");

    ReadValueModifiers();
}

// With waypointA "P" and waypointB "Q", a move from P to Q is served, and one from Q to P only
// when enableReverseDirection is set.
bool OnRailsTransition::Serves(const KX::utf8string& from, const KX::utf8string& to) const {
    if (waypointA == from && waypointB == to) return true;
    return enableReverseDirection && waypointA == to && waypointB == from;
}

void OnRailsTransition::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Object>(state, "OnRailsTransition", "Object");
}
