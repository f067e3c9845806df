/*
 * Shows the current player's ability levels as stars and prices, sells upgrades and switches
 * between the members' tabs. Setup finds the widgets, then ReadLevels copies the stored levels
 * from the player's profile into m_Levels, which the rest of the dialog works from. A purchase
 * changes that copy first, redraws the bar and the buttons, then writes the new level back to the
 * profile and saves. Widgets the layout lacks stay null and are skipped, so the remaining parts
 * keep working.
 */
#include "source/dialogs/AbilitiesDialog.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/WidgetServices.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/MazPlayer.h"

namespace {

// In tab order.
constexpr const char* kMembers[AbilitiesDialog::kMemberCount] = {"dolven", "quib", "quenby", "holbrin"};
// Same order as kMembers, since one member index reads both arrays.
constexpr const char* kProfileKeys[AbilitiesDialog::kMemberCount] = {"_dolvenAbilities", "_quibAbilities",
                                                                     "_quenbyAbilities", "_holbrinAbilities"};
constexpr const char* kAbilities[AbilitiesDialog::kAbilityCount] = {"mov", "con", "prof", "special"};
// The entry of the member's profile table that holds each ability.
constexpr int kProfileEntries[AbilitiesDialog::kAbilityCount] = {1, 3, 4, 5};
// By the current level: the cost of the next, and the price shown.
constexpr int kCosts[AbilitiesDialog::kMaxLevel] = {100, 200, 350, 600, 1000};
// One entry more than kCosts: the empty text belongs to the top level, which has no next price.
// The other entries repeat kCosts and must change with it; at level 2 the cost is 350 and the text
// "350".
constexpr const char* kPriceTexts[AbilitiesDialog::kMaxLevel + 1] = {"100", "200", "350", "600", "1000", ""};
// The open tab is wider than a closed one, so each change of a tab's image is paired with a
// SetSize.
constexpr float kOpenTabWidth = 303.0f;
constexpr float kClosedTabWidth = 176.0f;
constexpr float kTabHeight = 218.0f;
constexpr const char* kHintDialog = "DIALOG_HINT";

// Without a player this is 0, which is below the lowest cost, so no upgrade is offered.
int Money() {
    MazPlayer* player = GetCurrentMazPlayer();
    return player ? player->GetMoney() : 0;
}

// Member 1 with "closed" gives "quib_tab_closed". The result serves as a widget name and, with
// ":abilities" appended, as an image name.
KX::utf8string TabName(int member, const char* state) {
    return KX::utf8string(std::string(kMembers[member]) + "_tab_" + state);
}

// Guards the array reads of the public methods, which take their indexes from the caller.
bool ValidIndexes(int member, int ability) {
    return member >= 0 && member < AbilitiesDialog::kMemberCount && ability >= 0 &&
           ability < AbilitiesDialog::kAbilityCount;
}

}  // namespace

// The name must match the class that RegisterLuaClass defines.
AbilitiesDialog::AbilitiesDialog() { BindLuaClass("AbilitiesDialog"); }

AbilitiesDialog::~AbilitiesDialog() = default;

void AbilitiesDialog::Layout() {
    MazDialog::Layout();
    KX::Application* app = GetApp();
    KX::GameWindowAbstract* window = app ? app->GetGameWindow().get() : nullptr;
    if (window) SetLocation(window->GetUnitWidth() / 2.0f, window->GetUnitHeight() / 2.0f);
}

