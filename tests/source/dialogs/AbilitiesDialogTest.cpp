/*
 * Drives the abilities dialog over a small Lua layout of four members with four bars each: buying
 * levels, reading stored ones, switching tabs and closing. Money and levels live in the player's
 * profile, so a test sets them before Open, and the dialog's labels, stars and buttons are then
 * compared with the profile. The helpers that look up prices, stars and buttons work on the dialog
 * that Open made, so they can be used only after it. Members and abilities are counted from 0,
 * stars from 1.
 */
#include "source/dialogs/AbilitiesDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/io/GameSettings.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/source/dialogs/CardTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// The four panels of four bars, each bar with five stars, its price and its
// upgrade button, the buttons hidden at first.
const char* const kAbilitiesLayout = R"(
local function bar(ability, member)
    local children = { { class = 'Label', name = 'title2', text = 'layout' },
                       { class = 'Button', name = '+button_full', visible = false } }
    for star = 1, 5 do
        children[#children + 1] = { class = 'Sprite', name = 'star_full_' .. star, visible = false }
    end
    return { class = 'Sprite', name = 'bar_' .. ability .. '_' .. member, children = children }
end
local children = {
    { class = 'Button', name = 'close_abil' },
    { class = 'Sprite', name = 'hud_score_group', children = { { class = 'Label', name = 'label_gold' } } },
}
for _, member in ipairs({ 'dolven', 'quib', 'quenby', 'holbrin' }) do
    local bars = {}
    for _, ability in ipairs({ 'mov', 'con', 'prof', 'special' }) do bars[#bars + 1] = bar(ability, member) end
    children[#children + 1] = { class = 'Sprite', name = 'bg_' .. member, children = bars }
    children[#children + 1] = { class = 'Button', name = member .. '_tab_closed', width = 176, height = 218 }
end
dialogs = dialogs or {}
dialogs.abilitiesDialog = { class = 'AbilitiesDialog', name = 'abilitiesDialog', children = children }
)";

class AbilitiesDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        player = world.App().GetCurrentMazPlayer();
        ASSERT_NE(player, nullptr);
        // Puts the layout into the script's dialogs table, where Open finds it by name.
        world.Run(kAbilitiesLayout);
    }
    // Creates the dialog without showing it. The member keeps it alive for the helpers, and null
    // comes back when creation fails, so callers assert on the result.
    AbilitiesDialog* Open() {
        KX::Scene* scene = world.App().GetSceneManager()->GetActiveScene().Get();
        dialog = CreateDialogOf<AbilitiesDialog>(scene, KX::utf8string("abilitiesDialog"));
        return dialog.Get();
    }
    // Adds the difference between the wanted and the present sum: 350 wanted with 100 held adds
    // 250, and a negative difference takes money away.
    void SetMoney(int money) { player->AddCurrency(KX::utf8string(), money - player->GetMoney()); }
    // Searches inside the bar, because all sixteen bars have a button of this name. The bar must
    // exist: unlike Price and Star, this does not check for null.
    KX::Button* Upgrade(int member, int ability) {
        return dialog->GetBar(member, ability)->FindChild<KX::Button>(KX::utf8string("+button_full"), true);
    }
    std::string Price(int member, int ability) {
        KX::GameNode* bar = dialog->GetBar(member, ability);
        auto* label = bar ? bar->FindChild<KX::Label>(KX::utf8string("title2"), true) : nullptr;
        // An empty price is a real answer at the top level, so a missing label gets a text of its
        // own and cannot pass for one.
        return label ? label->GetText().Bytes() : "<none>";
    }
    bool Star(int member, int ability, int star) {
        KX::GameNode* bar = dialog->GetBar(member, ability);
        auto* full =
            bar ? bar->FindChild<KX::Sprite>(KX::utf8string("star_full_" + std::to_string(star)), true) : nullptr;
        // A missing star would read as a hidden one and let an EXPECT_FALSE pass, so it is
        // reported as a failure here.
        if (!full) ADD_FAILURE() << "no star " << star << " on bar " << member << "," << ability;
        return full && full->IsVisible();
    }
    std::string Gold() {
        auto* label = dialog->FindChild<KX::Label>(KX::utf8string("label_gold"), true);
        return label ? label->GetText().Bytes() : "<none>";
    }

    LevelTest::LevelWorld world;
    MazPlayer* player = nullptr;
    KX::SmartPtr<AbilitiesDialog> dialog;
};

TEST_F(AbilitiesDialogTest, ANewProfileShowsNoStarsAndTheFirstPriceEverywhere) {
    player->ResetProgress();
    // Exactly the first price, so each upgrade button must show.
    SetMoney(100);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Gold(), "100");
    for (int member = 0; member < 4; ++member) {
        for (int ability = 0; ability < 4; ++ability) {
            EXPECT_EQ(Price(member, ability), "100");
            EXPECT_FALSE(Star(member, ability, 1));
            EXPECT_TRUE(Upgrade(member, ability)->IsVisible());
        }
    }
}

