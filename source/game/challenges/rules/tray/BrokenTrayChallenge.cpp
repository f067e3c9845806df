/*
 * Shrinks the hero's tray when the level triggers it: works out the new capacity, counts the
 * break, removes the surplus ordinary products, then sets the size and blinks.
 */
#include "source/game/challenges/rules/tray/BrokenTrayChallenge.h"

#include <algorithm>

#include "engine/core/NumberFormat.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaVar.h"
#include "source/game/challenges/rules/tray/HeroTray.h"
#include "source/game/products/Tray.h"

BrokenTrayChallenge::BrokenTrayChallenge() { BindLuaClass("BrokenTrayChallenge"); }

namespace {

constexpr int kSmallestTray = 1;
constexpr int kLargestTray = 6;

// The ordinary product past the first `keep` ones, in slot order; null when
// there are no more than that.
KX::Sprite* OrdinaryProductBeyond(const Tray& tray, int keep) {
    int seen = 0;
    for (const KX::SmartPtr<KX::Sprite>& product : tray.GetProducts()) {
        // Products with another tag are passed over and do not use up the allowance.
        if (!product || product->GetTag() != TrayProductTag::Removable) continue;
        // The caller asks again after each removal until it gets null, so RemoveProduct must take
        // the product out of the list at once or that loop would not end.
        if (++seen > keep) return product.Get();
    }
    return nullptr;
}

}  // namespace

void BrokenTrayChallenge::OnChallengeTrigger(const KX::LuaVar& parameters) {
    Tray* tray = FindHeroTray();
    if (!tray) return;
    const KX::LuaVar size = parameters.IsTable() ? parameters.Get("size") : KX::LuaVar();
    int capacity = size.IsNumber() ? KX::TruncateToInt(size.ToNumber()) : tray->GetMaxSize() - 1;
    // A tray of 4 without a given size goes to 3; a size of 0 becomes 1 and a size of 9 becomes 6.
    capacity = std::min(std::max(capacity, kSmallestTray), kLargestTray);
    SetProgress(m_Progress + 1);
    while (KX::Sprite* extra = OrdinaryProductBeyond(*tray, capacity)) tray->RemoveProduct(extra);
    tray->SetMaxSize(capacity);
    tray->DoBlink(true);
}

void BrokenTrayChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "BrokenTrayChallenge", "Challenge");
}
