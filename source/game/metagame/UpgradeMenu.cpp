/*
 * Turns the level's catalogue group and the player's purchase record into the looks of bought
 * objects and the list of what is on sale. Open runs LoadItems, which compares each entry's
 * purchases with its depth and appends unfinished ones through PutOnSale to parallel vectors,
 * where one index means one item. LinkUpgradeChains follows, because it searches the finished
 * list. ShowItems then builds the buttons from these vectors, and a purchase later rewrites price
 * and texts at the same index. Objects, buttons and the gold label are held weakly, so they are
 * resolved at each use and may be null.
 */
#include "source/game/metagame/UpgradeMenu.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/ObjectButton.h"
#include "source/game/metagame/UpgradeBuyDialog.h"
#include "source/game/metagame/UpgradeCatalogue.h"
#include "source/game/profile/MazPlayer.h"

namespace {

const KX::utf8string kUpgradeSuffix("_upgrade");

Object* LevelObject(const KX::utf8string& name) {
    const Level* level = GetCurrentLevel();
    return level && !name.IsEmpty() ? level->GetObject(name) : nullptr;
}

// Hidden while on sale unbought only for exactly the boolean true.
bool IsExactlyTrue(const KX::LuaVar& value) { return value.IsBoolean() && value.ToBoolean(); }

// The strong reference from Lock ends on return, so the plain pointer keeps nothing alive: use it
// at once and do not store it.
template <class T>
T* Live(const KX::WeakPtr<T>& pointer) {
    return pointer.Lock().Get();
}

}  // namespace

UpgradeMenu::UpgradeMenu() { BindLuaClass("UpgradeMenu"); }

UpgradeMenu::~UpgradeMenu() = default;

// Walks the group's list and counts the elements whose string form equals the name. Repeated names
// are meant: a list of "lamp", "desk", "lamp" gives 2 for "lamp". No player, no record or no group
// gives 0.
int UpgradeMenu::CountUpgrades(const KX::utf8string& objectName, const KX::utf8string& group) {
    const Player* player = GetCurrentGamePlayer();
    const KX::LuaVar upgrades = player ? player->GetUnlockedUpgrades() : KX::LuaVar();
    const KX::LuaVar list = upgrades.IsTable() ? upgrades.Get(group) : KX::LuaVar();
    if (!list.IsTable()) return 0;
    int count = 0;
    for (KX::LuaTableIterator it(list), end; it != end; it.Next()) count += it.Value().AsString() == objectName ? 1 : 0;
    return count;
}

bool UpgradeMenu::IsUpgradeBought(const KX::utf8string& objectName, const KX::utf8string& group) {
    return CountUpgrades(objectName, group) > 0;
}

// Appends one suffix per purchase to the current base animation, so the count must cover only
// purchases the base does not show yet. With base "lamp", section "room1" and 2 purchases the
// image is "lamp_upgrade_upgrade:room1" and the shadow "lamp_upgrade_upgrade_shadow:room1".
void UpgradeMenu::ApplyUpgradedLook(Object* object, int purchases) {
    if (!object || purchases <= 0) return;
    KX::utf8string name = object->GetBaseAnimation();
    for (int i = 0; i < purchases; ++i) name += kUpgradeSuffix;
    const KX::utf8string& section = object->GetDefaultSection();
    object->SetBaseAnimation(name);
    // The default animation carries its own copy of the name and has to change along with the
    // base.
    object->GetDefaultAnimation().animation = name;
    object->SetImage(KX::GetImageResource(name + ":" + section));
    object->SetShadowResource(name + "_shadow:" + section);
}

Object* UpgradeMenu::GetItem(int index) const {
    return index >= 0 && index < GetItemCount() ? Live(m_Items[index]) : nullptr;
}

ObjectButton* UpgradeMenu::GetButton(int index) const {
    if (index < 0 || index >= GetButtonCount()) return nullptr;
    ObjectButton* button = Live(m_Buttons[index]);
    // A button marked obsolete can still be reached through the weak pointer, so that mark is
    // checked as well.
    return button && !button->IsObsolete() ? button : nullptr;
}

