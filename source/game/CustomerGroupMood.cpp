// The group's mood and its hearts.

#include "source/game/CustomerGroup.h"

void CustomerGroup::UpdateMood(int) {}

void CustomerGroup::UpdateMoodDropSpeed(int) {}

void CustomerGroup::UpdateHeartSprites() {}

void CustomerGroup::ResetMoodDropTimer() {}

void CustomerGroup::CreateMoodHearts(int) {}

void CustomerGroup::LeaveAngry() {}
