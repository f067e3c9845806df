#pragma once
// AbilitiesDialog: the map's abilities screen. One tab per cast member
// (Dolven, Quib, Quenby, Holbrin), each a panel of four ability bars (mov,
// con, prof, special) showing the level as 0 to 5 stars, the price of the
// next level and, when the player can afford it, an upgrade button. A
// purchase is paid with money, written into the player's ability table and
// saved at once.

#include <array>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "source/dialogs/MazDialog.h"

namespace KX {
class Button;
class Label;
class Sprite;
}  // namespace KX

class AbilitiesDialog : public MazDialog {
public:
    static constexpr int kMemberCount = 4;
    static constexpr int kAbilityCount = 4;
    static constexpr int kMaxLevel = 5;

    AbilitiesDialog();
    ~AbilitiesDialog() override;

    void Layout() override;
    void Setup(const KX::LuaVar& description) override;
    void OnShow() override;

    // Tab n (0 Dolven, 1 Quib, 2 Quenby, 3 Holbrin) opens; the open one
    // cannot be clicked.
    void OpenTab(int member);
    // Buys the next level of the member's ability; refused at the top level,
    // short of money, or for indexes outside 0..3.
    void OnUpgradeClick(KX::Sprite* bar, int member, int ability);
    void RefreshUpgradeButtons();

    int GetCurrentTab() const { return m_CurrentTab; }
    int GetLevel(int member, int ability) const;
    KX::Sprite* GetBar(int member, int ability) const;

    class AbilitiesDialogFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void ReadLevels(int money);
    void ShowMoney();
    KX::Button* UpgradeButton(int member, int ability) const;

    int m_CurrentTab = 0;
    KX::Label* m_GoldLabel = nullptr;
    KX::SmartPtr<KX::Button> m_CloseButton;
    std::array<KX::SmartPtr<KX::Sprite>, kMemberCount> m_Panels;
    std::array<std::array<KX::SmartPtr<KX::Sprite>, kAbilityCount>, kMemberCount> m_Bars;
    std::array<KX::SmartPtr<KX::Button>, kMemberCount> m_Tabs;
    std::array<std::array<int, kAbilityCount>, kMemberCount> m_Levels{};
};

// Registered under "AbilitiesDialog".
class AbilitiesDialog::AbilitiesDialogFactory : public KX::FactoryFor<AbilitiesDialog> {};
