/*
 * Ages the watched products on the hero's tray and removes those kept too long.
 * OnProductAddedToTray zeroes an age stored in the sprite's own Lua table, Update adds the tick to
 * it, and Expire shows the text after the removal. Progress is set on each tick from the oldest
 * product, so it falls as that product ages and climbs again once it is gone.
 */
#include "source/game/challenges/rules/products/FreshProductsChallenge.h"

#include <algorithm>

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Sprite.h"
#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/cm/level/Level.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr const char* kExpiredText = "FRESH_PRODUCT_EXPIRED";
constexpr float kExpiredTextSize = 30.0f;
constexpr const char* kAgeField = "freshTimer";

}  // namespace

FreshProductsChallenge::FreshProductsChallenge() { BindLuaClass("FreshProductsChallenge"); }

void FreshProductsChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    m_Categories = CategoryList::Read(description, "fresh");
}

void FreshProductsChallenge::OnProductAddedToTray(KX::Sprite* product) {
    // The age lives on the sprite, so adding it to a tray again starts from zero.
    if (product) product->GetTable()[kAgeField] = 0;
}

bool FreshProductsChallenge::IsWatched(KX::Sprite* product) const {
    // Products without the Removable tag never age or expire here, even with an empty category
    // list.
    if (product->GetTag() != TrayProductTag::Removable) return false;
    return m_Categories.empty() ||
           CategoryList::Contains(m_Categories, ChallengeManager::GetProductCategory(product->GetName()));
}

void FreshProductsChallenge::Update(int dtMs) {
    MazLevel* level = MazLevel::GetCurrent();
    Tray* tray = level ? level->FindTrayOfCharacter(GetLevelHero(), true) : nullptr;
    // Stays zero when there is no level, tray or watched product, which gives the full goal as
    // progress.
    int oldest = 0;
    if (tray) {
        // Expiring takes products off the list being walked.
        const KX::KXVector<KX::SmartPtr<KX::Sprite>> products = tray->GetProducts();
        for (const KX::SmartPtr<KX::Sprite>& product : products) {
            if (!product || !IsWatched(product.Get())) continue;
            const int age = static_cast<int>(product->GetTable().Get(kAgeField).ToNumberOrZero()) + dtMs;
            oldest = std::max(oldest, age);
            // An age equal to the goal is still allowed: with a goal of 5000, 5000 stays and 5001
            // expires.
            if (age > m_Goal) {
                // The copied list still holds a smart pointer, so the sprite outlives its removal
                // for Expire and the age write below.
                tray->RemoveProduct(product.Get());
                Expire(product.Get());
            }
            product->GetTable()[kAgeField] = age;
        }
    }
    // With a goal of 8000 and ages of 3000 and 5000, 3000 is left.
    SetProgress(m_Goal - oldest);
}

void FreshProductsChallenge::Expire(KX::Sprite* product) {
    MazLevel* level = MazLevel::GetCurrent();
    if (!level) return;
    const KX::Pointf centre = product->GetGlobalCenter();
    // The floater is placed in the level's coordinates, so the global centre is converted first.
    const KX::Pointf at = level->GlobalToLocal(centre.x, centre.y);
    KX::SmartPtr<FloaterSequence> floater = level->CreateTextFloater(KX::utf8string(kExpiredText), at.x, at.y);
    if (!floater || floater->GetFloaters().IsEmpty()) return;
    if (KX::SmartPtr<BonusFloater> first = floater->GetFloaters()[0].Lock()) first->SetTextSize(kExpiredTextSize);
}

void FreshProductsChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<FreshProductsChallenge> binder(
        state, KX::DefineLuaClass<Challenge>(state, "FreshProductsChallenge", "Challenge"));
    (void)binder;
}
