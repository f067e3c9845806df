/*
 * Turns a script's list of slot numbers into one flag per tray slot and keeps the products' tags
 * in step with the slots they stand in. Setup builds the flags and shows the locks; each later
 * change of the tray's count walks the products and retags them by their current index.
 */
#include "source/game/challenges/rules/tray/BlockedTraySlotsChallenge.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaVar.h"
#include "source/game/challenges/rules/tray/HeroTray.h"
#include "source/game/products/Tray.h"

BlockedTraySlotsChallenge::BlockedTraySlotsChallenge() { BindLuaClass("BlockedTraySlotsChallenge"); }

void BlockedTraySlotsChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    Tray* tray = FindHeroTray();
    const int capacity = tray ? tray->GetMaxSize() : 0;
    // Without a tray the list is empty, so IsSlotBlocked answers false for every index and the
    // loop below turns down every number.
    m_BlockedSlots.assign(static_cast<size_t>(std::max(capacity, 0)), false);
    const KX::LuaVar slots = description.IsTable() ? description.Get("blockedSlots") : KX::LuaVar();
    if (!slots.IsTable()) return;
    uint32_t bits = 0;
    for (KX::LuaTableIterator it(slots); !it.AtEnd(); it.Next()) {
        const int slot = KX::TruncateToInt(it.Value().ToNumberOrZero());
        if (slot < 1 || slot > capacity) {
            KX_LOG_WARNING("BlockedTraySlotsChallenge: slot %d is not on a tray of %d slots; not locked", slot,
                           capacity);
            continue;
        }
        m_BlockedSlots[static_cast<size_t>(slot - 1)] = true;
        // The mask for the tray's picture has 32 bits, so a higher slot is flagged but not shown.
        // Slots 2 and 4 give 2 + 8 = 10.
        if (slot <= 32) bits |= 1u << (slot - 1);
    }
    if (tray) tray->ShowLockedSlots(bits);
}

void BlockedTraySlotsChallenge::OnTrayCountChanged(int, int, int, bool) {
    Tray* tray = FindHeroTray();
    if (!tray) return;
    const KX::KXVector<KX::SmartPtr<KX::Sprite>>& products = tray->GetProducts();
    for (int i = 0; i < products.Count(); ++i) {
        KX::Sprite* product = products[i].Get();
        if (!product) continue;
        // Only these two tags are exchanged; a product with another tag keeps it, whatever slot it
        // is in.
        if (product->GetTag() == TrayProductTag::Removable && IsSlotBlocked(i))
            product->SetTag(TrayProductTag::Blocked);
        else if (product->GetTag() == TrayProductTag::Blocked && !IsSlotBlocked(i))
            product->SetTag(TrayProductTag::Removable);
    }
}

void BlockedTraySlotsChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "BlockedTraySlotsChallenge", "Challenge");
}
