#pragma once
// OnRailsTransition: how one named on-rails object travels between two named
// waypoints. A matching transition replaces, for that one leg, the object's
// move mode, its movement parameters, whether its pre-fly and post-fly
// animations play, and the fly animations themselves. It has no behaviour of
// its own: the object collects and reads it.

#include <cstdint>
#include <memory>

#include "engine/core/utf8string.h"
#include "source/cm/actors/FlyToTask.h"
#include "source/cm/objects/Object.h"

class Animation;

class OnRailsTransition : public Object {
public:
    OnRailsTransition();
    ~OnRailsTransition() override;

    void Setup(const KX::LuaVar& description) override;

    // The leg from `from` to `to` (waypoint names, compared exactly), or back
    // when the transition serves both directions. Says nothing of `enabled`.
    bool Serves(const KX::utf8string& from, const KX::utf8string& to) const;

    // Built at setup; null before.
    Animation* GetPreFlyAnimation() const { return m_PreFlyAnimation.get(); }
    Animation* GetFlyAnimation() const { return m_FlyAnimation.get(); }
    Animation* GetPostFlyAnimation() const { return m_PostFlyAnimation.get(); }

    class OnRailsTransitionFactory;
    // "OnRailsTransition" with base "Object"; nothing more is bound.
    static void RegisterLuaClass(KX::LuaState* state);

    bool enabled = true;
    KX::utf8string onRailsObject;
    KX::utf8string waypointA;
    KX::utf8string waypointB;
    bool enableReverseDirection = false;
    bool enableCustomMoveMode = true;
    bool enableCustomMoveParams = true;
    bool enableCustomFlyAnimation = false;
    bool enableCustomPreFlyAnimation = false;
    bool enableCustomPostFlyAnimation = false;
    KX::utf8string customMoveMode{"Fly"};
    float customFlySpeed = 56.0f;
    int32_t customFlyFloor = FlyToTask::kDefaultFlyFloor;
    float customFlyCurve = 180.0f;
    float customWalkSpeed = 150.0f;
    float customTeleportDelay = 1000.0f;
    bool customPreFlyAnimEnabled = false;
    bool customPostFlyAnimEnabled = false;

private:
    std::shared_ptr<Animation> m_PreFlyAnimation;
    std::shared_ptr<Animation> m_FlyAnimation;
    std::shared_ptr<Animation> m_PostFlyAnimation;
};

// Registered under "OnRailsTransition": a transition set up from the description, then laid out.
class OnRailsTransition::OnRailsTransitionFactory : public KX::FactoryFor<OnRailsTransition> {};