// The order matters: ReadLevels and UpgradeButton reach their widgets through m_Bars, so the
// panels and bars are found first.
void AbilitiesDialog::Setup(const KX::LuaVar& description) {
    MazDialog::Setup(description);
    m_CloseButton = FindChild<KX::Button>(KX::utf8string("close_abil"), true);
    if (m_CloseButton) {
        // The handler belongs to a button this dialog holds, so a strong pointer here would form a
        // cycle and keep both alive.
        KX::WeakPtr<AbilitiesDialog> self(this);
        m_CloseButton->GetClickHandler().BindFunction([self]() {
            if (KX::SmartPtr<AbilitiesDialog> dialog = self.Lock()) dialog->Close();
        });
    }
    for (int member = 0; member < kMemberCount; ++member) {
        m_Panels[member] = FindChild<KX::Sprite>(KX::utf8string(std::string("bg_") + kMembers[member]), true);
        for (int ability = 0; ability < kAbilityCount; ++ability) {
            // Ability 1 of member 1 is "bar_con_quib", searched for only inside that member's
            // panel. A missing panel therefore logs an error for each of its four bars.
            const KX::utf8string name(std::string("bar_") + kAbilities[ability] + "_" + kMembers[member]);
            m_Bars[member][ability] = m_Panels[member] ? m_Panels[member]->FindChild<KX::Sprite>(name, true) : nullptr;
            if (!m_Bars[member][ability]) KX_LOG_ERROR("AbilitiesDialog: the layout has no bar \"%s\"", name.c_str());
        }
    }
    // Not an owning pointer. It stays null when the group or the label is missing, and ShowMoney
    // then does nothing.
    if (auto* group = FindChild<KX::GameNode>(KX::utf8string("hud_score_group"), true))
        m_GoldLabel = group->FindChild<KX::Label>(KX::utf8string("label_gold"), true);
    ShowMoney();
    ReadLevels(Money());
    for (int ability = 0; ability < kAbilityCount; ++ability) {
        for (int member = 0; member < kMemberCount; ++member) {
            KX::Button* button = UpgradeButton(member, ability);
            if (!button) continue;
            KX::WeakPtr<AbilitiesDialog> self(this);
            // The button sits inside this bar, so the bar is held weakly for the same reason as
            // the dialog.
            KX::WeakPtr<KX::Sprite> bar(m_Bars[member][ability].Get());
            button->GetClickHandler().BindFunction([self, bar, member, ability]() {
                KX::SmartPtr<AbilitiesDialog> dialog = self.Lock();
                KX::SmartPtr<KX::Sprite> held = bar.Lock();
                if (dialog) dialog->OnUpgradeClick(held.Get(), member, ability);
            });
        }
    }
    // Matches the initial m_CurrentTab of 0; OpenTab later hides only the panel that index names.
    for (int member = 0; member < kMemberCount; ++member)
        if (m_Panels[member]) m_Panels[member]->SetVisible(member == 0);
    for (int member = 0; member < kMemberCount; ++member) {
        m_Tabs[member] = FindChild<KX::Button>(TabName(member, "closed"), true);
        if (!m_Tabs[member]) continue;
        KX::WeakPtr<AbilitiesDialog> self(this);
        m_Tabs[member]->GetClickHandler().BindFunction([self, member]() {
            if (KX::SmartPtr<AbilitiesDialog> dialog = self.Lock()) dialog->OpenTab(member);
        });
    }
    if (m_Tabs[0]) {
        m_Tabs[0]->SetEnabled(false);
        m_Tabs[0]->SetImage(KX::GetImageResource(TabName(0, "open") + ":abilities"));
        m_Tabs[0]->SetSize(kOpenTabWidth, kTabHeight);
    }
}

// Only switches stars and buttons on, never off, so it relies on the layout starting with them
// hidden. RefreshUpgradeButtons is the one that also hides.
void AbilitiesDialog::ReadLevels(int money) {
    MazPlayer* player = GetCurrentMazPlayer();
    for (int member = 0; member < kMemberCount; ++member) {
        const KX::LuaVar table = player ? player->GetAbilitiesByKey(kProfileKeys[member]) : KX::LuaVar();
        for (int ability = 0; ability < kAbilityCount; ++ability) {
            // Anything but a table counts as level 0. OnUpgradeClick stores levels as text, so the
            // entry may be a string rather than a number.
            const int stored = table.IsTable() ? KX::TruncateToInt(table.Get(kProfileEntries[ability]).AsNumber()) : 0;
            // Keeps the level usable as an index and a star count: 7 becomes 5 and -1 becomes 0.
            // The profile itself is not corrected here.
            const int level = std::clamp(stored, 0, kMaxLevel);
            if (level != stored)
                KX_LOG_WARNING("AbilitiesDialog: %s's level %d of \"%s\" is outside 0..5; %d is shown",
                               kMembers[member], stored, kAbilities[ability], level);
            // Stored before the bar is checked, so GetLevel answers correctly even when the bar is
            // missing.
            m_Levels[member][ability] = level;
            KX::Sprite* bar = m_Bars[member][ability].Get();
            if (!bar) continue;
            for (int star = 1; star <= level; ++star)
                if (auto* sprite =
                        bar->FindChild<KX::Sprite>(KX::utf8string("star_full_" + std::to_string(star)), true))
                    sprite->SetVisible(true);
            // The top level has no next cost, and kCosts[5] would lie past the end of the array.
            if (level == kMaxLevel) continue;
            if (auto* price = bar->FindChild<KX::Label>(KX::utf8string("title2"), true))
                price->SetText(KX::utf8string(kPriceTexts[level]));
            if (money >= kCosts[level])
                if (KX::Button* button = UpgradeButton(member, ability)) button->SetVisible(true);
        }
    }
}

void AbilitiesDialog::ShowMoney() {
    if (m_GoldLabel) m_GoldLabel->SetText(KX::IntToString(Money()));
}

