// The map's small windows: the surprise box's window (its size limits, its
// frame, close button and title, the state change a content button makes
// and the profile that keeps it, its fade on close), the notice of too few
// diamonds (its way to the map, and no network buttons) and the card of our
// other game (its title and picture, the page it opens and the diamond it
// pays).

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/SceneManager.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/SurpriseBoxState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/dialogs/CrossPromotionDialog.h"
#include "source/dialogs/NoDiamondsDialog.h"
#include "source/dialogs/SurpriseBoxDialog.h"
#include "source/scenes/SurpriseBoxSprite.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StandInOpener.h"

namespace {

// The size of test_box lies outside the window's limits on purpose. Its picture counts its layout
// calls in a global, "deep" sits one level below the direct children, and "spend" goes through the
// function the window offers to scripts. test_sized has no size of its own, because the size test
// writes one in for each case.
const char* const kBoxWindows = R"(
dialogs.test_box = { class = 'SurpriseBoxDialog', name = 'test_box', width = 300, height = 1500,
    frameSetup = { borderLeft = 40, borderRight = 40, borderTop = 40, borderBottom = 40 },
    children = {
        { class = 'Sprite', name = 'picture', width = 100, height = 100,
          layout = function(self) pictureLayouts = (pictureLayouts or 0) + 1 end },
        { class = 'Sprite', name = 'holder', children = { { class = 'Button', name = 'deep' } } },
        { class = 'Button', name = 'spend', onClick = function(self) self.dialog.setSurpriseBoxState('spent') end },
    } }
dialogs.test_sized = { class = 'SurpriseBoxDialog', name = 'test_sized' }
)";

// Adds the test windows to the dialog world, along with a maker of boxes and short ways to the
// player manager and to the scene last asked for.
class BoxDialogsTest : public DialogTest::DialogWorld {
protected:
    void SetUp() override {
        DialogWorld::SetUp();
        // A failed ASSERT in the base's SetUp only leaves that function, so it has to be asked
        // about before going on.
        if (HasFatalFailure()) return;
        world.Run(kBoxWindows);
    }

    // A box of episode 1, index 2 in the scene, at that state, opening
    // "test_box" whatever its state.
    KX::SmartPtr<SurpriseBoxSprite> MakeBox(const char* state) {
        KX::SmartPtr<SurpriseBoxSprite> box(new SurpriseBoxSprite());
        world.Run(
            "boxDescription = { episodeId = 1, indexId = 2, dialogClosed = 'test_box', "
            "dialogAvailable = 'test_box', dialogSpent = 'test_box' }");
        // The description stays in a global, so a test can change it and call Setup again.
        box->Setup(world.State()->GetGlobals().Get("boxDescription"));
        Active()->AddChild(box.Get());
        box->Refresh();
        // Last, so that the state asked for stands whatever Refresh has chosen.
        box->SetState(KX::utf8string(state));
        return box;
    }
    KX::PlayerManager* Players() { return world.App().GetPlayerManager().get(); }
    std::string Requested() { return world.App().GetSceneManager()->GetRequestedName().c_str(); }
};

TEST_F(BoxDialogsTest, AContentButtonSpendsTheBoxThatOpenedItAndTheProfileKeepsIt) {
    KX::SmartPtr<SurpriseBoxSprite> box = MakeBox("available");
    box->Click();
    auto* window = dynamic_cast<SurpriseBoxDialog*>(box->GetDialog());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsModal());
    EXPECT_EQ(window->GetTitle()->GetText(), "Surprise Box!");
    // Every button of the content knows the window, however deep it sits;
    // the window's own sprites are the direct children only.
    auto* deep = window->FindChild<KX::Button>(KX::utf8string("deep"), true);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->GetTable().Get("dialog"), window->GetTable());
    // The picture, the holder and the spend button; "deep" lies inside the holder and is not
    // counted.
    EXPECT_EQ(window->GetContentSprites().Count(), 3);

    ASSERT_NE(window->FindChild<KX::Button>(KX::utf8string("spend"), true), nullptr);
    // The click runs the script's onClick, which reaches the box through the button's dialog field
    // and the window's setSurpriseBoxState.
    window->FindChild<KX::Button>(KX::utf8string("spend"), true)->Click();
    EXPECT_EQ(box->GetState(), "spent");
    EXPECT_EQ(window->GetSurpriseBox(), box.Get());

    // Empties the states in memory and loads the players again, so a "spent" found afterwards must
    // have been saved by the click. The entry is looked up by the box's episode 1 and index 2.
    Players()->GetSurpriseBoxState()->Clear();
    Players()->LoadPlayers();
    EXPECT_EQ(Players()->GetSurpriseBoxState()->GetState(1, 2), "spent");
    box->Refresh();
    EXPECT_EQ(box->GetState(), "spent");
}

