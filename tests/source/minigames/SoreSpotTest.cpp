/*
 * Plays the sore spot minigame through pointer messages and timed updates: a magnifying glass is
 * dragged over a patient picture, a hidden spot shows while it lies under the lens, and unbroken
 * contact for the scan time finds it. The fixture loads a Lua table, opens the game in a hosted
 * frame and keeps pointers to both for the test body. Presses, moves and releases only deliver a
 * message here, so the tests tick the frame before they check the glass or a scan. A derived
 * fixture loads the demo's own scripts instead and plays each difficulty to a win.
 */
#include "source/minigames/SoreSpot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Factory.h"
#include "engine/core/ObjectFactory.h"
#include "engine/widgets/Button.h"
#include "tests/source/minigames/MinigameTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// A patient picture 1200 x 800 around the frame's centre; a glass 300 x 300
// whose lens (scale 1, offset 65) spans x - 135 to x + 15 of the pointer, and
// likewise in y; a scan of 0.8 s. Easy hides two spots far apart, hard two
// spots 20 apart, so one lens covers both.
const char* const kSoreSpotTable = R"(
SoreSpot = {
    heartPoints = 5,
    MagnifyingGlassScale = 1,
    offset_mag = 65.9,
    MagnifyingGlass = { class = 'Sprite', name = 'glass', width = 300, height = 300 },
    variations = {
        { difficulty = 'easy', hearts = { 30000, 20000, 10000 }, scan_duration = 0.8,
          shapes = {
              { name = 'patient', isBackground = true, x = -600, y = -400, width = 1200, height = 800 },
              { name = 'decor', x = 0, y = 0, width = 10, height = 10, visible = true },
              { isButton = true, x = 100, y = 100, width = 40, height = 40 },
              { isButton = true, x = 400, y = -200, width = 40, height = 40 },
          } },
        { difficulty = 'hard', hearts = { 20000, 10000, 5000 }, scan_duration = 0.5,
          shapes = {
              { name = 'patient', isBackground = true, x = -600, y = -400, width = 1200, height = 800 },
              { isButton = true, x = 100, y = 100, width = 40, height = 40 },
              { isButton = true, x = 120, y = 120, width = 40, height = 40 },
          } },
    },
}
)";

// The updates of 16 ms that a scan of 0.8 s takes.
constexpr int kSoreSpotScanUpdates = 50;

// The helpers go through frame without a check, so a test has to assert that OpenSoreSpot
// succeeded before it uses them.
class SoreSpotGame : public MinigameTest::MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        world.Run(kSoreSpotTable);
        // This has to be done before a game is opened, and on the same player the hosted game will
        // use.
        if (MazPlayer* player = Player()) player->MarkMinigameTutorialShown(KX::utf8string("sorespot"));
    }

    // Returns true even for a game that ended at once because its description was bad: only a
    // frame that is still running gets the first tick of 100 ms, and the result says just whether
    // a game was made.
    bool OpenSoreSpot(const char* difficulty = "easy") {
        game = OpenHosted<SoreSpot>("sorespot", difficulty, frame);
        if (!frame) return false;
        if (frame->GetState() == MinigameDialog::kStateRunning) frame->Tick(100);
        return game != nullptr;
    }
    // Tests think in frame coordinates, whose origin is the middle of the picture; the pointer
    // messages need global ones.
    KX::Pointf Screen(float x, float y) { return frame->LocalToGlobal(x, y, true); }
    // Presses at (x, y) of the frame, away from any shown spot.
    void PressAt(float x, float y) {
        const KX::Pointf at = Screen(x, y);
        Press(at.x, at.y);
    }
    void MoveTo(float x, float y) {
        const KX::Pointf at = Screen(x, y);
        Move(at.x, at.y);
    }
    void ReleaseAt(float x, float y) {
        const KX::Pointf at = Screen(x, y);
        Release(at.x, at.y);
    }
    // Presses where the lens covers the spot (x, y) and lets the update see it.
    void GlassOver(float x, float y) {
        // With 60 added the spot sits in the middle of the lens: for a spot at 100 the pointer is
        // at 160 and the lens spans 25 to 175. The press also falls beyond the spot's button,
        // which is 40 wide from its corner, so it moves the glass instead of pressing the button.
        PressAt(x + 60.0f, y + 60.0f);
        frame->Tick(16);
    }
    void Updates(int count) {
        for (int i = 0; i < count; ++i) frame->Tick(16);
    }

    MinigameDialog* frame = nullptr;
    SoreSpot* game = nullptr;
};

