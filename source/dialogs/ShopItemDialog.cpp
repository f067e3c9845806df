/*
 * Fills the dialog for one shop item from its own Lua table and the current player, and carries
 * out the purchase. Setup finds the children and binds the two buttons; OnShow needs
 * "upgradeGroup" and "price" in the table by then and picks one of three looks: owned, affordable
 * or too expensive. Buy reads the same table and checks the player again, so it does not rely on
 * what OnShow decided.
 */
#include "source/dialogs/ShopItemDialog.h"

#include "engine/core/LocalizedText.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/io/DataManager.h"
#include "engine/io/PlayerManager.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/feedback/Effects.h"
#include "source/game/profile/MazPlayer.h"

namespace {

// Groups the digits with the separator of the current language, taken from the text
// "DIGIT_GROUPING_SYMBOL".
KX::utf8string ItemNumber(int value) {
    return KX::FormatGroupedInteger(value, KX::GetText(KX::utf8string("DIGIT_GROUPING_SYMBOL")));
}

// Without a data manager the id itself is shown in place of the text.
KX::utf8string ItemText(const KX::utf8string& id) {
    KX::Application* application = KX::Application::GetMain();
    KX::DataManager* data = application ? application->GetDataManager().get() : nullptr;
    return data ? data->GetText(id) : id;
}

}  // namespace

ShopItemDialog::ShopItemDialog() { BindLuaClass("ShopItemDialog"); }

ShopItemDialog::~ShopItemDialog() {
    m_PriceLabel = nullptr;
    m_TitleLabel = nullptr;
    m_DescLabel = nullptr;
    m_ItemPicture = nullptr;
    m_TagCheck = nullptr;
    m_NotEnoughLabel = nullptr;
}

template <class T>
KX::SmartPtr<T> ShopItemDialog::RequiredChild(const char* name) {
    // A missing child is logged and comes back as an empty pointer, so each use of the members has
    // to test for it.
    T* child = FindChild<T>(KX::utf8string(name), true);
    if (!child) KX_LOG_ERROR("missing node %s in dialog %s", name, GetName().c_str());
    return KX::SmartPtr<T>(child);
}

void ShopItemDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    m_PriceLabel = RequiredChild<KX::Label>("price");
    m_TitleLabel = RequiredChild<KX::Label>("dialogTitle");
    m_DescLabel = RequiredChild<KX::Label>("desc");
    m_ItemPicture = RequiredChild<KX::Sprite>("item_bg");
    m_TagCheck = RequiredChild<KX::Sprite>("tag_check");
    m_NotEnoughLabel = RequiredChild<KX::Label>("notenough");
    // The button is held weakly, unlike the other children, so each use locks it first and must
    // expect nothing.
    m_BuyButton = KX::WeakPtr<KX::Button>(RequiredChild<KX::Button>("buy").Get());

    // Both click handlers hold the dialog weakly, so a click handled after it is gone does
    // nothing.
    const KX::WeakPtr<ShopItemDialog> self(this);
    if (auto* close = FindChild<KX::Button>(KX::utf8string("close"), true); close && close->GetTable().IsTable())
        close->GetClickHandler().BindFunction([self] {
            if (KX::SmartPtr<ShopItemDialog> dialog = self.Lock()) dialog->Close();
        });
    if (const KX::SmartPtr<KX::Button> buy = m_BuyButton.Lock(); buy && buy->GetTable().IsTable())
        buy->GetClickHandler().BindFunction([self] {
            if (KX::SmartPtr<ShopItemDialog> dialog = self.Lock()) dialog->Buy();
        });
}

KX::utf8string ShopItemDialog::UpgradeGroup() const { return GetTable().Get("upgradeGroup").AsString(); }

int ShopItemDialog::Price() const {
    // A fraction is cut off, so 99.9 counts as 99. A missing price, or one that is not a number,
    // counts as 0.
    const KX::LuaVar price = GetTable().Get("price");
    return price.IsNumber() ? KX::TruncateToInt(price.ToNumber()) : 0;
}

