// What customer code, helpers and scripts ask of the level about its trays,
// handlers and tables.

#include "source/cm/actors/Character.h"
#include "source/cm/level/LevelLayer.h"
#include "source/game/places/CustomerGroupHandler.h"
#include "source/game/places/Table.h"
#include "source/game/products/Tray.h"
#include "source/game/products/TrayQueue.h"
#include "source/game/shift/ShiftSearch.h"
#include "source/game/shift/level/MazLevel.h"

Tray* MazLevel::FindTrayOfCharacter(Character* character, bool allowFallback) {
    return FindTrayOf(character, allowFallback);
}

// A tray with a queue of the character itself wins at once. With the
// fallback, a character without one gets the last main tray, else the first
// tray that has a shared queue or one of the hero.
Tray* MazLevel::FindTrayOf(const Object* character, bool allowFallback) {
    Tray* found = nullptr;
    const Object* hero = allowFallback ? GetHero() : nullptr;
    for (const KX::SmartPtr<Tray>& tray : m_Trays) {
        if (!tray) continue;
        if (allowFallback && tray->IsMainTray()) found = tray.Get();
        for (const std::unique_ptr<TrayQueue>& queue : tray->GetQueues()) {
            const Object* owner = queue->GetCharacter();
            if (owner == character) return tray.Get();
            if (allowFallback && !found && (!owner || owner == hero)) found = tray.Get();
        }
    }
    return found;
}

// Only the game layer's own children count: a handler deeper in the tree
// belongs to something else.
int MazLevel::GetMaxGroupSizeForHandler(const KX::utf8string& name) {
    for (KX::GameNode::ChildIterator child(GetGameLayer()); child; ++child) {
        if (child->IsObsolete() || child->GetName() != name) continue;
        if (auto* handler = dynamic_cast<CustomerGroupHandler*>(*child)) return handler->GetMaxGroupSize();
    }
    return 0;
}

bool MazLevel::GetAllTablesEmpty(const KX::utf8string& placeClass) {
    KX::KXVector<Table*> tables;
    if (LevelLayer* layer = GetGameLayer()) ShiftSearch::CollectTables(layer, tables, false);
    for (Table* table : tables) {
        if (!placeClass.IsEmpty() && placeClass != table->GetPlace()) continue;
        if (table->IsUsedInGameplay() && table->GetCustomerGroup()) return false;
    }
    return true;
}