// The demo's own windows: an available box keeps its surprise until it is
// opened; "open" gives a diamond, spends the box and shows what it held,
// and the saved profile holds both.
TEST_F(BoxDialogsTest, TheDemosOpenButtonGivesADiamondSpendsTheBoxForGoodAndShowsWhatItHeld) {
    RunCheckoutFile("content/script/Text.lua");
    RunCheckoutFile("content/script/GameScenes.lua");
    KX::SmartPtr<SurpriseBoxSprite> box = MakeBox("available");
    // MakeBox sends each state to test_box. Changing the one entry and calling Setup again leads
    // an available box to the demo's window instead.
    world.Run("boxDescription.dialogAvailable = 'surprisebox_available'");
    box->Setup(world.State()->GetGlobals().Get("boxDescription"));
    auto* player = dynamic_cast<MazPlayer*>(Players()->GetCurrentPlayer().get());
    ASSERT_NE(player, nullptr);
    const int diamonds = player->GetDiamonds();
    box->Click();
    KX::Dialog* window = box->GetDialog();
    ASSERT_NE(dynamic_cast<SurpriseBoxDialog*>(window), nullptr);
    ASSERT_NE(window->FindChild<KX::Button>(KX::utf8string("open"), true), nullptr);
    auto* message = window->FindChild<KX::Label>(KX::utf8string("message"), true);
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->GetText().IsEmpty());
    // Find gives -1 when the word is absent: the message must not give the surprise away.
    EXPECT_EQ(message->GetText().Find(KX::utf8string("diamond"), 0), -1) << message->GetText().c_str();
    window->FindChild<KX::Button>(KX::utf8string("open"), true)->Click();
    EXPECT_EQ(player->GetDiamonds(), diamonds + 1);
    EXPECT_EQ(box->GetState(), "spent");
    // Long enough for the 600 ms fade of the first window to end, so that only the second one is
    // left.
    Step(640);
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("surprisebox_available")));
    ASSERT_TRUE(Active()->HasDialog(KX::utf8string("surprisebox_spent"))) << "the box shows nothing of what it held";
    // The second window belongs to the same box as the first.
    EXPECT_EQ(Active()->FindDialog(KX::utf8string("surprisebox_spent"))->GetTable().Get("fromSurpriseBox"),
              box->GetTable());

    Players()->GetSurpriseBoxState()->Clear();
    Players()->LoadPlayers();
    EXPECT_EQ(Players()->GetSurpriseBoxState()->GetState(1, 2), "spent");
    // Fetched again, because loading may have replaced the player that the earlier pointer refers
    // to.
    auto* reloaded = dynamic_cast<MazPlayer*>(Players()->GetCurrentPlayer().get());
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetDiamonds(), diamonds + 1);
}