TEST_F(SoreSpotGame, TheDescriptionMakesHiddenSpotsTheirCheckboxesAndTheGlass) {
    ASSERT_TRUE(OpenSoreSpot());
    // Of the four easy shapes only the two with isButton count as spots; the background and the
    // decor do not.
    EXPECT_EQ(game->GetSpotCount(), 2);
    EXPECT_EQ(frame->GetCheckboxes().Count(), 2);
    EXPECT_EQ(game->GetHeartPoints(), 5);
    // The table gives seconds, the game keeps milliseconds: 0.8 becomes 800.
    EXPECT_FLOAT_EQ(game->GetScanDuration(), 800.0f);
    EXPECT_EQ(game->GetBackgroundRect(), KX::Rectf(-600.0f, -400.0f, 1200.0f, 800.0f));
    for (int id : {0, 1}) {
        ASSERT_NE(game->GetSpot(id), nullptr);
        EXPECT_FALSE(game->GetSpot(id)->IsVisible());
        EXPECT_FALSE(game->GetScanTimer(id)->IsRunningFlag());
    }
    ASSERT_NE(game->GetMagnifyingGlass(), nullptr);
    EXPECT_EQ(frame->FindChild(KX::utf8string("glass"), true), game->GetMagnifyingGlass());
}

TEST_F(SoreSpotGame, TheGlassFollowsThePointerOnlyWhilePressedAndStaysOverThePicture) {
    ASSERT_TRUE(OpenSoreSpot());
    KX::Sprite* glass = game->GetMagnifyingGlass();
    PressAt(-300.0f, 250.0f);
    frame->Tick(16);
    // The glass's middle is placed 50 left of and 50 above the pointer: -300 - 50 = -350 and 250 -
    // 50 = 200.
    EXPECT_EQ(glass->GetLocation(), KX::Pointf(-350.0f, 200.0f));
    // The lens: 150 square, 65 in from the glass's corner.
    EXPECT_EQ(game->GetLensRect(), KX::Rectf(-435.0f, 115.0f, 150.0f, 150.0f));
    MoveTo(900.0f, -700.0f);
    frame->Tick(16);
    // The pointer is limited first and the shift of 50 comes after: 900 becomes 600 and then 550,
    // -700 becomes -400 and then -450. That is why the glass itself can lie beyond the half extent
    // of 400 in y.
    EXPECT_EQ(glass->GetLocation(), KX::Pointf(550.0f, -450.0f)) << "held at the picture's half extents";
    // An update without a mouse message leaves it.
    frame->Tick(16);
    EXPECT_EQ(glass->GetLocation(), KX::Pointf(550.0f, -450.0f));
    ReleaseAt(900.0f, -700.0f);
    MoveTo(0.0f, 0.0f);
    frame->Tick(16);
    EXPECT_EQ(glass->GetLocation(), KX::Pointf(550.0f, -450.0f)) << "released: the glass stays";
}

