/*
 * Gathers bonuses in one entry per target node and later shows them as one chain of floaters. The
 * Add methods file a kind and a value under the group's entry; ShowFloaters goes through the
 * entries in the order they were created, groups each one's bonuses by kind and then empties the
 * list. Targets are held weakly, so a group may go away between earning a bonus and seeing it
 * shown.
 */
#include "source/game/scoring/PendingBonuses.h"

#include <algorithm>
#include <vector>

#include "engine/modifiers/ModifierGroup.h"
#include "source/cm/actors/Character.h"
#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/scoring/FloaterTexts.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr int kRoomPerList = 100;

void Append(PendingBonusEntry& entry, int kind, int value, float extra) {
    PendingBonus bonus;
    bonus.kind = kind;
    bonus.value = value;
    bonus.extra = extra;
    entry.bonuses.PushBack(bonus);
}

// Where an entry's floaters stand: over the place the group is served at
// (or the sprite itself), else the target's centre; with the target gone,
// the hero's centre, and without a hero the middle of the window.
KX::Pointf EntryPosition(KX::GameNode* target) {
    if (!target) {
        Character* hero = GetLevelHero();
        return hero ? hero->GetCenter() : MazLevel::GetWindowCentre();
    }
    KX::GameNode* anchor = target;
    // The served object may be null. The sprite cast then fails too, and the group's own centre is
    // used.
    if (auto* group = dynamic_cast<CustomerGroup*>(target)) anchor = group->GetServedObject();
    if (auto* sprite = dynamic_cast<SpriteExt*>(anchor)) return sprite->GetFloaterPosition();
    return target->GetCenter();
}

}  // namespace

PendingBonuses::PendingBonuses() { m_Entries.Reserve(kRoomPerList); }

void PendingBonuses::AddFullOrder(CustomerGroup* group, int perProduct, int products) {
    // The product is stored as one bonus: 10 per product for 3 products becomes a single value of
    // 30.
    Append(GetEntry(group), PendingFullOrder, perProduct * products, 0.0f);
}

void PendingBonuses::AddDeliverCombo(CustomerGroup* group, int value, int length) {
    // The length travels in the float field and is cast back to int in ShowFloaters, which is
    // exact for whole numbers up to 16777216.
    Append(GetEntry(group), PendingDeliverCombo, value, static_cast<float>(length));
}

void PendingBonuses::AddQuickBonus(CustomerGroup* group, int quickBonusState, int value) {
    // The state is shifted onto the kinds: state 1 gives 2, PendingQuickBonus. State 0 would give
    // 1, which is PendingDeliverCombo, so callers must pass 1.
    Append(GetEntry(group), quickBonusState + 1, value, 0.0f);
}

PendingBonusEntry& PendingBonuses::GetEntry(KX::GameNode* target) {
    for (PendingBonusEntry& entry : m_Entries) {
        // An entry whose target is gone locks to null, so it cannot match a new node that happens
        // to get the old address.
        if (entry.target.Lock().Get() == target) return entry;
    }
    PendingBonusEntry& entry = m_Entries.AppendDefault();
    entry.target = target;
    entry.bonuses.Reserve(kRoomPerList);
    return entry;
}

void PendingBonuses::ShowFloaters(MazLevel& level, const std::shared_ptr<KX::ModifierGroup>& animationRoot,
                                  int* counter) {
    const KX::LuaVar fullOrder = FloaterTexts::Entry(KX::utf8string("fullOrder"));
    const KX::LuaVar quickBonus = FloaterTexts::Entry(KX::utf8string("quickBonus"));
    const KX::LuaVar deliverCombo = FloaterTexts::Entry(KX::utf8string("deliverCombo"));
    KX::SmartPtr<FloaterSequence> sequence = level.StartFloaterSequence();
    const std::shared_ptr<KX::Modifier> root = animationRoot;
    std::shared_ptr<KX::Modifier> chain = root;

    // Counts from 1 because t is also the index given to AddFloater; the list itself is read at t
    // - 1.
    for (int t = 1; t <= m_Entries.Count(); ++t) {
        const PendingBonusEntry& entry = m_Entries[t - 1];
        // The lock keeps the target alive while its floaters are built. If it is already gone,
        // EntryPosition falls back to the hero and the bonuses still show.
        const KX::SmartPtr<KX::GameNode> target = entry.target.Lock();
        const KX::Pointf position = EntryPosition(target.Get());
        const auto show = [&](const KX::LuaVar& description, const KX::KXVector<int>& scores, int extraLabel,
                              bool lineHeight) {
            KX::SmartPtr<BonusFloater> floater(new BonusFloater());
            if (lineHeight) FloaterTexts::ApplyLineHeight(*floater, description);
            // The counter belongs to the caller, so its value carries on from one entry to the
            // next and beyond this call.
            chain = floater->BuildSequence(description, root, chain, 0, scores, counter, extraLabel, -1, 0);
            sequence->AddFloater(floater, t);
            floater->SetLocation(position.x, position.y);
        };
        // One pass per kind fixes the order whatever order the bonuses came in: a quick bonus
        // added before a full order still shows after it.
        for (const int kind : {static_cast<int>(PendingFullOrder), static_cast<int>(PendingQuickBonus)}) {
            for (const PendingBonus& bonus : entry.bonuses) {
                if (bonus.kind != kind) continue;
                KX::KXVector<int> scores;
                scores.PushBack(bonus.value);
                show(kind == PendingFullOrder ? fullOrder : quickBonus, scores, -1, kind == PendingFullOrder);
            }
        }
        // All combos of the entry in one floater: their values ascending, the
        // longest combo beside them.
        std::vector<int> combos;
        // Combos of value 30 with length 3 and value 10 with length 2 give one floater with the
        // scores 10, 30 and the extra label 3.
        int longest = 0;
        for (const PendingBonus& bonus : entry.bonuses) {
            if (bonus.kind != PendingDeliverCombo) continue;
            combos.push_back(bonus.value);
            longest = std::max(longest, static_cast<int>(bonus.extra));
        }
        if (!combos.empty()) {
            std::sort(combos.begin(), combos.end());
            KX::KXVector<int> scores;
            for (const int value : combos) scores.PushBack(value);
            show(deliverCombo, scores, longest, true);
        }
    }
    // Emptied only after the last use of the entry references above; a second call would find
    // nothing to show.
    m_Entries.Clear();
    level.TrackFloaterSequence(sequence);
}