TEST_F(AbilitiesDialogTest, BuyingPaysRaisesTheLevelSavesAndRefusesWhatCannotBePaid) {
    player->ResetProgress();
    // Pays for the first two levels, 100 and 200, and leaves 50, which is too little for the
    // third.
    SetMoney(350);
    KX::GameSettings* settings = world.App().GetSettings().get();
    ASSERT_NE(settings, nullptr);
    // The running game's value, which the save made by a purchase has to carry to disk; it is read
    // back at the end.
    settings->GetTable()["shutdowncorrect"] = false;
    ASSERT_NE(Open(), nullptr);
    KX::Sprite* mov = dialog->GetBar(0, 0);
    dialog->OnUpgradeClick(mov, 0, 0);
    EXPECT_EQ(player->GetMoney(), 250);
    EXPECT_EQ(Price(0, 0), "200");
    EXPECT_TRUE(Star(0, 0, 1));
    dialog->OnUpgradeClick(mov, 0, 0);
    EXPECT_EQ(player->GetMoney(), 50);
    EXPECT_EQ(Gold(), "50");
    EXPECT_EQ(dialog->GetLevel(0, 0), 2);
    // Every bar on every tab is judged against the 50 left.
    for (int member = 0; member < 4; ++member)
        for (int ability = 0; ability < 4; ++ability) EXPECT_FALSE(Upgrade(member, ability)->IsVisible());
    const KX::LuaVar dolven = player->GetAbilitiesByKey("_dolvenAbilities");
    // A level is stored as a string that also reads as a number.
    EXPECT_TRUE(dolven.Get(1).IsString());
    EXPECT_EQ(dolven.Get(1).AsString(), "2");
    EXPECT_EQ(dolven.Get(1).AsNumber(), 2.0);
    // A third buy is short of money.
    KX::TestSupport::LogCapture log;
    dialog->OnUpgradeClick(mov, 0, 0);
    EXPECT_EQ(player->GetMoney(), 50);
    EXPECT_EQ(dialog->GetLevel(0, 0), 2);
    EXPECT_TRUE(log.Contains("cannot be bought"));
    // Saved in the middle of play: the registry on disk keeps the crash guard.
    KX::LuaState* lua = world.State();
    // Reads the registry back from disk, so the checks below see what the save wrote and not what
    // was in memory.
    KX::GameSettings::LoadRegistryFile(lua);
    const KX::LuaVar registry = lua->GetEngineTable().Get("registry");
    ASSERT_TRUE(registry.IsTable());
    // A key that was not saved would be nil, which also reads as false, so the type is checked
    // before the value.
    ASSERT_TRUE(registry.Get("shutdowncorrect").IsBoolean()) << "written by the save";
    EXPECT_FALSE(registry.Get("shutdowncorrect").ToBoolean());
}