TEST_F(SoreSpotGame, ASpotIsFoundAfterExactlyTheScanDurationOfContactAndMovingAwayStartsItOver) {
    ASSERT_TRUE(OpenSoreSpot());
    CmTest::SoundRecorder sounds;
    // The second spot: seen, then left before its scan is done.
    GlassOver(400.0f, -200.0f);
    EXPECT_TRUE(game->GetSpot(1)->IsVisible());
    Updates(30);
    MoveTo(0.0f, 0.0f);
    frame->Tick(16);
    EXPECT_FALSE(game->GetSpot(1)->IsVisible());
    // The timer goes back to 0 rather than pausing, so the earlier 496 ms must not shorten the
    // next scan.
    EXPECT_EQ(game->GetScanTimer(1)->GetTime(), 0);
    // Back over it, the whole scan again; the update that shows it counts.
    MoveTo(460.0f, -140.0f);
    frame->Tick(16);
    // The update after the move was the first, so 48 more make 49, or 784 ms. The next one reaches
    // 50 x 16 = 800 ms, and exactly 800 is enough.
    Updates(kSoreSpotScanUpdates - 2);
    EXPECT_FALSE(game->IsFound(1));
    frame->Tick(16);
    EXPECT_TRUE(game->IsFound(1));
    EXPECT_FALSE(game->GetSpot(1)->IsVisible());
    EXPECT_EQ(game->GetSpotsFound(), 1);
    // Checkboxes are ticked in the order of finding, not by spot id: spot 1 is found first and
    // ticks checkbox 0.
    EXPECT_EQ(frame->GetCheckboxes()[0]->GetFrame(), 1);
    EXPECT_EQ(frame->GetCheckboxes()[1]->GetFrame(), 0);
    EXPECT_EQ(Asked(sounds, "minigame_correct"), 1);
    EXPECT_NE(frame->FindChild(KX::utf8string("right_mark"), true), nullptr);
    // Staying over a found spot finds nothing more.
    Updates(kSoreSpotScanUpdates);
    EXPECT_EQ(game->GetSpotsFound(), 1);
    EXPECT_FALSE(game->GetSpot(1)->IsVisible());
    ReleaseAt(460.0f, -140.0f);

    // Letting go over the first spot leaves the glass there, and it is found.
    PressAt(0.0f, 0.0f);
    MoveTo(160.0f, 160.0f);
    frame->Tick(16);
    ReleaseAt(160.0f, 160.0f);
    // The update before the release counts as the first, so the scan must run on through the
    // release for the 50th update to complete it.
    Updates(kSoreSpotScanUpdates - 2);
    EXPECT_FALSE(game->IsFound(0));
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
    frame->Tick(16);
    EXPECT_TRUE(game->IsFound(0));
    // The last find ends the game within the same update, with no further tick or input.
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    EXPECT_TRUE(frame->WasSuccess());
}

TEST_F(SoreSpotGame, ASpotOnTheLensBorderIsNotUnderIt) {
    // The pointer against the first spot (100, 100): the lens spans
    // pointer - 135 to pointer + 15 on each axis.
    struct Case {
        float dx, dy;
        bool under;
    } const cases[] = {
        {135.0f, 60.0f, false}, {134.0f, 60.0f, true},  // left edge
        {-15.0f, 60.0f, false}, {-14.0f, 60.0f, true},  // right edge
        {60.0f, 135.0f, false}, {60.0f, 134.0f, true},  // top edge
        {60.0f, -15.0f, false}, {60.0f, -14.0f, true},  // bottom edge
    };
    ASSERT_TRUE(OpenSoreSpot());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointer at spot + (" << c.dx << ", " << c.dy << ")");
        PressAt(100.0f + c.dx, 100.0f + c.dy);
        frame->Tick(16);
        EXPECT_EQ(game->GetSpot(0)->IsVisible(), c.under);
        EXPECT_EQ(game->GetScanTimer(0)->IsRunningFlag(), c.under);
        // Takes the glass far from both spots, which hides the spot and stops its timer before the
        // next case. The old drag has to be released first so that a new press can begin, and the
        // glass moves only while pressed.
        ReleaseAt(-500.0f, -300.0f);
        PressAt(-500.0f, -300.0f);
        frame->Tick(16);
        ReleaseAt(-500.0f, -300.0f);
    }
    // No case keeps contact for more than one update of 16 ms, far below the scan time.
    EXPECT_EQ(game->GetSpotsFound(), 0);
}

