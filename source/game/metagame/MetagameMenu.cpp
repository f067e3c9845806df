/*
 * Drives a paged catalogue of room decorations, read from the Lua table ShopUpgrades and shown as
 * buttons over objects of the level. A page passes through LoadPage, which fills the lists and
 * sets the objects' look, BuildPage, which makes one button per item, and ClearPage, which hides
 * the objects and drops the buttons. Items, prices, descriptions, bought flags and buttons share
 * one index. Open comes first: it visits each page once and ends on page 1. Click handlers hold
 * the book weakly, so a click after its end does nothing.
 */
#include "source/game/metagame/MetagameMenu.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/DataManager.h"
#include "engine/io/ResourceManager.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/Sound.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/ObjectButton.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/dialogs/MazDialog.h"
#include "source/game/metagame/MetagameMenuSupport.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"

using namespace MetagameMenuSupport;

MetagameMenu::MetagameMenu() { BindLuaClass("MetagameMenu"); }

MetagameMenu::~MetagameMenu() = default;

// With the buttons gone but the items kept, OnBuyClick finds its index beyond m_Buttons and
// returns before it spends anything.
void MetagameMenu::Reset() {
    if (!m_IsOpen) return;
    for (const KX::SmartPtr<ObjectButton>& button : m_Buttons)
        if (button && !button->IsObsolete()) button->SetObsolete(true);
    m_Buttons.Clear();
}

// Page 3 gives "metagame_page3", which is both the key in ShopUpgrades and the key of the player's
// purchases, so a changed prefix would lose the purchases already recorded.
KX::utf8string MetagameMenu::GetPageKey() const {
    return KX::utf8string((std::string(kPageKeyPrefix) + std::to_string(m_Page)).c_str());
}

void MetagameMenu::Open() {
    m_IsOpen = true;
    KX::Scene* scene = ActiveScene();
    m_CounterGroup = KX::SmartPtr<KX::GameNode>(FindRequired<KX::GameNode>(scene, "hud_counter_group"));
    if (m_CounterGroup) m_CounterGroup->SetLocation(UnitSize().x * 0.5f, 50.0f);
    KX::GameNode* diamond = FindRequired<KX::GameNode>(m_CounterGroup.Get(), "hud_diamond");
    m_DiamondsLabel = KX::SmartPtr<KX::Label>(FindRequired<KX::Label>(diamond, "hud_diamonds_label"));
    Level* level = GetCurrentLevel();
    if (level) {
        level->SetSelfInputActive(true);
        level->SetChildrenInputActive(true);
        if (auto* mazLevel = dynamic_cast<MazLevel*>(level)) mazLevel->SetInputAlwaysEnabled(true);
    }
    // LoadPage shows bought decorations and backgrounds, so ClearPage has to follow at once to
    // hide them before the next page is read.
    for (int page = 1; page <= m_PageCount; ++page) {
        m_Page = page;
        LoadPage();
        ClearPage();
    }
    BindSceneNodes();
    ShowTokens();
    if (KX::GameNode* show = FindRequired<KX::GameNode>(level, "ShowDiamonds")) {
        if (auto* sprite = dynamic_cast<KX::Sprite*>(show)) sprite->SetSize(1.0f, 1.0f);
        // m_CounterGroup keeps the group alive while it has no parent between Detach and AddChild.
        // Its location then counts from the ShowDiamonds node, so the one set above is replaced by
        // (0, 0).
        if (m_CounterGroup) {
            KX::GameNode::Detach(m_CounterGroup.Get());
            show->AddChild(m_CounterGroup.Get());
            m_CounterGroup->SetLocation(0.0f, 0.0f);
        }
    }
    SetPage(1);
}

void MetagameMenu::BindSceneNodes() {
    KX::Scene* scene = ActiveScene();
    KX::WeakPtr<MetagameMenu> self(this);
    m_NextButton = KX::SmartPtr<KX::Button>(FindRequired<KX::Button>(scene, "scrollRight"));
    if (m_NextButton)
        m_NextButton->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<MetagameMenu> book = self.Lock()) book->OnNextPage();
        });
    m_CounterGroup = KX::SmartPtr<KX::GameNode>(FindRequired<KX::GameNode>(scene, "hud_counter_group"));
    m_PreviousButton = KX::SmartPtr<KX::Button>(FindRequired<KX::Button>(scene, "scrollLeft"));
    if (m_PreviousButton)
        m_PreviousButton->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<MetagameMenu> book = self.Lock()) book->OnPreviousPage();
        });
    if (auto* back = FindRequired<KX::Button>(scene, "back"))
        back->GetClickHandler().BindFunction([]() {
            if (KX::SceneManager* scenes = Scenes()) scenes->GotoScene(KX::utf8string("map"), 0, 0);
        });
}

void MetagameMenu::ShowTokens() {
    MazPlayer* player = GetCurrentMazPlayer();
    if (m_DiamondsLabel && player)
        m_DiamondsLabel->SetText(
            KX::utf8string(std::to_string(player->GetCurrency(KX::utf8string(kCurrency))).c_str()));
}

