// Handing products over to the group and moving its order on.

#include "source/game/CustomerGroup.h"

void CustomerGroup::OnWorkFinish(WorkTask*) {}

bool CustomerGroup::DeliverProductsFromTray(Task*, const KX::utf8string&) { return false; }

bool CustomerGroup::IsCharacterStep() const { return false; }

void CustomerGroup::UpdateMoodDropTime(int32_t) {}

void CustomerGroup::AdvanceAfterDelivery() {}

void CustomerGroup::OnStepDone() {}

KX::GameNode* CustomerGroup::GetServedObject() const { return nullptr; }

KX::GameNode* CustomerGroup::GetClickTarget(KX::GameNode* fallback) { return fallback; }
