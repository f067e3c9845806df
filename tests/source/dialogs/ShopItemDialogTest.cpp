// The shop's item dialog with the demo's own description: what it shows for
// an upgrade the player can pay for, one coin short and owned; the price in
// the language's grouping; buying spends, records, tells the scene and
// saves, once, and only while the player can still pay.

#include "source/dialogs/ShopItemDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/io/SaveDataFile.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/support/CommandRecordingScene.h"

namespace {

// Opens the shop's item dialog from the demo's own script over a recording scene, and checks what
// it shows and what a purchase changes in the player, the scene and the players file. SetUp
// prepares the player, the description and the scene, and Open hands the dialog its upgrade and
// price. Tests set the balance before Open because the buy button depends on the money held at
// that moment, while Buy looks at the balance again when pressed.
class ShopItemDialogTest : public DialogTest::DialogWorld {
protected:
    void SetUp() override {
        DialogWorld::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // looked for here before its world is used.
        if (HasFatalFailure()) return;
        player = UseEpisodes(GameTest::kEpisodesScript);
        ASSERT_NE(player, nullptr);
        RunCheckoutFile("content/script/ShopRoom.lua");
        // Has to be showing before Open is called, since Open puts the dialog in the active scene
        // and the recorder must receive its command.
        recorder = KX::Test::ShowCommandRecordingScene(world.App());
        ASSERT_NE(recorder, nullptr);
        player->SetShopEpisode(1);
    }

    // Reaches the balance by adding the difference, which may be negative: going from 600 to 499
    // adds -101.
    void SetMoney(int money) { player->AddCurrency(KX::utf8string(), money - player->GetMoney()); }
    KX::SmartPtr<ShopItemDialog> Open(const char* group, double price) {
        KX::SmartPtr<ShopItemDialog> dialog = CreateDialogOf<ShopItemDialog>(Active(), KX::utf8string("shop_item"));
        if (!dialog) return dialog;
        KX::LuaVar table = dialog->GetTable();
        // Both fields are written between creating and showing, so they are in place when the
        // dialog is shown.
        table["upgradeGroup"] = group;
        table["price"] = price;
        Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        return dialog;
    }
    template <class T>
    static T* Child(ShopItemDialog& dialog, const char* name) {
        T* child = dialog.FindChild<T>(KX::utf8string(name), true);
        // A node marked obsolete counts as gone even if the search still finds it, which is how
        // the tests tell a removed node from a hidden one.
        return child && !child->IsObsolete() ? child : nullptr;
    }
    // Whether the node and every node above it are shown.
    static bool Drawn(const KX::GameNode* node) {
        // A null node would pass as drawn, since the loop never runs, so callers check for null
        // first.
        for (; node; node = node->GetParent())
            if (!node->IsVisible()) return false;
        return true;
    }
    static std::string Text(ShopItemDialog& dialog, const char* name) {
        auto* label = Child<KX::Label>(dialog, name);
        // A marker of its own keeps a missing label apart from one with empty text.
        return label ? label->GetText().Bytes() : "<gone>";
    }
    // Whether the players file holds the upgrade.
    bool SavedUpgrade(const char* group) {
        KX::LuaVar saved;
        KX::SaveDataFile::Read(world.State(), KX::utf8string(world.Content().ProfilesPath()),
                               KX::utf8string("playerManager"), saved);
        if (!saved.IsTable()) return false;
        // A separate player is filled from the first saved entry, so the answer comes from the
        // file and not from the live player.
        MazPlayer copy;
        copy.Setup(saved.Get("players").Get(1));
        return copy.HasUpgrade(KX::utf8string(group));
    }