// Expects a number from 1 to m_PageCount, which the page buttons keep to: with 3 pages, page 1
// enables only the next button, page 2 both and page 3 only the previous one. The old page is
// emptied first because loading appends to the lists.
void MetagameMenu::SetPage(int page) {
    if (m_Page > 0) ClearPage();
    m_Page = page;
    LoadPage();
    BuildPage();
    const auto enable = [](KX::Button* button, bool on) {
        if (!button) return;
        button->SetEnabled(on);
        if (KX::GameNode* parent = button->GetParent()) parent->SetVisible(on);
    };
    enable(m_NextButton.Get(), page < m_PageCount);
    enable(m_PreviousButton.Get(), page > 1);
}

void MetagameMenu::OnPreviousPage() {
    SetPage(m_Page - 1);
    PlaySound("meta_turn_page");
}

void MetagameMenu::OnNextPage() {
    SetPage(m_Page + 1);
    PlaySound("meta_turn_page");
}

// Bought flags and locked items are cleared here and not in ClearPage, so both go on describing
// the last page until the next load.
bool MetagameMenu::LoadPage() {
    m_Bought.clear();
    m_LockedItems.Clear();
    const KX::utf8string key = GetPageKey();
    const KX::LuaVar page = GlobalTable("ShopUpgrades").Get(key);
    // A nil or false entry counts as an empty page and is not logged; another value that is no
    // table, such as true or a string, is.
    if (!page.IsTable()) {
        if (!page.IsNil() && !(page.IsBoolean() && !page.ToBoolean()))
            KX_LOG_ERROR("ShopUpgrades.%s is no table: the page is empty", key.c_str());
        return false;
    }
    for (KX::LuaTableIterator it(page), end; it != end; it.Next()) LoadEntry(key, it.Value());
    return m_Items.Count() > 0;
}

// Sorts an entry into one of three kinds: a background is only shown, a bought decoration keeps
// its look and is shown, and one on sale gets its focus look and stays hidden behind its button.
void MetagameMenu::LoadEntry(const KX::utf8string& key, const KX::LuaVar& entry) {
    if (!entry.IsTable()) return;
    const KX::LuaVar objectName = entry.Get("object");
    if (objectName.IsNil() || (objectName.IsBoolean() && !objectName.ToBoolean())) return;
    const KX::utf8string name = objectName.AsString();
    Level* level = GetCurrentLevel();
    Object* object = level ? level->GetObject(name) : nullptr;
    if (IsTrue(entry.Get("isBackground"))) {
        if (!object) return;
        object->SetClickable(false);
        object->SetVisible(true);
        m_Backgrounds.PushBack(KX::SmartPtr<Object>(object));
        return;
    }
    // BuildPage gives the button its own highlight image, so the level's separate highlight object
    // has to go.
    if (Object* highlight = level ? level->GetObject(name + "_highlight") : nullptr) highlight->SetObsolete(true);
    if (!object) {
        KX_LOG_ERROR("%s: the decoration %s is no object of the room level; it is left out", key.c_str(), name.c_str());
        return;
    }
    // The look is left alone here: it is the level's own one, or the one OnBuyClick put back after
    // the purchase.
    if (IsBought(key, name)) {
        AddItem(object, entry, true);
        m_BoughtObjects.PushBack(KX::SmartPtr<Object>(object));
        object->SetClickable(false);
        object->SetDoHighlight(false);
        object->SetInputActive(false);
        object->SetVisible(true);
        return;
    }
    AddItem(object, entry, false);
    // A decoration "sofa" with the default section "room" gets "sofa_focus:room". Base animation,
    // present image and default animation are all set so that they agree.
    const KX::utf8string look = name + "_focus:" + object->GetDefaultSection();
    object->SetBaseAnimation(look);
    object->SetImage(KX::GetImageResource(look));
    object->GetDefaultAnimation().animation = look;
    if (!IsUnlocked(entry)) m_LockedItems.PushBack(KX::SmartPtr<Object>(object));
    object->SetClickable(true);
    object->SetVisible(false);
}

// One push to each of the five lists keeps index i on the same decoration in all of them.
void MetagameMenu::AddItem(Object* object, const KX::LuaVar& entry, bool bought) {
    m_IsGlobal.push_back(IsTrue(entry.Get("isGlobal")));
    m_Bought.push_back(bought);
    m_Items.PushBack(KX::SmartPtr<Object>(object));
    m_Prices.PushBack(WholeNumber(entry.Get("price")));
    const KX::utf8string description = entry.Get("description").AsString();
    m_Descriptions.PushBack(description.IsEmpty() ? description : Text(description));
}