int32_t UpgradeMenu::GetPrice(int index) const { return index >= 0 && index < GetItemCount() ? m_Prices[index] : 0; }

const KX::utf8string& UpgradeMenu::GetTitle(int index) const {
    // The result is a reference, so the empty title needs an object that outlives the call.
    static const KX::utf8string kNone;
    return index >= 0 && index < GetItemCount() ? m_Titles[index] : kNone;
}

// The parallel vectors are emptied together, since clearing only some would break the shared
// index. The buttons and the stored next upgrades are not touched here.
void UpgradeMenu::ClearItems() {
    m_Items.clear();
    m_UpgradeObjects.clear();
    m_UpgradedFrom.clear();
    m_Prices.clear();
    m_Titles.clear();
    m_Descriptions.clear();
    m_TagPositions.clear();
    m_TagMirrored.clear();
}

bool UpgradeMenu::LoadItems(bool forShop) {
    using namespace UpgradeCatalogue;
    const KX::utf8string group = CurrentGroup();
    ClearItems();
    const KX::LuaVar entries = Entries(group);
    // A group that is not set ends quietly, as a level may have nothing to sell; a value of
    // another type is logged below.
    if (!IsTrue(entries)) return false;
    if (!entries.IsTable()) {
        KX_LOG_WARNING("ShopUpgrades[\"%s\"] is no table of entries; nothing is on sale", group.c_str());
        return false;
    }
    ForEachEntry(entries, [&](const KX::LuaVar& entry) {
        if (!entry.IsTable()) return;
        const KX::utf8string name = ObjectName(entry);
        const int bought = CountUpgrades(name, group);
        const int depth = Depth(entry);
        if (bought >= depth) {
            // Fully upgraded; more purchases than the depth (content that
            // lowered it) still mean the upgrade was paid for.
            if (Object* object = LevelObject(name)) {
                // Passing the depth caps the suffixes: 3 recorded purchases at a depth of 2 still
                // show "_upgrade" twice.
                ApplyUpgradedLook(object, depth);
                object->SetUpgradeMark(true);
                object->SetVisible(true);
            }
            return;
        }
        // Objects that are not fully upgraded matter only to the shop; without it the entry ends
        // here, so no item is listed.
        if (!forShop) return;
        Object* object = LevelObject(name);
        if (!object) {
            KX_LOG_WARNING("The upgrade shop's entry \"%s\" names no object of the level; it is skipped", name.c_str());
            return;
        }
        // Has to come before the lookup below, and Buy reads the same record after a first
        // purchase.
        StoreNextUpgrade(object, entry);
        // A partly upgraded object shows the look it has reached and is offered at its next price.
        // Without a stored next upgrade it falls through to the entry's own price and texts.
        if (bought > 0) {
            ApplyUpgradedLook(object, bought);
            const auto next = m_NextUpgrades.find(object->GetName());
            if (next != m_NextUpgrades.end()) {
                PutOnSale(object, entry, next->second.price, next->second.title, next->second.description);
                return;
            }
        }
        PutOnSale(object, entry, UpgradeCatalogue::WholeNumber(entry.Get("price")), Text(entry.Get("title")),
                  Text(entry.Get("description")));
        if (bought == 0 && IsExactlyTrue(entry.Get("invisible"))) object->SetVisible(false);
    });
    // Runs after the whole walk because an entry may name an upgrade object that is listed after
    // it.
    LinkUpgradeChains(entries);
    return !m_Items.empty();
}

