#pragma once
// ShopItemDialog: one station upgrade of the shop ("shop_item"): its title,
// description, picture and price, and a buy button, or a check mark once
// the player owns it. The shop fills its table with the item's
// `upgradeGroup` and `price`. Buying spends the money, records the
// upgrade, sends "buy" to the active scene (the shop animates the purchase
// and closes the dialog) and saves the players file. Created as the class
// "ShopItemDialog" (base "MazDialog").
//
// A missing child is reported and its step skipped. A buy the player can
// no longer pay for, or of an upgrade already owned, does nothing.

#include "engine/core/Factory.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
class Label;
}  // namespace KX

class ShopItemDialog : public MazDialog {
public:
    static constexpr const char* kSparkleEmitter = "sparkle_table";
    static constexpr float kSparkleScale = 5.0f;
    static constexpr int kSparkleCycleMs = 1000;

    ShopItemDialog();
    ~ShopItemDialog() override;

    void Setup(const KX::LuaVar& description) override;
    void OnShow() override;
    void Buy();

    class ShopItemDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::utf8string UpgradeGroup() const;
    int Price() const;
    template <class T>
    KX::SmartPtr<T> RequiredChild(const char* name);

    KX::SmartPtr<KX::Label> m_PriceLabel;
    KX::SmartPtr<KX::Label> m_TitleLabel;
    KX::SmartPtr<KX::Label> m_DescLabel;
    KX::SmartPtr<KX::Sprite> m_ItemPicture;
    KX::SmartPtr<KX::Sprite> m_TagCheck;
    KX::SmartPtr<KX::Label> m_NotEnoughLabel;
    KX::WeakPtr<KX::Button> m_BuyButton;
};

// Registered under "ShopItemDialog".
class ShopItemDialog::ShopItemDialogFactory : public KX::FactoryFor<ShopItemDialog> {};
