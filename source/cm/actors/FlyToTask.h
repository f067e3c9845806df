#pragma once
// FlyToTask: flies a level object from where it stands to a point in a timed
// arc. Across the flight its x eases in and out, its y follows the same
// easing plus an arc up to the curve height at the middle and a small lift
// early on, and its floor climbs to the flight floor in the first 30 % and
// heads for the landing floor in the last 30 %. The flight lasts its length
// over the speed; the task's own timer measures it. An object that travels
// on rails is also mirrored to face its way, during the flight and on
// landing, as its mirroring mode says.

#include <cstdint>

#include "engine/core/SharedFactory.h"
#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "source/cm/actors/Task.h"
#include "source/cm/paths/Target.h"

namespace KX {
class GameNode;
}

// What a flight asks of an object that travels between waypoints.
class RailTraveller {
public:
    virtual ~RailTraveller() = default;
    // Above 0 when it has waypoints.
    virtual int GetWaypointCount() const = 0;
    // The waypoint it heads to next; null when there is none.
    virtual KX::GameNode* GetNextWaypoint() = 0;
};

class FlyToTask : public Task {
public:
    // The floor of a flight and of its landing unless told otherwise: the
    // ground. A character's floor lifts its picture by as much, so a floor
    // far up such as 9999 would fly and land it out of sight.
    static constexpr float kDefaultFloor = 0.0f;
    // The same, whole, as the floors held in flight are.
    static constexpr int32_t kDefaultFlyFloor = static_cast<int32_t>(kDefaultFloor);
    static constexpr float kDefaultFlySpeed = 56.0f;
    static constexpr float kDefaultFlyCurve = 180.0f;

    FlyToTask();
    FlyToTask(const Target& target, float landingFloor, float flySpeed);
    ~FlyToTask() override;

    bool OnStart() override;
    void OnFinish() override;
    void OnCancel() override;
    // One step of the flight; true once its time is up.
    bool UpdateTimer(int ms) override;

    const Target& GetTarget() const { return m_Target; }
    void SetTarget(const Target& target) { m_Target = target; }
    float GetLandingFloor() const { return m_LandingFloor; }
    void SetLandingFloor(float floor) { m_LandingFloor = floor; }
    float GetFlySpeed() const { return m_FlySpeed; }
    void SetFlySpeed(float speed) { m_FlySpeed = speed; }
    float GetFlyCurve() const { return m_FlyCurve; }
    void SetFlyCurve(float curve) { m_FlyCurve = curve; }
    int32_t GetFlyFloor() const { return m_FlyFloor; }
    void SetFlyFloor(int32_t floor) { m_FlyFloor = floor; }
    // "Prediction", "Auto", "Right" or "None" (any other text acts as "None").
    const KX::utf8string& GetFlipMode() const { return m_FlipMode; }
    void SetFlipMode(const KX::utf8string& mode) { m_FlipMode = mode; }
    bool GetPlayDefaultOnFinish() const { return m_PlayDefaultOnFinish; }
    void SetPlayDefaultOnFinish(bool play) { m_PlayDefaultOnFinish = play; }

    class FlyToTaskFactory;
    // "FlyToTask" with base "Task".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    Target m_Target;
    float m_LandingFloor = kDefaultFloor;
    bool m_PlayDefaultOnFinish = true;
    KX::Pointf m_StartPoint{0.0f, 0.0f};
    int32_t m_StartFloor = 0;
    float m_FlySpeed = kDefaultFlySpeed;
    float m_FlyCurve = kDefaultFlyCurve;
    int32_t m_FlyFloor = kDefaultFlyFloor;
    KX::utf8string m_FlipMode{"Prediction"};
};

class FlyToTask::FlyToTaskFactory : public KX::SharedFactoryFor<FlyToTask> {};