TEST_F(AbilitiesDialogTest, TheTopLevelCannotBeBoughtAndStoredLevelsAreClamped) {
    player->ResetProgress();
    SetMoney(5000);
    KX::LuaVar quib = player->EditAbilitiesByKey("_quibAbilities");
    // The stored places skip index 2: abilities 0, 1, 2 and 3 are kept at 1, 3, 4 and 5. So "5" is
    // mov, "9" is con and is cut to 5, "-2" is prof and is raised to 0, and "4" is special.
    quib[1] = "5";
    quib[3] = "9";
    quib[4] = "-2";
    quib[5] = "4";
    // In place before Open, so that a message about a level out of range is caught whenever the
    // dialog reads it.
    KX::TestSupport::LogCapture log;
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(dialog->GetLevel(1, 0), 5);
    EXPECT_EQ(dialog->GetLevel(1, 1), 5);
    EXPECT_EQ(dialog->GetLevel(1, 2), 0);
    EXPECT_TRUE(log.Contains("outside 0..5"));
    // At the top the layout's text and button stay as they are.
    EXPECT_EQ(Price(1, 0), "layout");
    EXPECT_FALSE(Upgrade(1, 0)->IsVisible());
    dialog->OnUpgradeClick(dialog->GetBar(1, 0), 1, 0);
    // Refused for the level alone: 5000 would have paid for more.
    EXPECT_EQ(player->GetMoney(), 5000);
    EXPECT_EQ(dialog->GetLevel(1, 0), 5);
    // The fifth purchase empties the price and hides the button for good.
    dialog->OnUpgradeClick(dialog->GetBar(1, 3), 1, 3);
    EXPECT_EQ(dialog->GetLevel(1, 3), 5);
    // The fifth level costs 1000.
    EXPECT_EQ(player->GetMoney(), 4000);
    EXPECT_EQ(Price(1, 3), "");
    EXPECT_TRUE(Star(1, 3, 5));
    EXPECT_FALSE(Upgrade(1, 3)->IsVisible());
    // Indexes outside the cast or the abilities change nothing.
    dialog->OnUpgradeClick(nullptr, 4, 0);
    // Members and abilities both run from 0 to 3, so 4 and -1 lie just outside at either end.
    dialog->OnUpgradeClick(nullptr, 0, -1);
    EXPECT_EQ(player->GetMoney(), 4000);
}

TEST_F(AbilitiesDialogTest, ABarsOwnButtonBuysThatBarAndMoneyEqualToTheNextCostStillShowsItsButton) {
    player->ResetProgress();
    // Place 5 holds the special ability, so bar 2, 3 opens at level 2 and asks the third price,
    // 350.
    player->EditAbilitiesByKey("_quenbyAbilities")[5] = "2";
    SetMoney(300);
    ASSERT_NE(Open(), nullptr);
    // Stored levels show as many stars.
    EXPECT_TRUE(Star(2, 3, 2));
    EXPECT_FALSE(Star(2, 3, 3));
    EXPECT_EQ(Price(2, 3), "350");
    // Goes through the button itself rather than OnUpgradeClick, so it also shows that each button
    // is tied to its own bar. Bar 3, 1 is checked because swapped indexes would buy there.
    Upgrade(1, 3)->Click();
    EXPECT_EQ(dialog->GetLevel(1, 3), 1) << "Quib's special";
    EXPECT_EQ(dialog->GetLevel(3, 1), 0) << "not Holbrin's con";
    EXPECT_EQ(player->GetMoney(), 200);
    // 300 less the first price of 100 leaves 200, exactly the next cost, so equal money must be
    // enough.
    EXPECT_TRUE(Upgrade(1, 3)->IsVisible()) << "200 left for a level costing 200";
    EXPECT_FALSE(Upgrade(2, 3)->IsVisible()) << "350 is too dear";
}