TEST_F(BoxDialogsTest, TheSizeStaysWithinItsLimitsAndTheFrameCloseButtonAndTitleFollowIt) {
    // Each side is held between 400 and 1200 by itself: 300 x 1500 becomes 400 x 1200 and 2000 x
    // 100 becomes 1200 x 400. The last case sits right on the limits and must stay as it is.
    struct Case {
        float width, height, laidWidth, laidHeight;
    } const cases[] = {{300, 1500, 400, 1200}, {800, 600, 800, 600}, {2000, 100, 1200, 400}, {400, 1200, 400, 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        world.Run("dialogs.test_sized.width = " + std::to_string(c.width) +
                  "; dialogs.test_sized.height = " + std::to_string(c.height));
        KX::SmartPtr<SurpriseBoxDialog> window =
            CreateDialogOf<SurpriseBoxDialog>(Active(), KX::utf8string("test_sized"));
        ASSERT_TRUE(window);
        Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(window.Get()));
        const float w = window->GetWidth();
        const float h = window->GetHeight();
        EXPECT_FLOAT_EQ(w, c.laidWidth);
        EXPECT_FLOAT_EQ(h, c.laidHeight);
        // The frame is 25 larger in each direction: 825 x 625 around a window of 800 x 600.
        EXPECT_FLOAT_EQ(window->GetFrame()->GetWidth(), w + 25.0f);
        EXPECT_FLOAT_EQ(window->GetFrame()->GetHeight(), h + 25.0f);
        KX::Button* close = window->GetCloseButton();
        // Positions count from the window's middle. At 800 x 600 the button's right edge lies at
        // 400 - 6 = 394 and its top at 6 - 300 = -294, so it sits 6 inside the upper right corner.
        EXPECT_FLOAT_EQ(close->GetX(), w / 2.0f - 6.0f - close->GetWidth());
        EXPECT_FLOAT_EQ(close->GetY(), 6.0f - h / 2.0f);
        KX::Label* title = window->GetTitle();
        // Places the title by its middle, so its top edge lies 10 below the window's: -290 for a
        // height of 600.
        EXPECT_FLOAT_EQ(title->GetY(), 10.0f - h / 2.0f + title->GetHeight() / 2.0f);
        EXPECT_FLOAT_EQ(title->GetX(), 0.0f);
        // Removed before the next case, which creates a window of the same name.
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(window.Get()));
    }
}

TEST_F(BoxDialogsTest, TheFramesCloseButtonAndTitleLieAboveTheContentAndItsLayoutsRun) {
    KX::SmartPtr<SurpriseBoxDialog> window = ShowCounted<SurpriseBoxDialog>("test_box");
    ASSERT_TRUE(window);
    // At least once: the number of layout runs is not fixed.
    EXPECT_GE(Number("pictureLayouts"), 1);
    // Drawn last: the content layer that holds them is the dialog's last child.
    KX::GameNode* last = window->GetLastChild();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(window->GetFrame()->GetParent(), last);
    EXPECT_EQ(window->GetCloseButton()->GetParent(), last);
    EXPECT_EQ(window->GetTitle()->GetParent(), last);
}

TEST_F(BoxDialogsTest, CloseFadesOutOverSixHundredMsThenLeavesAndAWindowWithoutABoxChangesNothing) {
    KX::SmartPtr<SurpriseBoxDialog> window = ShowCounted<SurpriseBoxDialog>("test_box");
    ASSERT_TRUE(window);
    KX::TestSupport::LogCapture log;
    // Tries a window with no box at all and then one whose fromSurpriseBox is an empty table.
    // Neither call may raise an error or leave an entry in the profile.
    world.Run("d.setSurpriseBoxState('spent'); d.fromSurpriseBox = {}; d.setSurpriseBoxState('spent')");
    EXPECT_EQ(window->GetSurpriseBox(), nullptr);
    EXPECT_TRUE(Players()->GetSurpriseBoxState()->GetEntries().Count() == 0);
    // Without its first letter the word matches both "Error" and "error".
    EXPECT_EQ(log.Count("rror"), 0) << log.Text();

    window->GetCloseButton()->Click();
    Step(304);
    // After 304 of 600 ms about 0.49 of the opacity is left. The next step brings the total to 624
    // ms, just past the end.
    EXPECT_NEAR(window->GetColor().alpha, 0.5f, 0.05f);
    EXPECT_TRUE(Active()->HasDialog(KX::utf8string("test_box")));
    Step(320);
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("test_box")));
    // The test's own pointer keeps the window readable after it has left the scene.
    EXPECT_TRUE(window->IsObsolete());
    // Its own close: the script's onClose is not run.
    EXPECT_EQ(Number("closes"), 0);
}

// One network button is a direct child and the other sits inside a row, so both depths are tried.
// The second notice has neither a close nor a map button.
const char* const kNoDiamonds = R"(
dialogs.test_no_diamonds = { class = 'NoDiamondsDialog', name = 'test_no_diamonds', children = {
    { class = 'Button', name = 'close' }, { class = 'Button', name = 'map' },
    { class = 'Sprite', name = 'row', children = { { class = 'Button', name = 'login' } } },
    { class = 'Button', name = 'open_neighbors' } } }
dialogs.test_bare_notice = { class = 'NoDiamondsDialog', name = 'test_bare_notice',
    children = { { class = 'Label', name = 'message' } } }
)";