// The same child name is used in every bar, so the search has to start from the bar and not from
// the dialog.
KX::Button* AbilitiesDialog::UpgradeButton(int member, int ability) const {
    KX::Sprite* bar = GetBar(member, ability);
    return bar ? bar->FindChild<KX::Button>(KX::utf8string("+button_full"), true) : nullptr;
}

KX::Sprite* AbilitiesDialog::GetBar(int member, int ability) const {
    return ValidIndexes(member, ability) ? m_Bars[member][ability].Get() : nullptr;
}

// Indexes out of range give 0, the same answer as an ability not yet upgraded.
int AbilitiesDialog::GetLevel(int member, int ability) const {
    return ValidIndexes(member, ability) ? m_Levels[member][ability] : 0;
}

void AbilitiesDialog::OnShow() {
    MazDialog::OnShow();
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    if (scene) {
        if (KX::SmartPtr<KX::Dialog> hint = scene->FindDialog(KX::utf8string(kHintDialog))) scene->CloseDialog(hint);
    }
    StartShowAnimation();
}

// The old tab is closed while m_CurrentTab still names it, and only then does the index move on.
// Asking for the tab already open closes and reopens it, which leaves it open.
void AbilitiesDialog::OpenTab(int member) {
    if (member < 0 || member >= kMemberCount) return;
    if (KX::Button* current = m_Tabs[m_CurrentTab].Get()) {
        current->SetEnabled(true);
        current->SetImage(KX::GetImageResource(TabName(m_CurrentTab, "closed") + ":abilities"));
        current->SetSize(kClosedTabWidth, kTabHeight);
    }
    if (m_Panels[m_CurrentTab]) m_Panels[m_CurrentTab]->SetVisible(false);
    m_CurrentTab = member;
    if (KX::Button* opened = m_Tabs[member].Get()) {
        opened->SetEnabled(false);
        opened->SetImage(KX::GetImageResource(TabName(member, "open") + ":abilities"));
        opened->SetSize(kOpenTabWidth, kTabHeight);
    }
    if (m_Panels[member]) m_Panels[member]->SetVisible(true);
}

// The level is tested before the money, so kCosts is not read at level 5. With 500 money at level
// 2, the player pays 350, reaches level 3, sees the price "600" and gets "star_full_3"; 150 is
// left.
void AbilitiesDialog::OnUpgradeClick(KX::Sprite* bar, int member, int ability) {
    if (!ValidIndexes(member, ability)) return;
    MazPlayer* player = GetCurrentMazPlayer();
    // A reference, so the increment below changes m_Levels itself, which RefreshUpgradeButtons
    // then reads.
    int& level = m_Levels[member][ability];
    // The button is hidden in both cases; a click that still arrives (a
    // double click, a script) must neither overdraw nor pass the top level.
    if (!player || level >= kMaxLevel || player->GetMoney() < kCosts[level]) {
        KX_LOG_WARNING("AbilitiesDialog: the next level of %s's \"%s\" cannot be bought", kMembers[member],
                       kAbilities[ability]);
        return;
    }
    // Must come before the increment, because the cost is looked up by the level being left.
    player->SpendMoney(kCosts[level]);
    ++level;
    // The bar is null if it was gone by the time of the click; the purchase still goes through,
    // only without this redraw.
    if (bar) {
        if (auto* price = bar->FindChild<KX::Label>(KX::utf8string("title2"), true))
            price->SetText(KX::utf8string(kPriceTexts[level]));
        if (auto* star = bar->FindChild<KX::Sprite>(KX::utf8string("star_full_" + std::to_string(level)), true))
            star->SetVisible(true);
    }
    // Covers all bars, since the money just spent may put other members' upgrades out of reach
    // too.
    RefreshUpgradeButtons();
    ShowMoney();
    KX::LuaVar table = player->EditAbilitiesByKey(kProfileKeys[member]);
    if (table.IsTable()) table[kProfileEntries[ability]] = KX::utf8string(std::to_string(level));
    // Comes after the table is written, so that the saved progress includes the new level.
    if (KX::Application* app = GetApp()) app->SaveProgress();
}

void AbilitiesDialog::RefreshUpgradeButtons() {
    const int money = Money();
    for (int member = 0; member < kMemberCount; ++member) {
        for (int ability = 0; ability < kAbilityCount; ++ability) {
            KX::Button* button = UpgradeButton(member, ability);
            if (!button) continue;
            const int level = m_Levels[member][ability];
            // The level test comes first and keeps kCosts from being read past its end at the top
            // level.
            button->SetVisible(level < kMaxLevel && kCosts[level] <= money);
        }
    }
}

void AbilitiesDialog::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazDialog>(state, "AbilitiesDialog", "MazDialog");
}