void ShopItemDialog::OnShow() {
    MazDialog::OnShow();
    StartShowAnimation();
    const KX::utf8string group = UpgradeGroup();
    if (m_TitleLabel) m_TitleLabel->SetText(ItemText(group + "_TITLE"));
    if (m_DescLabel) m_DescLabel->SetText(ItemText(group + "_DESCRIPTION"));
    MazPlayer* player = GetCurrentMazPlayer();
    if (m_ItemPicture) {
        const int episode = player ? player->GetShopEpisode() : 0;
        // For the group "LAMP" and episode 2 the resource is "LAMP_preview:room2_shop". Without a
        // player the episode is 0.
        m_ItemPicture->SetImage(KX::GetImageResource(group + "_preview:room" + ItemNumber(episode) + "_shop"));
    }
    // Without a player the item counts as not owned, and further down as not affordable.
    const bool owned = player && player->HasUpgrade(group);
    if (m_TagCheck) m_TagCheck->SetVisible(owned);
    if (m_PriceLabel) m_PriceLabel->SetVisible(!owned);
    const KX::SmartPtr<KX::Button> buy = m_BuyButton.Lock();

    if (owned) {
        // The description moves halfway towards the place of the buy button, which is not offered
        // here: from 100, with the button at 300, it goes to 200.
        if (m_DescLabel && buy) m_DescLabel->SetY((m_DescLabel->GetY() + buy->GetY()) / 2.0f);
        if (buy) buy->SetObsolete(true);
        if (m_NotEnoughLabel) m_NotEnoughLabel->SetObsolete(true);
        // Leaving here keeps the price text and the sparkle for items still to be bought.
        return;
    }
    const int price = Price();
    // Having exactly the price is enough: 500 buys an item that costs 500.
    const bool affordable = player && player->GetMoney() >= price;
    if (buy) buy->SetEnabled(affordable);
    if (m_PriceLabel) m_PriceLabel->SetText(ItemNumber(price));
    // The button and the "notenough" label exclude each other: one of them is made obsolete in
    // either case.
    if (!affordable) {
        if (buy) buy->SetObsolete(true);
        if (m_NotEnoughLabel) m_NotEnoughLabel->SetText(ItemText(KX::utf8string("SHOP_NOT_ENOUGH_MONEY")));
    } else if (m_NotEnoughLabel) {
        m_NotEnoughLabel->SetObsolete(true);
    }
    if (m_ItemPicture) {
        // Reached for any item not yet owned, whether or not the player can pay for it. The
        // particles are tied to the picture, so they are skipped when it is missing.
        auto sparkle = std::make_shared<KX::ModifierParticles>(
            Effects::EffectsLibrary(), KX::utf8string(kSparkleEmitter), 0.0f, 0.0f, kSparkleCycleMs, -1, kSparkleScale);
        sparkle->SetClient(m_ItemPicture.Get());
        Effects::NewAnimationGroup(KX::utf8string())->Also(sparkle);
    }
}

void ShopItemDialog::Buy() {
    MazPlayer* player = GetCurrentMazPlayer();
    const KX::utf8string group = UpgradeGroup();
    // A second click while the dialog is still open finds the upgrade owned and stops here, so the
    // price is not taken twice.
    if (!player || player->HasUpgrade(group)) return;
    const int price = Price();
    // The balance may have changed since the dialog opened.
    if (player->GetMoney() < price) {
        KX_LOG_WARNING("The upgrade %s costs %d and the player has %d; it is not bought", group.c_str(), price,
                       player->GetMoney());
        return;
    }
    // The order matters: the money and the upgrade are settled before the scene hears of the
    // purchase, so its "buy" handling sees the new state. The save comes last and so takes in both
    // changes. Without an active scene the purchase still counts and is saved.
    player->SpendCurrency(KX::utf8string(), price);
    player->AddUpgrade(group);
    if (KX::Scene* scene = KX::Application::GetMainActiveScene()) scene->HandleCommand(KX::utf8string("buy"), this);
    KX::Application* application = KX::Application::GetMain();
    if (KX::PlayerManager* players = application ? application->GetPlayerManager().get() : nullptr)
        players->SavePlayers(false);
}

void ShopItemDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazDialog>(state, "ShopItemDialog", "MazDialog");
}
