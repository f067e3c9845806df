#pragma once
// PendingBonuses: the bonuses that one delivery earns (full order at once,
// delivery combo, quick bonus), collected per group while the hero works and
// shown together when the products are handed over.

#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"

namespace KX {
class GameNode;
class ModifierGroup;
}  // namespace KX

class CustomerGroup;
class MazLevel;

enum PendingBonusKind { PendingFullOrder = 0, PendingDeliverCombo = 1, PendingQuickBonus = 2 };

struct PendingBonus {
    int kind = PendingFullOrder;
    int value = 0;
    // The combo length of a delivery combo; 0 otherwise.
    float extra = 0.0f;
};

struct PendingBonusEntry {
    KX::WeakPtr<KX::GameNode> target;
    KX::KXVector<PendingBonus> bonuses;
};

class PendingBonuses {
public:
    PendingBonuses();

    void AddFullOrder(CustomerGroup* group, int perProduct, int products);
    void AddDeliverCombo(CustomerGroup* group, int value, int length);
    // The group only asks in quick-bonus state 1.
    void AddQuickBonus(CustomerGroup* group, int quickBonusState, int value);
    // The entry of the node, appended when it has none yet.
    PendingBonusEntry& GetEntry(KX::GameNode* target);

    // Full-order floaters, then quick bonuses, then one combo floater per
    // entry; the entries are gone afterwards.
    void ShowFloaters(MazLevel& level, const std::shared_ptr<KX::ModifierGroup>& animationRoot, int* counter);

    const KX::KXVector<PendingBonusEntry>& GetEntries() const { return m_Entries; }

private:
    KX::KXVector<PendingBonusEntry> m_Entries;
};
