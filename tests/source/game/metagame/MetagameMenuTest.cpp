// The decoration book's pages: which decorations of a page are items, bought,
// locked or backgrounds, the buttons over them, the page buttons, and what a
// broken room level leaves of it.

#include "source/game/metagame/MetagameMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/widgets/Label.h"
#include "source/cm/objects/ObjectButton.h"
#include "tests/source/game/metagame/BookTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using BookTest::BookWorld;

// Unlike the purchase tests, these open the book themselves, since several must change the record
// or the catalogue before the page is read.
class MetagameMenuTest : public BookWorld {};

// Looks at direct children only and gives null when the button carries no padlock, so both its
// presence and its absence can be tested.
KX::GameNode* Locker(KX::GameNode* button) { return button->FindChild(KX::utf8string("lockerImage"), false); }

TEST_F(MetagameMenuTest, TwoPagesEnableOnlyThePageButtonsThatLeadSomewhere) {
    MetagameMenu* book = BuildRoom(2);
    ASSERT_NE(book, nullptr);
    book->Open();
    KX::Button* right = SceneButton("scrollRight");
    KX::Button* left = SceneButton("scrollLeft");
    ASSERT_TRUE(right && left);
    EXPECT_EQ(book->GetPage(), 1);
    EXPECT_TRUE(right->IsEnabled());
    // The button's parent is its holder, which must be shown and hidden together with the button
    // being enabled and disabled.
    EXPECT_TRUE(right->GetParent()->IsVisible());
    EXPECT_FALSE(left->IsEnabled());
    EXPECT_FALSE(left->GetParent()->IsVisible());

    right->Click();
    EXPECT_EQ(book->GetPage(), 2);
    EXPECT_FALSE(right->IsEnabled());
    EXPECT_FALSE(right->GetParent()->IsVisible());
    EXPECT_TRUE(left->IsEnabled());
    EXPECT_TRUE(left->GetParent()->IsVisible());
    // Every object of page 1 is hidden, its background and bought ones too.
    for (const char* name : {"bg", "owned", "lamp"}) EXPECT_FALSE(Deco(name)->IsVisible()) << name;
    // The clock is listed on both pages, so it is an item here again, now at index 0 instead of 4.
    EXPECT_EQ(ItemNames(*book), (std::vector<std::string>{"clock", "plain"}));

    left->Click();
    EXPECT_EQ(book->GetPage(), 1);
    EXPECT_TRUE(Deco("bg")->IsVisible());
}

TEST_F(MetagameMenuTest, APageShowsItsBoughtLockedAndOnSaleDecorationsUnderButtons) {
    // Recorded before Open, which loads page 1 and decides there which decorations count as
    // bought.
    player->EditUnlockedUpgrades()["metagame_page1"] = world.Run("return { 'owned' }");
    MetagameMenu* book = BuildRoom(2);
    ASSERT_NE(book, nullptr);
    // The capture has to be in place before Open, because the missing object is reported while the
    // page loads.
    KX::TestSupport::LogCapture log;
    book->Open();
    EXPECT_NE(log.Text().find("ghost"), std::string::npos) << "a missing object is logged";

    // The background is no item and gets no button, whatever its price.
    EXPECT_EQ(ItemNames(*book), (std::vector<std::string>{"owned", "locked", "lamp", "wide", "clock"}));
    // The bought flags and the buttons run parallel to the items, so one index serves all three
    // lists: 0 owned, 1 locked, 2 lamp, 3 wide, 4 clock.
    EXPECT_EQ(book->GetBought(), (std::vector<bool>{true, false, false, false, false}));
    // Seven entries, less the background and the one whose object is missing, leave five buttons.
    ASSERT_EQ(book->GetButtons().Count(), 5);
    EXPECT_TRUE(Deco("bg")->IsVisible());
    EXPECT_TRUE(Deco("owned")->IsVisible());
    EXPECT_FALSE(Deco("lamp")->IsVisible()) << "its button shows it";

    ObjectButton* owned = book->GetButtons()[0].Get();
    EXPECT_FALSE(owned->IsEnabled());
    EXPECT_EQ(owned->GetImage(), Image("owned"));

    ObjectButton* locked = book->GetButtons()[1].Get();
    EXPECT_FALSE(locked->IsEnabled());
    ASSERT_NE(Locker(locked), nullptr);
    EXPECT_FALSE(Locker(locked)->IsObsolete());
    EXPECT_FALSE(player->IsObjectUnlocked(KX::utf8string("locked")));

    // On sale and unlocked: the first showing springs a padlock open over
    // it, after which the decoration counts as shown unlocked; the next
    // showing has no padlock.
    ObjectButton* lamp = book->GetButtons()[2].Get();
    EXPECT_TRUE(lamp->IsEnabled());
    EXPECT_EQ(lamp->GetImage(), Image("lamp_focus:book"));
    // A button is a sibling of its decoration, not a child, so hiding the object does not hide the
    // button. Index 4 is the last button made and must also be the layer's last child.
    EXPECT_EQ(lamp->GetParent(), Deco("lamp")->GetParent());
    EXPECT_EQ(lamp->GetParent()->GetLastChild(), book->GetButtons()[4].Get()) << "buttons lie over the objects";
    ASSERT_NE(Locker(lamp), nullptr);
    EXPECT_FALSE(player->IsObjectUnlocked(KX::utf8string("lamp")));
    // 180 steps of 10 ms, 1800 ms in all, carry the animation past its end. Only then may the
    // padlock be gone and the decoration count as unlocked.
    for (int ms = 0; ms < 1800; ms += 10) world.App().GetAnimTree()->Advance(10);
    EXPECT_EQ(Locker(lamp), nullptr);
    EXPECT_TRUE(player->IsObjectUnlocked(KX::utf8string("lamp")));
    EXPECT_NE(Locker(locked), nullptr) << "a locked decoration's padlock stays shut";
    // Showing the page again makes new buttons, so they are fetched from the book once more rather
    // than through the pointers above.
    book->SetPage(1);
    EXPECT_EQ(Locker(book->GetButtons()[2].Get()), nullptr);
    EXPECT_NE(Locker(book->GetButtons()[1].Get()), nullptr) << "a locked decoration keeps its locker";
}

