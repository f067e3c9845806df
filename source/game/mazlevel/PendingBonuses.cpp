#include "source/game/mazlevel/PendingBonuses.h"

#include "source/game/CustomerGroup.h"
#include "source/game/mazlevel/MazLevel.h"

PendingBonuses::PendingBonuses() { m_Entries.Reserve(100); }

void PendingBonuses::AddFullOrder(CustomerGroup*, int, int) {}

void PendingBonuses::AddDeliverCombo(CustomerGroup*, int, int) {}

void PendingBonuses::AddQuickBonus(CustomerGroup*, int, int) {}

PendingBonusEntry& PendingBonuses::GetEntry(KX::GameNode* target) {
    PendingBonusEntry& entry = m_Entries.AppendDefault();
    entry.target = target;
    return entry;
}

void PendingBonuses::ShowFloaters(MazLevel&, const std::shared_ptr<KX::ModifierGroup>&, int*) {}