TEST_F(BoxDialogsTest, TheNoticeLeadsToTheMapClosesByItsButtonAndNeverShowsTheNetworkButtons) {
    world.Run(kNoDiamonds);
    KX::SmartPtr<NoDiamondsDialog> notice = ShowCounted<NoDiamondsDialog>("test_no_diamonds");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->IsModal());
    // Null means the buttons have been taken out of the notice, not merely hidden.
    for (const char* gone : {"login", "open_neighbors"})
        EXPECT_EQ(notice->FindChild(KX::utf8string(gone), true), nullptr) << gone;
    notice->GetMapButton()->Click();
    // The map is only asked for here. The notice is still there to be closed below.
    EXPECT_EQ(Requested(), "map");

    ASSERT_NE(notice->FindChild<KX::Button>(KX::utf8string("close"), true), nullptr);
    notice->FindChild<KX::Button>(KX::utf8string("close"), true)->Click();
    // One in all, for the two clicks together.
    EXPECT_EQ(Number("closes"), 1);
    EXPECT_NE(notice->GetState(), KX::Dialog::kStateShown);
}

TEST_F(BoxDialogsTest, ANoticeWithoutItsButtonsStillOpensAndReportsTheMissingMapOnce) {
    world.Run(kNoDiamonds);
    KX::TestSupport::LogCapture log;
    for (int show = 0; show < 2; ++show) {
        KX::SmartPtr<NoDiamondsDialog> notice = ShowCounted<NoDiamondsDialog>("test_bare_notice");
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->GetMapButton(), nullptr);
        // There is no button to click, so the notice is closed from code. The step after it gives
        // it time to leave before it is shown a second time.
        notice->Close();
        Step(400);
    }
    EXPECT_EQ(Number("closes"), 2);
    // One message over both showings: the second does not repeat it.
    EXPECT_EQ(log.Count("\"map\""), 1) << log.Text();
}

// Entries count from 0 in C++ but from 1 in these lists, so entry 1 is 'muffin & co' with mapping
// 7. Entry 0 maps to 'a', which has only a short title, and entry 2 has no mapping at all. The
// space and the "&" are there to try the encoding of the address.
const char* const kCrossPromotion = R"(
redirectorURL = 'https://example.org/r'
gameToShow = { 'first', 'muffin & co' }
gameMapping = { 'a', 7 }
texts.FAMILY_TREE_EXPANDED_HEADER_7 = 'Seven, expanded'
texts.FAMILY_TREE_HEADER_7 = 'Seven'
texts.FAMILY_TREE_HEADER_a = 'First'
dialogs.test_cross = { class = 'CrossPromotionDialog', name = 'test_cross', children = {
    { class = 'Label', name = 'dialogTitle', text = 'Layout title' },
    { class = 'Sprite', name = 'gameImage', width = 64, height = 40 },
    { class = 'Button', name = 'play' }, { class = 'Button', name = 'close' } } }
resourceList = resourceList or {}
)";

// Adds an episode with three cross promotion entries and a fresh current player whose profile has
// a place for each of them.
class CrossPromotionTest : public BoxDialogsTest {
protected:
    void SetUp() override {
        BoxDialogsTest::SetUp();
        if (HasFatalFailure()) return;
        player = UseEpisodes(R"(episodeLevels = { { crossPromotion = { 1, 2, 3 },
            shifts = { { { "a1.lua" } }, { { "a2.lua" } }, { { "a3.lua" } } } } })");
        ASSERT_NE(player, nullptr);
        // A profile made after the episodes, so that it holds their entries.
        auto fresh = std::make_shared<MazPlayer>(KX::utf8string("Cross"));
        Players()->AddPlayer(fresh, false);
        Players()->SetCurrentPlayer(fresh);
        // Stays valid after this function, because the player manager shares ownership of the
        // profile.
        player = fresh.get();
        world.Run(kCrossPromotion);
    }
    KX::SmartPtr<CrossPromotionDialog> ShowEntry(int index) {
        KX::SmartPtr<CrossPromotionDialog> card =
            CreateDialogOf<CrossPromotionDialog>(Active(), KX::utf8string("test_cross"));
        if (!card) return card;
        // The entry is chosen before the card is shown, since showing it marks that entry in the
        // profile and fills in its title.
        card->SetGameIndex(index);
        Count(card.Get());
        Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
        return card;
    }
    MazPlayer* player = nullptr;
};