TEST_F(SoreSpotGame, APressOnAShownSpotGoesToItsButtonAndDoesNotMoveTheGlass) {
    ASSERT_TRUE(OpenSoreSpot());
    GlassOver(100.0f, 100.0f);
    // After the release the glass stays, so the spot is still shown and its button can take the
    // next press.
    ReleaseAt(160.0f, 160.0f);
    ASSERT_TRUE(game->GetSpot(0)->IsVisible());
    const KX::Pointf glass = game->GetMagnifyingGlass()->GetLocation();
    // 10 inside the corner of the button, which spans 100 to 140 on both axes.
    PressAt(110.0f, 110.0f);
    EXPECT_FALSE(game->IsPressed());
    // A move with the pointer down would drag the glass if the press had reached the game.
    MoveTo(-400.0f, -300.0f);
    frame->Tick(16);
    EXPECT_EQ(game->GetMagnifyingGlass()->GetLocation(), glass);
    ReleaseAt(-400.0f, -300.0f);
}

TEST_F(SoreSpotGame, TwoSpotsUnderTheLensAreFoundTogetherAndTheWinPaysTheGroup) {
    ASSERT_TRUE(OpenSoreSpot("hard"));
    const int scoreBefore = shift->GetScore().GetValue();
    CmTest::SoundRecorder sounds;
    // The pointer goes to 170, so the lens spans 35 to 185 and holds both spots, at 100 and at
    // 120; the press misses the second button, which ends at 160.
    GlassOver(110.0f, 110.0f);
    // 0.5 s: the 32nd update of 16 ms, counting the one that showed them.
    Updates(30);
    EXPECT_EQ(game->GetSpotsFound(), 0);
    frame->Tick(16);
    EXPECT_EQ(game->GetSpotsFound(), 2);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    EXPECT_TRUE(frame->WasSuccess());
    EXPECT_EQ(Asked(sounds, "minigame_successful"), 1);
    ReleaseAt(170.0f, 170.0f);
    // The ended frame needs further ticks before it is closed, and the payment is checked only
    // then: 3 hearts at 5 points each add 15.
    frame->Tick(16);
    frame->Tick(16);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
    EXPECT_EQ(group->gained, 3);
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore + 3 * 5);
}

TEST_F(SoreSpotGame, ReleasingAfterTheTimeRanOutKeepsTheLoss) {
    ASSERT_TRUE(OpenSoreSpot());
    // The lens spans -535 to -385 in x here, clear of both spots, so nothing is found while the
    // time runs out with the pointer down.
    PressAt(-400.0f, -300.0f);
    CmTest::SoundRecorder sounds;
    while (frame->GetState() == MinigameDialog::kStateRunning) frame->Tick(1000);
    ReleaseAt(-400.0f, -300.0f);
    EXPECT_FALSE(frame->WasSuccess());
    EXPECT_EQ(game->GetSpotsFound(), 0);
    EXPECT_EQ(Asked(sounds, "minigame_unsuccessful"), 1);
    EXPECT_EQ(Asked(sounds, "minigame_successful"), 0);
}

