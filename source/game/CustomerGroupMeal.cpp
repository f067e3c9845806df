// Thinking, the menu and eating.

#include "source/game/CustomerGroup.h"

// None of these five calls changes the group, its customers or its order.
void CustomerGroup::ShowDirtyTablesHint() {}

void CustomerGroup::DoThinkingAppearance() {}

void CustomerGroup::PlayConsumeAnimations() {}

void CustomerGroup::OnDoneEating() {}

void CustomerGroup::StopEatingSound() {}
