#pragma once
// ProductUnlockedDialog: the announcement of a newly unlocked choice of a
// product group ("product_unlocked"): the choice's picture and name, one line
// with an icon per bonus the choice gives, a button that puts the choice to
// use at once and a close button. The pre-shift chooser makes one per new
// choice and gives it the group and the choice before showing it. The first
// announcement a player sees starts three tutorial hints, one after another.
// Created as the class "ProductUnlockedDialog" (base "MazDialog").
//
// Children: "dialogTitle", "productImage_Sprite", "bonusIcon_Sprite" (whose x
// the icons take), "productTitle", "bonusName_Label" (the line the bonus
// lines copy); "close" and "use_Button" when the layout has them. A missing
// required child is reported and its step skipped.

#include "engine/core/Factory.h"
#include "engine/core/utf8string.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
class Label;
}  // namespace KX

class ProductUnlockedDialog : public MazDialog {
public:
    static constexpr int kTitleMaxChars = 25;
    static constexpr const char* kUseSound = "map_unlock_days:sound";
    // The record the chooser reads as "announced and used".
    static constexpr int kUsedRecord = 7;

    ProductUnlockedDialog();
    ~ProductUnlockedDialog() override;

    void Setup(const KX::LuaVar& description) override;
    void OnShow() override;

    // The group (the `productGroup` of the level's stations) and the choice
    // (1, 2, 3 ...) to announce.
    void SetProduct(const KX::utf8string& group, int choice);
    const KX::utf8string& GetProductGroup() const { return m_ProductGroup; }
    int GetChoice() const { return m_Choice; }

    // The choice at the group's stations, the record 7, the dialog closed.
    void UseProduct();
    // The first-unlock hints, at the player's step: the first about this
    // dialog, each of the next when the one before closes.
    void ShowFirstUnlockHints();

    float scaleIfTitlesAreLong = 0.8f;
    float bonusIconsStartingY = -30.0f;
    float bonusIconsGap = 100.0f;

    class ProductUnlockedDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    template <class T>
    KX::SmartPtr<T> RequiredChild(const char* name);
    // The letter of the choice: "a" for 1.
    KX::utf8string Letter() const;
    // One line with its icon per bonus of the choice, centred on
    // bonusIconsStartingY.
    void AddBonusLines();

    KX::SmartPtr<KX::Label> m_TitleLabel;
    KX::SmartPtr<KX::Sprite> m_ProductImage;
    KX::SmartPtr<KX::Sprite> m_BonusIcon;
    KX::SmartPtr<KX::Label> m_ProductTitle;
    KX::SmartPtr<KX::Label> m_BonusName;
    KX::SmartPtr<KX::Button> m_CloseButton;
    KX::SmartPtr<KX::Button> m_UseButton;
    KX::utf8string m_ProductGroup;
    int m_Choice = -1;
};

// Registered under "ProductUnlockedDialog".
class ProductUnlockedDialog::ProductUnlockedDialogFactory : public KX::FactoryFor<ProductUnlockedDialog> {};
