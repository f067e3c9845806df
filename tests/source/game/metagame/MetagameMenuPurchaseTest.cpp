// The decoration book's windows: the buy dialog as a decoration on sale opens
// it, the purchase it confirms (tokens, record, trophy, the file), and the
// window of a bought decoration; a window closed by any means lets the next
// click open another.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/Label.h"
#include "source/cm/objects/ObjectButton.h"
#include "source/dialogs/MazDialog.h"
#include "source/game/metagame/MetagameBuyDialog.h"
#include "source/game/metagame/MetagameMenu.h"
#include "source/game/profile/MazTrophyManager.h"
#include "tests/source/game/metagame/BookTestSupport.h"

namespace {

using BookTest::BookWorld;

// Opens the two-page book on page 1 before each test. A test that needs earlier purchases or other
// tokens sets them afterwards, before it clicks a button.
class MetagameMenuPurchaseTest : public BookWorld {
protected:
    void SetUp() override {
        BookWorld::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check
        // BuildRoom would go on with a null scene.
        if (HasFatalFailure() || IsSkipped()) return;
        book = BuildRoom(2);
        ASSERT_NE(book, nullptr);
        book->Open();
    }

    // The button over the decoration of the shown page.
    ObjectButton* ButtonOf(const char* name) {
        // Searches the buttons of the shown page only, so a decoration of another page gives null.
        // Tests ask again after a purchase or a page change rather than keep an earlier button.
        for (const auto& button : book->GetButtons())
            if (button->GetObject() == Deco(name)) return button.Get();
        return nullptr;
    }
    template <class T = KX::GameNode>
    T* Part(const char* name) {
        // Gives null when the book has no window. The search goes through all levels, since the
        // description of the window after buying lies inside "note".
        MazDialog* window = book->GetWindow();
        return window ? window->FindChild<T>(KX::utf8string(name), true) : nullptr;
    }
    std::vector<std::string> Recorded(const char* key) {
        std::vector<std::string> names;
        // Lua lists count from 1. A key under which nothing was bought must come out as an empty
        // list.
        const KX::LuaVar list = player->GetUnlockedUpgrades().Get(key);
        for (int i = 1; i <= list.GetLength(); ++i) names.push_back(list.Get(i).AsString().c_str());
        return names;
    }

    MetagameMenu* book = nullptr;
};

TEST_F(MetagameMenuPurchaseTest, TokensEqualToThePriceBuyTheDecorationAndTheFileHoldsIt) {
    // Ten decorations of page 1 bought before: this one reaches trophy 7's goal.
    world.Run("purchases = {}; for i = 1, 10 do purchases[i] = 'earlier' .. i end");
    // These ten names stand for no object of the page, so they only lengthen the record: the lamp
    // stays on sale and becomes the eleventh entry.
    player->EditUnlockedUpgrades()["metagame_page1"] = world.Run("return purchases");
    // Exactly the lamp's price: 5 - 5 leaves 0, which would fail if buying asked for more tokens
    // than the price.
    SetTokens(5);
    ButtonOf("lamp")->Click();
    MazDialog* dialog = book->GetWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dynamic_cast<MetagameBuyDialog*>(dialog), nullptr);
    EXPECT_EQ(Part<KX::Label>("price")->GetText(), "Diamonds: 5");
    EXPECT_EQ(Part<KX::Label>("description")->GetText(), "A reading lamp");
    KX::Button* buy = Part<KX::Button>("buy");
    ASSERT_TRUE(buy->IsEnabled());

    buy->Click();
    EXPECT_EQ(player->GetDiamonds(), 0);
    // The HUD now stands in the level's "ShowDiamonds".
    auto* tokens = level->FindChild<KX::Label>(KX::utf8string("hud_diamonds_label"), true);
    ASSERT_NE(tokens, nullptr);
    EXPECT_EQ(tokens->GetText(), "0");
    EXPECT_EQ(book->GetWindow(), nullptr);
    EXPECT_TRUE(dialog->IsObsolete() || dialog->GetState() != KX::Dialog::kStateShown);
    std::vector<std::string> expected;
    for (int i = 1; i <= 10; ++i) expected.push_back("earlier" + std::to_string(i));
    expected.push_back("lamp");
    EXPECT_EQ(Recorded("metagame_page1"), expected);
    // The lamp is not global, so its purchase may appear under its page's key alone.
    EXPECT_TRUE(Recorded("metagame_general").empty());
    EXPECT_GE(player->GetUpgradeStatus(KX::utf8string("trophy8")), 2) << "trophy 7 awarded at its goal";

    // The decoration shows its bought look; its button is the bought one.
    Object* lamp = Deco("lamp");
    EXPECT_TRUE(lamp->IsVisible());
    // Two pictures share the id "lamp". The object must take the one from "book", 400 x 100, and
    // the button below the one from "badges", 40 x 40.
    EXPECT_EQ(lamp->GetImage(), Image("lamp:book"));
    EXPECT_TRUE(lamp->GetUpgradeMark());
    EXPECT_FALSE(ButtonOf("lamp")->IsEnabled());
    EXPECT_EQ(ButtonOf("lamp")->GetImage(), Image("lamp"));