TEST_F(SoreSpotGame, ADescriptionThatCannotBePlayedEndsFailedAtOnceAndSaysWhy) {
    // Each change is run on a fresh copy of the table and must leave its reason in the log. Shape
    // and variation numbers in the messages count from 1 as in Lua.
    struct Case {
        const char* change;
        const char* logged;
        bool buttonsAreSprites;
    } const cases[] = {
        {"SoreSpot.MagnifyingGlass = nil", "\"MagnifyingGlass\" is missing", false},
        {"SoreSpot.MagnifyingGlass = { class = 'NoSuchNode' }", "\"MagnifyingGlass\" is missing", false},
        {"SoreSpot.variations[1].shapes[1].isBackground = false", "no \"isBackground\" picture", false},
        {"SoreSpot.variations[1].shapes[2] = 7", "shape 2 of variation 1 is no table", false},
        {"", "shape 3 of variation 1 is a spot but makes no button", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Restores the whole table, so that a change made by one case does not carry over into the
        // next.
        world.Run(kSoreSpotTable);
        world.Run(c.change);
        // A "Button" the factory makes as a plain sprite.
        if (c.buttonsAreSprites)
            world.App().GetObjectFactory()->RegisterFactory(KX::utf8string("Button"),
                                                            std::make_shared<KX::FactoryFor<KX::Sprite>>());
        KX::TestSupport::LogCapture log;
        ASSERT_TRUE(OpenSoreSpot());
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
        EXPECT_FALSE(frame->WasSuccess());
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        // A game that could not be set up may lack its glass or spots, so input and a direct tick
        // on it must still do no harm.
        PressAt(160.0f, 160.0f);
        game->Tick(16);
        ReleaseAt(160.0f, 160.0f);
        frame->Tick(16);
        frame->Tick(16);
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
        // Takes the closed frame out of the scene before the next case opens its own.
        Scene()->RemoveDialog(KX::SmartPtr<KX::Dialog>(frame));
    }
}

// The demo's own table, read from the checkout.
class DemoSoreSpot : public SoreSpotGame {
protected:
    // The checkout's scripts run after the base SetUp, so their SoreSpot table replaces the small
    // one loaded there.
    void SetUp() override {
        SoreSpotGame::SetUp();
        for (const char* file : {"content/engine/sprites.lua", "content/script/minigames/SoreSpot.lua"})
            RunCheckoutFile(file);
    }
};

TEST_F(DemoSoreSpot, EachDifficultyIsWonByHoldingTheLensOverEverySpot) {
    const float offset = static_cast<float>(world.Run("return SoreSpot.offset_mag").AsNumber());
    const float side = 150.0f * static_cast<float>(world.Run("return SoreSpot.MagnifyingGlassScale").AsNumber());
    for (const char* difficulty : {"easy", "medium", "hard"}) {
        SCOPED_TRACE(difficulty);
        KX::TestSupport::LogCapture log;
        ASSERT_TRUE(OpenSoreSpot(difficulty));
        EXPECT_EQ(game->GetDifficultyName(), difficulty);
        EXPECT_FALSE(game->IsUnplayable()) << log.Text();
        EXPECT_GT(game->GetSpotCount(), 0);
        const KX::Rectf& picture = game->GetBackgroundRect();
        // Where the pointer centres the lens on a spot: it must lie within
        // the picture's half extents, or the glass could not go there.
        const float toLens = 50.0f + game->GetMagnifyingGlass()->GetWidth() / 2.0f - offset - side / 2.0f;
        // Rounds down and adds one, so a duration that is no multiple of 16 ms is still covered:
        // 500 ms gives 32 updates, 800 ms gives 51.
        const int scanUpdates = static_cast<int>(game->GetScanDuration() / 16.0f) + 1;
        for (int id = 0; id < game->GetSpotCount(); ++id) {
            SCOPED_TRACE(id);
            const KX::Pointf pointer(game->GetSpot(id)->GetX() + toLens, game->GetSpot(id)->GetY() + toLens);
            EXPECT_LE(std::abs(pointer.x), picture.width / 2.0f);
            EXPECT_LE(std::abs(pointer.y), picture.height / 2.0f);
            // The lens may have covered this spot while an earlier one was scanned. The reach
            // checks stand above this line so that they hold for such a spot too.
            if (game->IsFound(id)) continue;
            PressAt(pointer.x, pointer.y);
            Updates(scanUpdates);
            ReleaseAt(pointer.x, pointer.y);
            EXPECT_TRUE(game->IsFound(id));
        }
        EXPECT_TRUE(frame->WasSuccess());
        CloseNow(frame);
    }
}

}  // namespace