TEST_F(AbilitiesDialogTest, OpeningClosesAnOpenHintAndItsCloseButtonClosesIt) {
    KX::Scene* scene = world.App().GetSceneManager()->GetActiveScene().Get();
    world.Run("dialogs.some_hint = { class = 'MazDialog', name = 'DIALOG_HINT' }");
    KX::SmartPtr<KX::Dialog> hint = scene->CreateDialog(KX::utf8string("some_hint"));
    ASSERT_TRUE(hint);
    scene->ShowDialog(hint);
    ASSERT_NE(Open(), nullptr);
    // Open has only created the dialog; this puts it up. The hint is checked after both steps, so
    // the test does not settle which of them closes it.
    scene->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    // Accepts a hint that is still on its way out as well as one that has gone.
    EXPECT_NE(hint->GetState(), KX::Dialog::kStateShown);
    EXPECT_EQ(dialog->GetState(), KX::Dialog::kStateShown);
    ASSERT_NE(dialog->FindChild<KX::Button>(KX::utf8string("close_abil"), true), nullptr);
    dialog->FindChild<KX::Button>(KX::utf8string("close_abil"), true)->Click();
    EXPECT_NE(dialog->GetState(), KX::Dialog::kStateShown);
}

TEST_F(AbilitiesDialogTest, OnlyTheOpenTabIsDisabledAndWide) {
    // Made before Open, because the first tab already wears its open picture when the dialog is
    // created. The pointers are compared below, so each name needs a picture of its own.
    CardTest::NamedPictures pictures(
        {"dolven_tab_open:abilities", "dolven_tab_closed:abilities", "quenby_tab_open:abilities"});
    ASSERT_NE(Open(), nullptr);
    auto tab = [this](const char* name) { return dialog->FindChild<KX::Button>(KX::utf8string(name), true); };
    EXPECT_EQ(tab("dolven_tab_closed")->GetImage(), pictures["dolven_tab_open:abilities"]);
    EXPECT_FALSE(tab("dolven_tab_closed")->IsEnabled());
    // An open tab is 303 wide; a closed one has the layout's 176.
    EXPECT_FLOAT_EQ(tab("dolven_tab_closed")->GetWidth(), 303.0f);
    EXPECT_TRUE(tab("quenby_tab_closed")->IsEnabled());
    ASSERT_NE(dialog->FindChild<KX::Sprite>(KX::utf8string("bg_dolven"), true), nullptr);
    EXPECT_TRUE(dialog->FindChild<KX::Sprite>(KX::utf8string("bg_dolven"), true)->IsVisible());
    ASSERT_NE(dialog->FindChild<KX::Sprite>(KX::utf8string("bg_quenby"), true), nullptr);
    EXPECT_FALSE(dialog->FindChild<KX::Sprite>(KX::utf8string("bg_quenby"), true)->IsVisible());
    // The switch has to undo the old tab as well as set up the new one: button, width, picture and
    // panel are checked on both sides.
    tab("quenby_tab_closed")->Click();
    EXPECT_EQ(dialog->GetCurrentTab(), 2);
    EXPECT_TRUE(tab("dolven_tab_closed")->IsEnabled());
    EXPECT_FLOAT_EQ(tab("dolven_tab_closed")->GetWidth(), 176.0f);
    EXPECT_EQ(tab("dolven_tab_closed")->GetImage(), pictures["dolven_tab_closed:abilities"]);
    EXPECT_EQ(tab("quenby_tab_closed")->GetImage(), pictures["quenby_tab_open:abilities"]);
    EXPECT_FALSE(tab("quenby_tab_closed")->IsEnabled());
    EXPECT_FLOAT_EQ(tab("quenby_tab_closed")->GetWidth(), 303.0f);
    ASSERT_NE(dialog->FindChild<KX::Sprite>(KX::utf8string("bg_quenby"), true), nullptr);
    EXPECT_TRUE(dialog->FindChild<KX::Sprite>(KX::utf8string("bg_quenby"), true)->IsVisible());
    ASSERT_NE(dialog->FindChild<KX::Sprite>(KX::utf8string("bg_dolven"), true), nullptr);
    EXPECT_FALSE(dialog->FindChild<KX::Sprite>(KX::utf8string("bg_dolven"), true)->IsVisible());
}

}  // namespace
