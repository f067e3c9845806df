/*
 * Tests the shop in which a level's objects are sold in upgrade steps, from the recorded purchases
 * to the look of the objects. A test usually sets the record and the money, shows the shop level
 * and then opens the menu, which applies the record to the objects and puts buttons on what is for
 * sale. Clicking an item brings up a buy dialog, and its buy button takes the money, extends the
 * record and refreshes the object. The catalogue is read when the menu opens, so tests that alter
 * it do so between ShowShop and Open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/PlayerManager.h"
#include "engine/io/SaveDataFile.h"
#include "tests/source/game/metagame/UpgradeShopSupport.h"

namespace {

using UpgradeShopTest::ShopFixture;

class UpgradeMenuTest : public ShopFixture {};

TEST_F(UpgradeMenuTest, ThePartlyUpgradedStationSellsItsNextPurchaseAndBuyingItIsRecordedAndKept) {
    // The record is a list with the object's name once for each purchase. Two entries mean two
    // steps done, and the look carries one "_upgrade" for each.
    SetBought("{ 'B', 'B' }");
    SetMoney(500);
    ASSERT_NE(ShowShop(), nullptr);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->Open(true));

    EXPECT_TRUE(LooksLike("B", "b_upgrade_upgrade"));
    EXPECT_EQ(menu->GetPrice(IndexOf("B")), 450);
    EXPECT_EQ(menu->GetTitle(IndexOf("B")), "Best dispenser");
    ASSERT_NE(ButtonOf("D"), nullptr);
    // D follows C and is held back until C is done, so its button exists but stays hidden.
    EXPECT_FALSE(ButtonOf("D")->IsVisible());
    EXPECT_TRUE(ButtonOf("C")->IsVisible());
    EXPECT_FALSE(Item("E")->IsVisible());
    EXPECT_EQ(IndexOf("F"), -1);
    // Frame 0 marks a price the player can pay, frame 1 one he cannot. With 500 both A and B can
    // be paid; with the 50 left after the purchase below, A turns to frame 1.
    EXPECT_EQ(TagFrameOf("A"), 0);
    EXPECT_EQ(TagFrameOf("B"), 0);
    EXPECT_EQ(TagFrameOf("E"), 1);
    EXPECT_EQ(TagScaleXOf("B"), -1.0f);
    EXPECT_EQ(TagScaleXOf("A"), 1.0f);
    EXPECT_EQ(dynamic_cast<KX::Label*>(level->FindChild(KX::utf8string("gold_label"), true))->GetText(), "500");
    EXPECT_TRUE(player->IsNeverShowHint(KX::utf8string("SHOP_FIRST_ENTER")));

    UpgradeBuyDialog* dialog = ClickItem("B");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(dialog, "price"), "450");
    EXPECT_EQ(Text(dialog, "title"), "Best dispenser");
    EXPECT_EQ(Text(dialog, "description"), "Pours twice as fast");
    EXPECT_EQ(Child<KX::Sprite>(dialog, "pic")->GetImage(), images.Image("b_upgrade_upgrade_upgrade:demo"));
    EXPECT_TRUE(Child<KX::Button>(dialog, "buy")->IsEnabled());
    // An open dialog holds the shop: clicking another item gives back the same dialog, and the
    // selection stays on B.
    EXPECT_EQ(ClickItem("A"), dialog);
    EXPECT_EQ(menu->GetSelectedItem(), IndexOf("B"));

    Child<KX::Button>(dialog, "buy")->Click();
    EXPECT_TRUE(LooksLike("B", "b_upgrade_upgrade_upgrade"));
    EXPECT_EQ(Item("B")->GetShadowResource(), "b_upgrade_upgrade_upgrade_shadow:demo");
    EXPECT_FALSE(ButtonOf("B")->IsVisible());
    // The third purchase reaches B's depth, so the object gets its mark and its button goes away.
    EXPECT_TRUE(Item("B")->GetUpgradeMark());
    // 500 - 450 = 50.
    EXPECT_EQ(maz->GetMoney(), 50);
    EXPECT_EQ(Bought("B"), 3);
    EXPECT_EQ(menu->GetBuyDialog(), nullptr);
    EXPECT_EQ(TagFrameOf("A"), 1);
    EXPECT_EQ(dynamic_cast<KX::Label*>(level->FindChild(KX::utf8string("gold_label"), true))->GetText(), "50");

    // Closed by its own close button, the dialog no longer holds the shop.
    dialog = ClickItem("A");
    ASSERT_NE(dialog, nullptr);
    Child<KX::Button>(dialog, "close")->Click();
    EXPECT_EQ(menu->GetBuyDialog(), nullptr);
    EXPECT_NE(ClickItem("A"), nullptr);

    // The purchase reaches the players file with the next save, and the
    // level built again shows it without a shop.
    ASSERT_TRUE(world.App().GetPlayerManager()->SavePlayers(true));
    KX::LuaVar root;
    // Reads the file itself instead of the player in memory, so the check fails if the purchase
    // was never written.
    ASSERT_EQ(KX::SaveDataFile::Read(world.State(), KX::utf8string(world.Content().ProfilesPath()),
                                     KX::utf8string("playerManager"), root),
              KX::SaveDataFile::Status::Loaded);
    // The record is kept per layout; demo_room now holds B three times.
    EXPECT_EQ(root.Get("players").Get(1).Get("_unlockedUpgrades").Get("demo_room").GetLength(), 3);
    ASSERT_NE(ShowShop(true), nullptr);
    EXPECT_TRUE(LooksLike("B", "b_upgrade_upgrade_upgrade"));
    EXPECT_TRUE(Item("B")->GetUpgradeMark());
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(ButtonsInLevel(), 0);
}

TEST_F(UpgradeMenuTest, RecordedPurchasesDecideLookMarkVisibilityAndWhatIsOnSale) {
    // `record` is the purchase list, `forShop` the argument of Open, and the rest is what `object`
    // must show afterwards.
    struct Case {
        const char* record;
        bool forShop;
        const char* object;
        const char* look;
        bool mark;
        bool visible;
        bool onSale;
    };
    const Case cases[] = {
        // One purchase completes an entry without a depth.
        {"{ 'A' }", true, "A", "a_upgrade", true, true, false},
        // More purchases than the depth still mean fully upgraded.
        {"{ 'A', 'A', 'A' }", true, "A", "a_upgrade", true, true, false},
        {"{ 'B' }", true, "B", "b_upgrade", false, true, true},
        // Without the shop a partly upgraded object keeps its base look.
        {"{ 'B' }", false, "B", "b", false, true, false},
        // A fully upgraded object shows, also one the level hid.
        {"{ 'G' }", false, "G", "g_upgrade", true, true, false},
        {"{}", true, "E", "e", false, false, true},
        {"{}", false, "E", "e", false, true, false},
        // Purchases count only within the level's own layout.
        {"{}", true, "A", "a", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " " + c.object + (c.forShop ? " shop" : " no shop"));
        SetBought(c.record);
        // A purchase of A in another layout is present in every case. The last row, with an empty
        // record here, would show "a_upgrade" if it were counted.
        maz->EditUnlockedUpgrades()["other_room"] = world.Run("return { 'A' }");
        ASSERT_NE(ShowShop(), nullptr);
        ASSERT_NE(menu, nullptr);
        // Open returns whether the shop is open. With false it still applies the recorded
        // purchases to the looks but sells nothing.
        EXPECT_EQ(menu->Open(c.forShop), c.forShop);
        EXPECT_TRUE(LooksLike(c.object, c.look));
        // An upgraded look is also what the object plays when it has nothing else to play.
        if (std::string(c.look).find("_upgrade") != std::string::npos) {
            EXPECT_EQ(Item(c.object)->GetDefaultAnimation().animation, c.look);
            Item(c.object)->PlayDefaultAnimation();
            EXPECT_EQ(Item(c.object)->GetCurrentAnimation().animation, c.look);
        }
        EXPECT_EQ(Item(c.object)->GetUpgradeMark(), c.mark);
        EXPECT_EQ(Item(c.object)->IsVisible(), c.visible);
        // An object that is not on sale has the index -1.
        EXPECT_EQ(IndexOf(c.object) >= 0, c.onSale);
        if (!c.forShop) {
            EXPECT_EQ(ButtonsInLevel(), 0);
        }
    }
}

TEST_F(UpgradeMenuTest, OnlyTheBooleanTrueHidesAnUnboughtObjectOnSale) {
    struct Case {
        const char* invisible;
        bool hidden;
    } const cases[] = {{"true", true}, {"'true'", false}, {"1", false}, {"false", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invisible);
        SetBought("{}");
        ASSERT_NE(ShowShop(), nullptr);
        ASSERT_NE(menu, nullptr);
        // Entry 5 is E's. In Lua the string 'true' and the number 1 both pass as true in a
        // condition, so a plain truth test would hide E in those cases as well.
        world.Run(std::string("ShopUpgrades.demo_room[5].invisible = ") + c.invisible);
        ASSERT_TRUE(menu->Open(true));
        EXPECT_EQ(Item("E")->IsVisible(), !c.hidden);
    }
}

TEST_F(UpgradeMenuTest, TheFirstEntryOfAnObjectSetsItsNextPurchase) {
    SetBought("{ 'B' }");
    ASSERT_NE(ShowShop(), nullptr);
    ASSERT_NE(menu, nullptr);
    // A second entry for B with 999 in both price fields, so the wrong price would show whichever
    // field was used.
    world.Run(
        "table.insert(ShopUpgrades.demo_room, { object = 'B', upgrade_depth = 3, price = 999, "
        "upgrade2 = { title = 'TITLE_B', price = 999 } })");
    ASSERT_TRUE(menu->Open(true));
    int offers = 0;
    for (int i = 0; i < menu->GetItemCount(); ++i) {
        if (menu->GetItem(i) != Item("B")) continue;
        ++offers;
        EXPECT_EQ(menu->GetPrice(i), 450);
        EXPECT_EQ(menu->GetTitle(i), "Best dispenser");
    }
    // Both entries stay on offer; they just agree on the first one's price and title.
    EXPECT_EQ(offers, 2);
}

TEST_F(UpgradeMenuTest, TheFollowingObjectIsOfferedOnceTheFirstIsDoneAndBuyingItHidesTheFirst) {
    // One purchase completes C, which is what brings out D's button.
    SetBought("{ 'C' }");
    SetMoney(100);
    ASSERT_NE(ShowShop(), nullptr);
    ASSERT_TRUE(menu->Open(true));
    ASSERT_NE(ButtonOf("D"), nullptr);
    EXPECT_TRUE(ButtonOf("D")->IsVisible());
    UpgradeBuyDialog* dialog = ClickItem("D");
    ASSERT_NE(dialog, nullptr);
    Child<KX::Button>(dialog, "buy")->Click();
    EXPECT_FALSE(Item("C")->IsVisible());
    EXPECT_TRUE(Item("D")->IsVisible());
    // D costs 50 of the 100.
    EXPECT_EQ(maz->GetMoney(), 50);
}

TEST_F(UpgradeMenuTest, BuyingChecksTheMoneyAgainAndCancelOrResetLeaveTheRecordAlone) {
    SetMoney(100);
    ASSERT_NE(ShowShop(), nullptr);
    ASSERT_TRUE(menu->Open(true));
    UpgradeBuyDialog* dialog = ClickItem("A");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetPicSize(), 200);
    // The dialog's table is put into a global so that a script can read the same size the C++
    // getter gives.
    world.State()->GetGlobals()["shownDialog"] = dialog->GetTable();
    EXPECT_EQ(world.Run("return shownDialog.picSize").ToNumber(), 200);
    KX::Button* buy = Child<KX::Button>(dialog, "buy");
    ASSERT_TRUE(buy->IsEnabled());

    // The money went elsewhere while the dialog was open.
    SetMoney(99);
    buy->Click();
    EXPECT_EQ(Bought("A"), 0);
    EXPECT_EQ(maz->GetMoney(), 99);
    EXPECT_TRUE(LooksLike("A", "a"));

    // The refused purchase left the dialog open, so it still has to be cancelled.
    Child<KX::Button>(dialog, "cancel")->Click();
    EXPECT_EQ(menu->GetBuyDialog(), nullptr);
    dialog = ClickItem("A");
    ASSERT_NE(dialog, nullptr);
    // A new dialog looks at the money as it is now and starts with its buy button disabled.
    EXPECT_FALSE(Child<KX::Button>(dialog, "buy")->IsEnabled());

    // Reset takes the buttons out of the level but does not close the menu or touch the purchases.
    menu->Reset();
    EXPECT_EQ(ButtonsInLevel(), 0);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_EQ(Bought("A"), 0);
}

TEST_F(UpgradeMenuTest, WithoutCatalogueForTheLayoutNothingIsOnSaleAndNothingChanges) {
    SetBought("{ 'A' }");
    ASSERT_NE(ShowShop(), nullptr);
    // Moves the whole catalogue under another layout's key, leaving demo_room without one. A then
    // keeps its base look although a purchase is recorded, because there is no entry to apply it
    // to.
    world.Run("ShopUpgrades = { other_room = ShopUpgrades.demo_room }");
    EXPECT_FALSE(menu->Open(true));
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(LooksLike("A", "a"));
    EXPECT_EQ(ButtonsInLevel(), 0);
}

}  // namespace
