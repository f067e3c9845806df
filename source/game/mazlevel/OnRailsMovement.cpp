// What an on-rails object does once started: choosing waypoints, moving,
// waiting, acting, clicks and the per-tick rules.

#include "source/game/mazlevel/OnRailsObject.h"

void OnRailsObject::Tick(int elapsedMs) { Object::Tick(elapsedMs); }

void OnRailsObject::SetDirection(int32_t) {}

bool OnRailsObject::OnClick() { return true; }

void OnRailsObject::Start() {}

void OnRailsObject::TargetNextWaypoint() {}

KX::SmartPtr<OnRailsWaypoint> OnRailsObject::ChooseNextWaypoint() { return nullptr; }

KX::SmartPtr<OnRailsWaypoint> OnRailsObject::StepSequence(bool, bool) { return nullptr; }

KX::SmartPtr<OnRailsWaypoint> OnRailsObject::PickRandomWaypoint() { return nullptr; }

KX::SmartPtr<OnRailsTransition> OnRailsObject::FindTransition() { return nullptr; }

void OnRailsObject::MoveToTarget() {}

void OnRailsObject::OnWaypointReached() {}

void OnRailsObject::StartWaypointAction() {}

void OnRailsObject::DoWaypointAction() {}

void OnRailsObject::OnTeleportArrived() {}

void OnRailsObject::PlayIdleAnimation() {}

void OnRailsObject::PlayFlyAnimation() {}

void OnRailsObject::PlayPreFlyAnimation() {}

void OnRailsObject::PlayPostFlyAnimation() {}

void OnRailsObject::PlayStartAnimation() {}

void OnRailsObject::OnClickAnimationFinished() {}

void OnRailsObject::PlayClickAnimation() {}

void OnRailsObject::StopMovement() {}

void OnRailsObject::HideAndStop() {}