    // The players file was written at once.
    KX::PlayerManager* players = world.App().GetPlayerManager().get();
    // Reading the file again shows what was really saved. The player is then fetched from the
    // manager anew, because the fixture's pointer dates from before the loading.
    players->LoadPlayers();
    auto* reloaded = dynamic_cast<MazPlayer*>(players->GetCurrentPlayer().get());
    ASSERT_NE(reloaded, nullptr);
    const KX::LuaVar list = reloaded->GetUnlockedUpgrades().Get("metagame_page1");
    ASSERT_EQ(list.GetLength(), 11);
    EXPECT_EQ(list.Get(11).AsString(), "lamp");
    EXPECT_EQ(reloaded->GetDiamonds(), 0);
}

TEST_F(MetagameMenuPurchaseTest, OneTokenShortDisablesBuyAndCancelClosesTheDialog) {
    // The lamp costs 5, so 4 tokens are the highest count that must not buy it. The dialog still
    // opens, with "buy" disabled and showing its greyed picture.
    SetTokens(4);
    ButtonOf("lamp")->Click();
    KX::Button* buy = Part<KX::Button>("buy");
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(buy->IsEnabled());
    EXPECT_EQ(buy->GetImage(), Image("button_green_out:ui"));
    Part<KX::Button>("cancel")->Click();
    EXPECT_EQ(book->GetWindow(), nullptr);
    EXPECT_EQ(player->GetDiamonds(), 4);
    EXPECT_TRUE(Recorded("metagame_page1").empty());
}

TEST_F(MetagameMenuPurchaseTest, BuyChecksTokensAndOwnershipAgain) {
    SetTokens(5);
    ButtonOf("lamp")->Click();
    // The dialog opened while 5 tokens were there, so its button was enabled by a count that no
    // longer holds. Calling OnBuyClick directly goes past the button and leaves only the
    // purchase's own check to refuse.
    SetTokens(4);
    book->OnBuyClick();
    EXPECT_EQ(player->GetDiamonds(), 4);
    EXPECT_TRUE(Recorded("metagame_page1").empty());
    EXPECT_TRUE(ButtonOf("lamp")->IsEnabled());

    // Ten tokens would pay for the lamp twice, so the second call cannot fail for lack of tokens:
    // only the check of ownership keeps the count at 10 - 5 = 5 and the record at one entry.
    SetTokens(10);
    ButtonOf("lamp")->Click();
    book->OnBuyClick();
    book->OnBuyClick();
    EXPECT_EQ(player->GetDiamonds(), 5) << "a second buy of the same decoration spends nothing";
    EXPECT_EQ(Recorded("metagame_page1"), std::vector<std::string>{"lamp"});
}

TEST_F(MetagameMenuPurchaseTest, AGlobalDecorationIsRecordedUnderTheGeneralKeyAndBoughtOnPageTwo) {
    SetTokens(4);
    ButtonOf("clock")->Click();
    Part<KX::Button>("buy")->Click();
    // Bought from page 1, yet recorded only under the general key, which is what lets page 2 see
    // the purchase.
    EXPECT_EQ(Recorded("metagame_general"), std::vector<std::string>{"clock"});
    EXPECT_TRUE(Recorded("metagame_page1").empty());

    SceneButton("scrollRight")->Click();
    ASSERT_EQ(book->GetPage(), 2);
    ASSERT_NE(ButtonOf("clock"), nullptr);
    // The clock is the first item of page 2, hence index 0.
    EXPECT_EQ(book->GetBought()[0], true);
    EXPECT_FALSE(ButtonOf("clock")->IsEnabled());
    EXPECT_EQ(ButtonOf("clock")->GetImage(), Image("clock"));
    EXPECT_TRUE(Deco("clock")->IsVisible());
}

TEST_F(MetagameMenuPurchaseTest, AWindowClosedByAnyMeansLetsTheNextClickOpenOne) {
    // Having no tokens does not keep the dialog from opening; it only matters for buying.
    SetTokens(0);
    ButtonOf("lamp")->Click();
    // Held by a smart pointer because the first window is still compared with its successor after
    // it has closed. A freed one could leave its address to the new window and spoil the
    // comparison.
    KX::SmartPtr<MazDialog> first(book->GetWindow());
    ASSERT_TRUE(first);
    ButtonOf("wide")->Click();
    EXPECT_EQ(book->GetWindow(), first.Get()) << "a click while a window is open does nothing";
    // Items count from 0 without the background: owned 0, locked 1, lamp 2, wide 3. The ignored
    // click must leave the selection at the lamp as well.
    EXPECT_EQ(book->GetSelectedItem(), 2);

    // Closed by the dialog itself, not by the book's cancel.
    first->Close();
    ButtonOf("wide")->Click();
    ASSERT_NE(book->GetWindow(), nullptr);
    EXPECT_NE(book->GetWindow(), first.Get());
    EXPECT_EQ(book->GetSelectedItem(), 3);
    // A second way round the book's cancel: the window is marked obsolete without being closed
    // first, and the book must still not take it for an open one.
    book->GetWindow()->SetObsolete(true);

    // The window of a bought decoration opens after such a window too.
    book->OpenWindowAfterBuying(Deco("owned"));
    // Nothing has been recorded for "owned" in this test; opening this window directly does not
    // depend on a purchase.
    MazDialog* after = book->GetWindow();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetName(), "metagameAfterBuyDialog");
    EXPECT_EQ(Part<KX::Sprite>("pic")->GetImage(), Image("owned_full:book"));
    Part<KX::Button>("cancel")->Click();
    EXPECT_EQ(book->GetWindow(), nullptr);
}

}  // namespace
