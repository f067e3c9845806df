#pragma once
// MetagameMenu: the decoration book of the story room. It is a level object
// of the room level; every decoration it sells is another object of that
// level, listed page by page in ShopUpgrades["metagame_pageN"]. The book
// shows one page at a time: bought decorations in their bought look,
// decorations on sale under a button (disabled, with a locker, until the
// player's progress unlocks them), and the page's backgrounds. Decorations
// are paid in challenge tokens; each purchase is one name appended to the
// player's unlockedUpgrades under the page key, or under "metagame_general"
// for a decoration that counts on every page, and the players file is saved
// at once.
//
// The scene around it holds the page buttons "scrollRight" and "scrollLeft",
// "back" and the HUD group "hud_counter_group"; the level holds the node
// "ShowDiamonds". A missing one is logged and left out.

#include <cstdint>
#include <vector>

#include "engine/core/Factory.h"
#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"
#include "source/cm/objects/Object.h"

class MazDialog;
class ObjectButton;

namespace KX {
class Button;
class Label;
}  // namespace KX

class MetagameMenu : public Object {
public:
    static constexpr const char* kPageKeyPrefix = "metagame_page";
    static constexpr const char* kGeneralKey = "metagame_general";
    static constexpr const char* kBuyDialog = "metagameBuyDialog";
    static constexpr const char* kAfterBuyDialog = "metagameAfterBuyDialog";
    static constexpr const char* kCurrency = "challenge_token";
    // The trophy a purchase advances.
    static constexpr int kDecorationTrophy = 7;
    static constexpr int kLockerWidth = 75;
    static constexpr int kLockerHeight = 100;

    MetagameMenu();
    ~MetagameMenu() override;

    // Removes the page's buttons of an opened book; nothing else.
    void Reset() override;

    // Gives every page's decorations their look, hidden, then shows page 1.
    void Open();
    void SetPage(int page);
    // Reads the current page of the catalogue; whether it has an item.
    bool LoadPage();
    void BuildPage();
    void ClearPage();
    KX::utf8string GetPageKey() const;
    static bool IsBought(const KX::utf8string& pageKey, const KX::utf8string& name);
    static bool IsUnlocked(const KX::LuaVar& entry);
    void OnPreviousPage();
    void OnNextPage();

    // --- the buy dialog and the window of a bought decoration ---
    void OpenBuyDialog(Object* object);
    void OnBuyClick();
    void OnCancelClick();
    void OpenWindowAfterBuying(Object* object);

    int GetPageCount() const { return m_PageCount; }
    void SetPageCount(int count) { m_PageCount = count; }
    int GetPage() const { return m_Page; }
    bool IsOpen() const { return m_IsOpen; }
    int GetSelectedItem() const { return m_SelectedItem; }
    // The open window; null once it is gone, obsolete or closed.
    MazDialog* GetWindow() const;
    const KX::KXVector<KX::SmartPtr<ObjectButton>>& GetButtons() const { return m_Buttons; }
    const KX::KXVector<KX::SmartPtr<Object>>& GetItems() const { return m_Items; }
    const std::vector<bool>& GetBought() const { return m_Bought; }
    const KX::KXVector<KX::SmartPtr<Object>>& GetLockedItems() const { return m_LockedItems; }

    class MetagameMenuFactory;
    // "MetagameMenu" with base "Object" and the write-only property nrOfPages.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // One catalogue entry of the page; whether it became an item.
    void LoadEntry(const KX::utf8string& key, const KX::LuaVar& entry);
    void AddItem(Object* object, const KX::LuaVar& entry, bool bought);
    // The scene's page buttons, "back" and the HUD.
    void BindSceneNodes();
    void ShowTokens();
    int IndexOf(Object* object) const;
    // The player's purchase recorded under its key.
    void RecordPurchase(int item);
    // The window made in the active scene and placed at its centre.
    bool MakeWindow(const char* name);
    void ShowWindow();

    int32_t m_PageCount = 1;
    int32_t m_Page = 0;
    bool m_IsOpen = false;
    KX::KXVector<KX::SmartPtr<ObjectButton>> m_Buttons;
    KX::KXVector<KX::SmartPtr<Object>> m_Items;
    std::vector<bool> m_Bought;
    std::vector<bool> m_IsGlobal;
    KX::KXVector<int32_t> m_Prices;
    KX::KXVector<KX::utf8string> m_Descriptions;
    KX::KXVector<KX::SmartPtr<Object>> m_LockedItems;
    KX::KXVector<KX::SmartPtr<Object>> m_BoughtObjects;
    KX::KXVector<KX::SmartPtr<Object>> m_Backgrounds;
    // Held weakly: a window closed by its own means is no window.
    KX::WeakPtr<MazDialog> m_Window;
    int32_t m_SelectedItem = 0;
    KX::SmartPtr<KX::Label> m_DiamondsLabel;
    KX::SmartPtr<KX::GameNode> m_CounterGroup;
    KX::SmartPtr<KX::Button> m_NextButton;
    KX::SmartPtr<KX::Button> m_PreviousButton;
};

// Registered under "MetagameMenu": an object set up from the description.
class MetagameMenu::MetagameMenuFactory : public KX::FactoryFor<MetagameMenu> {};