TEST_F(MetagameMenuTest, ADecorationUnlocksOnceProgressPassesItsEpisodeAndShift) {
    struct Case {
        int episode;
        int shift;
        const char* entry;
        bool unlocked;
    };
    // Episode comes first and shift decides within the same episode, and the progress must be
    // strictly beyond the entry: 2/1 does not unlock 2/1, but 2/2 does. A later episode wins
    // whatever the shift, as 2/1 does against 1/9. An entry with neither field is open from the
    // start.
    const Case cases[] = {
        {1, 2, "{ minEpisode = 1, minShift = 2 }", false},
        {1, 4, "{ minEpisode = 1, minShift = 2 }", true},
        {1, 4, "{ minEpisode = 2, minShift = 1 }", false},
        {2, 1, "{ minEpisode = 2, minShift = 1 }", false},
        {2, 2, "{ minEpisode = 2, minShift = 1 }", true},
        {2, 1, "{ minEpisode = 1, minShift = 9 }", true},
        {1, 1, "{}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.episode) + "/" + std::to_string(c.shift) + " " + c.entry);
        // The cases also step backwards, from 2/2 to 2/1 and then to 1/1, so each must start
        // without the progress of the one before.
        player->ResetProgress();
        player->UnlockLevel(c.episode, c.shift);
        ASSERT_EQ(player->GetUnlockedEpisode(), c.episode);
        ASSERT_EQ(player->GetUnlockedShift(), c.shift);
        // No book is built here: IsUnlocked is static and works from the entry and the current
        // player's progress.
        EXPECT_EQ(MetagameMenu::IsUnlocked(world.Run(std::string("return ") + c.entry)), c.unlocked);
    }
}

TEST_F(MetagameMenuTest, APurchaseUnderTheGeneralKeyCountsOnEveryPage) {
    player->EditUnlockedUpgrades()["metagame_general"] = world.Run("return { 'clock' }");
    player->EditUnlockedUpgrades()["metagame_page2"] = world.Run("return { 'lamp' }");
    EXPECT_TRUE(MetagameMenu::IsBought(KX::utf8string("metagame_page1"), KX::utf8string("clock")));
    // The catalogue has no page 9. Only the purchase record is asked, so the general key answers
    // for a page name that exists nowhere else.
    EXPECT_TRUE(MetagameMenu::IsBought(KX::utf8string("metagame_page9"), KX::utf8string("clock")));
    EXPECT_FALSE(MetagameMenu::IsBought(KX::utf8string("metagame_page1"), KX::utf8string("lamp")));
    EXPECT_TRUE(MetagameMenu::IsBought(KX::utf8string("metagame_page2"), KX::utf8string("lamp")));
}

TEST_F(MetagameMenuTest, ResetRemovesTheButtonsOfAnOpenedBookOnly) {
    MetagameMenu* book = BuildRoom(2);
    ASSERT_NE(book, nullptr);
    // Reset before the first Open has no buttons to remove and must leave the book able to open.
    book->Reset();
    book->Open();
    ASSERT_GT(book->GetButtons().Count(), 0);
    // The pointer keeps the button readable after the book's list is emptied, so that the test can
    // see it was marked obsolete and not merely dropped from the list.
    KX::SmartPtr<ObjectButton> first = book->GetButtons()[0];
    book->Reset();
    EXPECT_EQ(book->GetButtons().Count(), 0);
    EXPECT_TRUE(first->IsObsolete());
}

TEST_F(MetagameMenuTest, ARoomWithoutItsNodesIsLoggedAndStillShowsItsPage) {
    // Without the nodes the token counter, page buttons, "back" and "ShowDiamonds" are absent, but
    // the decorations are still made, which is why page 1 keeps its five buttons.
    MetagameMenu* book = BuildRoom(2, false);
    ASSERT_NE(book, nullptr);
    KX::TestSupport::LogCapture log;
    book->Open();
    for (const char* name : {"hud_counter_group", "scrollRight", "scrollLeft", "back", "ShowDiamonds"})
        EXPECT_NE(log.Text().find(name), std::string::npos) << name;
    EXPECT_EQ(book->GetPage(), 1);
    EXPECT_EQ(book->GetButtons().Count(), 5);
    // With no page button to click, the handler is called directly; turning the page must not
    // depend on the buttons being there.
    book->OnNextPage();
    EXPECT_EQ(book->GetPage(), 2);
}

TEST_F(MetagameMenuTest, APageWithoutATableIsEmpty) {
    // A string stands where the page's list belongs. The page still counts among the two, so the
    // book turns to it, finds nothing to load and can turn back.
    world.Run("ShopUpgrades.metagame_page2 = 'oops'");
    MetagameMenu* book = BuildRoom(2);
    ASSERT_NE(book, nullptr);
    book->Open();
    book->OnNextPage();
    EXPECT_EQ(book->GetButtons().Count(), 0);
    EXPECT_FALSE(book->LoadPage());
    SceneButton("scrollLeft")->Click();
    EXPECT_EQ(book->GetPage(), 1);
}

}  // namespace