    MazPlayer* player = nullptr;
    KX::Test::CommandRecordingScene* recorder = nullptr;
};

TEST_F(ShopItemDialogTest, ShowsTheUpgradeWithItsPriceTheBuyButtonOnlyWhenAffordableAndTheTickOnceOwned) {
    struct Case {
        const char* name;
        int money;
        bool owned;
        bool buy;
        const char* notEnough;
    };
    // The owned case must stay last: all three use the same group, and the upgrade it adds stays
    // with the player.
    for (const Case& c :
         {Case{"money equal to the price", 300, false, true, "<gone>"},
          Case{"one coin short", 299, false, false, "Not enough coins yet"}, Case{"owned", 0, true, false, "<gone>"}}) {
        SCOPED_TRACE(c.name);
        SetMoney(c.money);
        if (c.owned) player->AddUpgrade(KX::utf8string("room1_shop3"));
        KX::SmartPtr<ShopItemDialog> dialog = Open("room1_shop3", 300);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(Text(*dialog, "dialogTitle"), "Herbal shelf");
        EXPECT_NE(Text(*dialog, "desc").find("herbs in clay pots"), std::string::npos);
        auto* buy = Child<KX::Button>(*dialog, "buy");
        EXPECT_EQ(buy != nullptr, c.buy);
        if (buy) {
            EXPECT_TRUE(buy->IsEnabled());
        }
        EXPECT_EQ(Text(*dialog, "notenough"), c.notEnough);
        EXPECT_EQ(Child<KX::Sprite>(*dialog, "tag_check")->IsVisible(), c.owned);
        EXPECT_EQ(Child<KX::Label>(*dialog, "price")->IsVisible(), !c.owned);
        // The coin goes with its number: an owned upgrade shows no blank coin.
        ASSERT_NE(Child<KX::Sprite>(*dialog, "price_coin"), nullptr);
        // Looks at the parents too, because a coin whose own flag is on is still not seen when a
        // node above it is hidden.
        EXPECT_EQ(Drawn(Child<KX::Sprite>(*dialog, "price_coin")), !c.owned);
        if (!c.owned) {
            EXPECT_EQ(Text(*dialog, "price"), "300");
        }
        dialog->Close();
    }
}

TEST_F(ShopItemDialogTest, ThePriceIsGroupedByTheLanguagesSymbolAndTruncated) {
    SetMoney(100000);
    world.Run("texts.DIGIT_GROUPING_SYMBOL = '.'");
    struct Case {
        double price;
        const char* shown;
        int charged;
    };
    // 1500 gets one separator and 999 is too short for any. The fraction of 99.9 is dropped from
    // both the label and the charge, so 99 is shown and 99 is paid.
    for (const Case& c : {Case{1500, "1.500", 1500}, Case{999, "999", 999}, Case{99.9, "99", 99}}) {
        SCOPED_TRACE(c.shown);
        const int before = player->GetMoney();
        // Each case buys a different group, since an upgrade already owned would not be charged.
        const std::string group = "room1_shop" + std::to_string(c.charged);
        KX::SmartPtr<ShopItemDialog> dialog = Open(group.c_str(), c.price);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(Text(*dialog, "price"), c.shown);
        dialog->Buy();
        EXPECT_EQ(before - player->GetMoney(), c.charged);
        dialog->Close();
    }
}

TEST_F(ShopItemDialogTest, BuyingSpendsRecordsTellsTheSceneAndSavesOnceAndNotWhenTheMoneyIsGone) {
    SetMoney(500);
    KX::SmartPtr<ShopItemDialog> dialog = Open("room1_shop4", 400);
    ASSERT_TRUE(dialog);
    // Goes through the button's handler instead of calling Buy, so the binding is tested as well.
    Child<KX::Button>(*dialog, "buy")->GetClickHandler().CallMethod0();
    EXPECT_EQ(player->GetMoney(), 100);
    EXPECT_TRUE(player->HasUpgrade(KX::utf8string("room1_shop4")));
    ASSERT_EQ(recorder->commands, std::vector<std::string>{"buy"});
    EXPECT_EQ(recorder->senders[0], dialog.Get());
    EXPECT_TRUE(SavedUpgrade("room1_shop4"));
    EXPECT_EQ(dialog->GetState(), KX::Dialog::kStateShown) << "the scene closes it";

    dialog->Buy();
    EXPECT_EQ(player->GetMoney(), 100) << "a second press finds it owned";
    EXPECT_EQ(recorder->commands.size(), 1u);
    dialog->Close();

    // The balance fell below the price after the dialog opened.
    SetMoney(600);
    KX::SmartPtr<ShopItemDialog> dear = Open("room1_shop5", 500);
    ASSERT_TRUE(dear);
    // At 600 the dialog opened with the price of 500 covered; now the player is one coin short,
    // and the press must change nothing.
    SetMoney(499);
    dear->Buy();
    EXPECT_EQ(player->GetMoney(), 499);
    EXPECT_FALSE(player->HasUpgrade(KX::utf8string("room1_shop5")));
    EXPECT_EQ(recorder->commands.size(), 1u);
}

}  // namespace
