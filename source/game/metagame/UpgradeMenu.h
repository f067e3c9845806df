#pragma once
// UpgradeMenu: the station upgrade shop a level offers before a shift. The
// level holds it as the object "UpgradeMenu". Its catalogue is the group of
// the Lua table `ShopUpgrades` named by the level's layout id; what the
// player bought is the profile's `unlockedUpgrades` list under the same
// name, one object name per purchase. An object bought n times shows its
// base look followed by n times "_upgrade".
//
// Open(true) puts the objects not yet fully upgraded on sale and lays them
// out as buttons over the level with price tags; a click opens the confirm
// dialog "buyDialog", whose "buy" takes the money and records the purchase
// in the profile in memory (written at the game's next save). Open(false)
// only gives fully upgraded objects their look, for shifts without a shop.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "source/cm/objects/Object.h"

namespace KX {
class Label;
}
class ObjectButton;
class UpgradeBuyDialog;

class UpgradeMenu : public Object {
public:
    // The values of an object's purchases after the first.
    struct NextUpgradeInfo {
        KX::utf8string title;
        KX::utf8string description;
        int32_t price = 0;
    };

    UpgradeMenu();
    ~UpgradeMenu() override;

    // Takes the buttons of an opened shop out of the level; the open flag,
    // the menu's own node state and an open dialog stay.
    void Reset() override;

    // Loads the catalogue; with forShop and something on sale lays the shop
    // out and answers true.
    bool Open(bool forShop);
    // Reads the catalogue, gives bought objects their looks and fills the
    // item lists; whether anything is on sale.
    bool LoadItems(bool forShop);
    // Purchases of the object recorded under the group in the current
    // player's profile.
    static int CountUpgrades(const KX::utf8string& objectName, const KX::utf8string& group);
    static bool IsUpgradeBought(const KX::utf8string& objectName, const KX::utf8string& group);
    // The object's look for that many purchases, on top of its current base.
    static void ApplyUpgradedLook(Object* object, int purchases);

    // --- the shop on the level ---
    void ShowItems();
    void OnItemClick(Object* object);
    void OnBuyClick();
    void OnCancelClick();
    void UpdatePriceTags();

    // --- accessors ---
    bool IsOpen() const { return m_IsOpen; }
    const KX::utf8string& GetLevelName() const { return m_LevelName; }
    void SetLevelName(const KX::utf8string& name) { m_LevelName = name; }
    int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    Object* GetItem(int index) const;
    // The item's button while it is in the level; null otherwise.
    ObjectButton* GetButton(int index) const;
    int GetButtonCount() const { return static_cast<int>(m_Buttons.size()); }
    int32_t GetPrice(int index) const;
    const KX::utf8string& GetTitle(int index) const;
    // The confirm dialog while it is open: one that is gone, leaving its
    // scene or closed counts as none.
    UpgradeBuyDialog* GetBuyDialog() const;
    int32_t GetSelectedItem() const { return m_SelectedItem; }

    class UpgradeMenuFactory;
    // "UpgradeMenu" with base "Object" and the property `levelName`.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Appends one item, with the catalogue entry's tag, mirror and chain.
    void PutOnSale(Object* object, const KX::LuaVar& entry, int32_t price, const KX::utf8string& title,
                   const KX::utf8string& description);
    void StoreNextUpgrade(Object* object, const KX::LuaVar& entry);
    void LinkUpgradeChains(const KX::LuaVar& entries);
    void ClearItems();
    void ShowMoney();
    void FillDialog(UpgradeBuyDialog& dialog, Object& object);
    // The purchase itself once the guards passed.
    void Buy(Object& object, int32_t price);

    KX::utf8string m_LevelName;
    bool m_IsOpen = false;
    std::vector<KX::WeakPtr<ObjectButton>> m_Buttons;
    std::vector<KX::WeakPtr<Object>> m_Items;
    std::vector<KX::WeakPtr<Object>> m_UpgradeObjects;
    std::vector<KX::WeakPtr<Object>> m_UpgradedFrom;
    std::vector<int32_t> m_Prices;
    std::vector<KX::utf8string> m_Titles;
    std::vector<KX::utf8string> m_Descriptions;
    std::vector<KX::Pointf> m_TagPositions;
    std::vector<bool> m_TagMirrored;
    std::map<KX::utf8string, NextUpgradeInfo> m_NextUpgrades;
    // Held weakly: the dialog may also leave by its own close button.
    KX::WeakPtr<UpgradeBuyDialog> m_BuyDialog;
    int32_t m_SelectedItem = 0;
    KX::WeakPtr<KX::Label> m_GoldLabel;
};

class UpgradeMenu::UpgradeMenuFactory : public KX::FactoryFor<UpgradeMenu> {};