void MetagameMenu::BuildPage() {
    Player* player = GetCurrentGamePlayer();
    KX::WeakPtr<MetagameMenu> self(this);
    // m_Buttons gets its entries in the order of m_Items, since OnBuyClick uses one index for
    // both.
    for (int i = 0; i < m_Items.Count(); ++i) {
        Object* object = m_Items[i].Get();
        KX::SmartPtr<ObjectButton> button(new ObjectButton(object));
        KX::WeakPtr<Object> item(object);
        // Copied into the handler, so a later change of m_Bought doesn't reach it; OnBuyClick
        // binds a new handler for that reason.
        const bool bought = m_Bought[i];
        button->GetClickHandler().BindFunction([self, item, bought]() {
            KX::SmartPtr<MetagameMenu> book = self.Lock();
            KX::SmartPtr<Object> target = item.Lock();
            if (!book || !target) return;
            if (bought)
                book->OpenWindowAfterBuying(target.Get());
            else
                book->OpenBuyDialog(target.Get());
        });
        const float centreX = button->GetWidth() * 0.5f;
        const float centreY = button->GetHeight() * 0.5f;
        const KX::utf8string& name = object->GetName();
        if (Contains(m_LockedItems, object)) {
            button->SetEnabled(false);
            button->SetHighlightOverAlpha(0.0f);
            Player::CreateLockerSprite(button.Get(), kLockerWidth, kLockerHeight, centreX, centreY);
        } else {
            // Progress allows this decoration but the player has no unlock noted for it yet, so a
            // locker is made and handed to the unlock animation.
            if (player && !player->IsObjectUnlocked(name)) {
                KX::SmartPtr<SpriteExt> locker =
                    Player::CreateLockerSprite(button.Get(), kLockerWidth, kLockerHeight, centreX, centreY);
                player->AnimateMetaUnlock(locker.Get(), name);
            }
            button->SetHighlightOverAlpha(1.0f);
            button->SetEnabled(true);
        }
        const KX::utf8string section = object->GetDefaultSection();
        button->SetImage(KX::GetImageResource(name + "_focus:" + section));
        button->SetHighlightImage(name + "_highlight:" + section);
        m_Buttons.PushBack(button);
        // Has to come after the image and SetEnabled(true) above, because it replaces the one and
        // undoes the other.
        if (bought) ShowAsBought(*button, name);
        if (KX::GameNode* parent = object->GetParent()) parent->AddChild(button.Get());
    }
}

// The objects belong to the level and are only hidden, while the buttons were made for this page
// and are marked obsolete. Bought decorations are in m_Items too, so hiding them twice changes
// nothing.
void MetagameMenu::ClearPage() {
    for (const KX::SmartPtr<Object>& object : m_Items) object->SetVisible(false);
    for (const KX::SmartPtr<Object>& object : m_BoughtObjects) object->SetVisible(false);
    for (const KX::SmartPtr<ObjectButton>& button : m_Buttons)
        if (button && !button->IsObsolete()) button->SetObsolete(true);
    for (const KX::SmartPtr<Object>& object : m_Backgrounds) object->SetVisible(false);
    m_BoughtObjects.Clear();
    m_Items.Clear();
    m_Buttons.Clear();
    m_Prices.Clear();
    m_Descriptions.Clear();
    m_Backgrounds.Clear();
    m_IsGlobal.clear();
}

bool MetagameMenu::IsBought(const KX::utf8string& pageKey, const KX::utf8string& name) {
    Player* player = GetCurrentGamePlayer();
    const KX::LuaVar upgrades = player ? player->GetUnlockedUpgrades() : KX::LuaVar();
    if (!upgrades.IsTable()) return false;
    // A decoration sold as global is recorded under the general key, so both lists have to be
    // searched.
    return ListHolds(upgrades.Get(pageKey), name) || ListHolds(upgrades.Get(kGeneralKey), name);
}

// The shift must lie beyond the minimum, not on it: with minEpisode 2 and minShift 3, episode 2
// shift 3 is still locked, shift 4 is unlocked, and so is all of episode 3. A missing minimum
// reads as 0.
bool MetagameMenu::IsUnlocked(const KX::LuaVar& entry) {
    Player* player = GetCurrentGamePlayer();
    if (!player) return false;
    const int minEpisode = WholeNumber(entry.Get("minEpisode"));
    const int minShift = WholeNumber(entry.Get("minShift"));
    const int episode = player->GetUnlockedEpisode();
    return episode > minEpisode || (episode == minEpisode && player->GetUnlockedShift() > minShift);
}

int MetagameMenu::IndexOf(Object* object) const {
    for (int i = 0; i < m_Items.Count(); ++i)
        if (m_Items[i].Get() == object) return i;
    return 0;
}

// nrOfPages has to be set before Open, which walks the pages up to that count; without it the book
// has one page.
void MetagameMenu::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<MetagameMenu> bind(state, KX::DefineLuaClass<Object>(state, "MetagameMenu", "Object"));
    bind.Setter("nrOfPages", [](MetagameMenu* book, int32_t count) { book->m_PageCount = count; });
}