TEST_F(CrossPromotionTest, PlayOpensTheGamesPageOncePaysOneDiamondAndMarksTheEntryOpened) {
    ASSERT_EQ(player->GetCrossPromotion().size(), 3u);
    // Stands in for the program that opens web pages and records how it was called, so it must be
    // in place before the click.
    KX::Test::StandInOpener opener;
    KX::SmartPtr<CrossPromotionDialog> card = ShowEntry(1);
    ASSERT_TRUE(card);
    // An entry reads -1 until its card has been shown, 0 once it has, and 1 after its page was
    // opened.
    EXPECT_EQ(player->GetCrossPromotion()[1], 0);
    EXPECT_EQ(player->GetCrossPromotion()[0], -1);
    // The layout's size wins over the picture's.
    EXPECT_FLOAT_EQ(card->GetGameImage()->GetWidth(), 64.0f);
    EXPECT_FLOAT_EQ(card->GetGameImage()->GetHeight(), 40.0f);

    const int diamonds = player->GetDiamonds();
    card->GetPlayButton()->Click();
    const std::string record = opener.WaitForRecord(2);
    EXPECT_NE(record.find("argc=1\n[https://example.org/r?"), std::string::npos) << record;
    EXPECT_NE(record.find("ac=up"), std::string::npos) << record;
    // The space becomes %20 and the "&" becomes %26. A bare "&" would end the id and begin another
    // parameter.
    EXPECT_NE(record.find("id=muffin%20%26%20co"), std::string::npos) << record;
    EXPECT_EQ(player->GetDiamonds(), diamonds + 1);
    EXPECT_EQ(player->GetCrossPromotion()[1], 1);
    EXPECT_EQ(Number("closes"), 1);
    Step(400);
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("test_cross")));
    // One launch, however long one waits.
    EXPECT_EQ(opener.SettledRecord(), record);

    // Shown again, the entry reads "shown" again; close pays nothing.
    card = ShowEntry(1);
    ASSERT_TRUE(card);
    EXPECT_EQ(player->GetCrossPromotion()[1], 0);
    card->GetCloseButton()->Click();
    EXPECT_EQ(player->GetDiamonds(), diamonds + 1);
    // The record is still that of the first launch, so closing the card opened no page.
    EXPECT_EQ(opener.SettledRecord(), record);
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("BROWSER_NOT_OPENED")));

    // With no browser to start the player is told so, not left wondering.
    opener.Remove();
    // Gives the closed card time to leave before one of the same name is shown.
    Step(400);
    card = ShowEntry(1);
    ASSERT_TRUE(card);
    card->GetPlayButton()->Click();
    EXPECT_TRUE(Active()->HasDialog(KX::utf8string("BROWSER_NOT_OPENED")));
}

TEST_F(CrossPromotionTest, TheExpandedTitleWinsThenTheShortOneThenTheLayoutsText) {
    // Entry 1 has both titles and takes the expanded one, entry 0 has only the short one, and
    // entry 2 has neither and keeps the text of the layout.
    struct Case {
        int index;
        const char* title;
    } const cases[] = {{1, "Seven, expanded"}, {0, "First"}, {2, "Layout title"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        KX::SmartPtr<CrossPromotionDialog> card = ShowEntry(c.index);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->GetTitle()->GetText(), c.title);
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
    }
}

TEST_F(CrossPromotionTest, AnAddressOfAnotherSchemeIsNeverOpenedButTheDiamondIsPaid) {
    KX::Test::StandInOpener opener;
    world.Run("redirectorURL = 'file:///etc/passwd'");
    KX::TestSupport::LogCapture log;
    KX::SmartPtr<CrossPromotionDialog> card = ShowEntry(0);
    ASSERT_TRUE(card);
    const int diamonds = player->GetDiamonds();
    card->GetPlayButton()->Click();
    EXPECT_EQ(opener.SettledRecord(), "");
    // The quote is left open in the searched text, because more may follow the address in the
    // message.
    EXPECT_EQ(log.Count("Refused to open 'file:///etc/passwd"), 1) << log.Text();
    // The reward hangs on the click, not on whether a page was opened.
    EXPECT_EQ(player->GetDiamonds(), diamonds + 1);
}

}  // namespace