// Keeps the `upgrade2` values under the object's name, with the texts already looked up. There is
// one record per object, so at a depth of 3 the second and the third purchase both use it. A
// record that exists is kept.
void UpgradeMenu::StoreNextUpgrade(Object* object, const KX::LuaVar& entry) {
    const KX::LuaVar next = entry.Get("upgrade2");
    if (!next.IsTable() || m_NextUpgrades.count(object->GetName()) != 0) return;
    using namespace UpgradeCatalogue;
    m_NextUpgrades[object->GetName()] = NextUpgradeInfo{Text(next.Get("title")), Text(next.Get("description")),
                                                        UpgradeCatalogue::WholeNumber(next.Get("price"))};
}

// Each vector gets exactly one element per call, even when a value is missing; skipping one would
// shift every later item's data.
void UpgradeMenu::PutOnSale(Object* object, const KX::LuaVar& entry, int32_t price, const KX::utf8string& title,
                            const KX::utf8string& description) {
    using namespace UpgradeCatalogue;
    m_Items.emplace_back(object);
    m_Prices.push_back(price);
    m_Titles.push_back(title);
    m_Descriptions.push_back(description);
    m_TagPositions.emplace_back(static_cast<float>(entry.Get("tagx").AsNumber()),
                                static_cast<float>(entry.Get("tagy").AsNumber()));
    m_TagMirrored.push_back(IsTrue(entry.Get("mirror")));
    const KX::LuaVar upgrade = entry.Get("upgrade");
    m_UpgradeObjects.emplace_back(IsTrue(upgrade) ? LevelObject(upgrade.AsString()) : nullptr);
    // A placeholder that LinkUpgradeChains fills in when another entry leads to this object.
    m_UpgradedFrom.emplace_back(nullptr);
}

// When the entry of A names B as its `upgrade`, A is stored at B's index, so that buying B can
// hide A. The catalogue is walked rather than the item list, so the link also forms when A is
// fully upgraded and no longer on sale.
void UpgradeMenu::LinkUpgradeChains(const KX::LuaVar& entries) {
    UpgradeCatalogue::ForEachEntry(entries, [&](const KX::LuaVar& entry) {
        if (!entry.IsTable()) return;
        const KX::LuaVar upgrade = entry.Get("upgrade");
        const KX::utf8string name = UpgradeCatalogue::ObjectName(entry);
        if (!IsTrue(upgrade) || name.IsEmpty()) return;
        Object* from = LevelObject(name);
        Object* to = LevelObject(upgrade.AsString());
        if (!from || !to) return;
        for (size_t i = 0; i < m_Items.size(); ++i) {
            if (Live(m_Items[i]) != to) continue;
            m_UpgradedFrom[i] = from;
            // Leaves only this entry's visit; the walk goes on with the next entry.
            return;
        }
    });
}

bool UpgradeMenu::Open(bool forShop) {
    // Runs without a shop too, because it also gives fully upgraded objects their looks.
    const bool ok = LoadItems(forShop);
    if (!ok || !forShop) {
        m_IsOpen = false;
        return false;
    }
    m_IsOpen = true;
    Level* level = GetCurrentLevel();
    m_GoldLabel = level ? level->FindChild<KX::Label>(KX::utf8string("gold_label"), true) : nullptr;
    ShowMoney();
    ShowItems();
    return true;
}

void UpgradeMenu::ShowMoney() {
    KX::Label* label = Live(m_GoldLabel);
    const MazPlayer* player = GetCurrentMazPlayer();
    if (label && player) label->SetText(KX::IntToString(player->GetMoney()));
}

// Marks the buttons obsolete and forgets them. The item vectors stay filled until the next
// LoadItems.
void UpgradeMenu::Reset() {
    if (!m_IsOpen) return;
    for (const KX::WeakPtr<ObjectButton>& weak : m_Buttons) {
        ObjectButton* button = Live(weak);
        if (button && !button->IsObsolete()) button->SetObsolete(true);
    }
    m_Buttons.clear();
}

void UpgradeMenu::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<UpgradeMenu> binder(state, KX::DefineLuaClass<Object>(state, "UpgradeMenu", "Object"));
    binder.Property("levelName", &UpgradeMenu::GetLevelName, &UpgradeMenu::SetLevelName);
}
