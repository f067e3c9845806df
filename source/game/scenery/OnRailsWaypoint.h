#pragma once
// OnRailsWaypoint: a stop on the rails that on-rails objects move along. It
// does nothing by itself: it holds the settings an on-rails object reads when
// it travels to, waits at or is clicked at it, each overriding the object's
// own default only under its switch. An action waypoint also acts on another
// level object when the on-rails object works there: "StealRestock" takes one
// unit of a station's stock and offers the player the tip "RACCOON_TIP".

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/utf8string.h"
#include "source/cm/actors/FlyToTask.h"
#include "source/cm/objects/Object.h"

class Animation;

class OnRailsWaypoint : public Object {
public:
    static constexpr const char* kStealRestock = "StealRestock";
    static constexpr const char* kActionType = "action";
    static constexpr const char* kRaccoonTip = "RACCOON_TIP";

    // As the object factory makes it: bound to the script class.
    OnRailsWaypoint();
    // A stand-alone waypoint made in code (a fallback target, a backstage
    // position): unbound, placed at (x, y), without a start animation.
    OnRailsWaypoint(float x, float y);
    ~OnRailsWaypoint() override;

    void Setup(const KX::LuaVar& description) override;

    // The action of an action waypoint, one step each call.
    void PerformAction();
    void SetActionFinished(bool finished) { m_ActionFinished = finished; }
    bool IsActionFinished() const { return m_ActionFinished; }

    int32_t GetPathIndex() const { return m_PathIndex; }
    void SetPathIndex(int32_t index) { m_PathIndex = index; }

    bool IsActionWaypoint() const { return waypointType == kActionType; }
    // The floor is kept as a number scripts may set freely; where a whole
    // floor is wanted it is cut toward zero and held within the int range.
    int32_t GetIdleFloorInt() const {
        if (!(idleFloor == idleFloor)) return 0;
        const float low = static_cast<float>(std::numeric_limits<int32_t>::min());
        const float high = 2147483520.0f;  // the largest float below 2^31
        return static_cast<int32_t>(std::clamp(idleFloor, low, high));
    }

    // Null when the waypoint has none.
    Animation* GetIdleAnimation() const { return m_IdleAnimation.get(); }
    Animation* GetOnClickAnimation() const { return m_OnClickAnimation.get(); }
    Animation* GetStartAnimation() const { return m_StartAnimation.get(); }
    // Shared so that an object acting here may keep playing it.
    const std::shared_ptr<Animation>& GetStartAnimationShared() const { return m_StartAnimation; }

    class OnRailsWaypointFactory;
    // "OnRailsWaypoint" with base "Object", then its five properties.
    static void RegisterLuaClass(KX::LuaState* state);
    static void RegisterLuaMethods(KX::LuaVar& classTable);

    // --- settings, read at setup; the five script properties may change later ---
    bool isEnabled = true;
    KX::utf8string idleDirection;
    float idleFloor = FlyToTask::kDefaultFloor;
    float idleMinDuration = 2000.0f;
    float idleMaxDuration = 5000.0f;
    bool pauseUntilClick = false;
    bool enableCustomIdleParams = false;
    bool enableCustomIdleAnim = false;
    KX::utf8string actionObject;
    KX::utf8string actionType;
    int32_t startAnimationWaitTime = 1000;
    bool enableCustomInteractionParams = false;
    bool customEnableInteraction = false;
    KX::utf8string customOnClickAction;
    KX::utf8string customInteractionSound;
    bool customOccasionalSoundEnabled = false;
    KX::utf8string waypointType{"default"};
    KX::utf8string customOccasionalSound;
    float customOccasionalSoundMinDelay = 0.0f;
    float customOccasionalSoundMaxDelay = 0.0f;
    KX::utf8string onArriveSound;
    KX::utf8string actionSound;

private:
    // 1..n on the path of the object that last set one up, 0 for its home
    // and exit, -1 on none.
    int32_t m_PathIndex = -1;
    bool m_ActionFinished = false;
    std::shared_ptr<Animation> m_IdleAnimation;
    std::shared_ptr<Animation> m_OnClickAnimation;
    std::shared_ptr<Animation> m_StartAnimation;
};

// Registered under "OnRailsWaypoint": a waypoint set up from the description, then laid out.
class OnRailsWaypoint::OnRailsWaypointFactory : public KX::FactoryFor<OnRailsWaypoint> {};
