/*
 * Plays the removal minigame inside its dialog frame and checks which drags pull an object out,
 * how play passes to the next object, and how a win, a loss or an unplayable table ends. The
 * fixture loads the game's table, and a test that changes the table does so before Start, which
 * opens the frame and gives it a first tick. Input then goes through the application's input
 * handler at points given relative to the frame. A press or release is checked as soon as it is
 * sent, while a move is followed by a 16 ms tick.
 */
#include "source/minigames/Removal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/graphics/Image.h"
#include "tests/source/minigames/MinigameTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// A band 40 either side of an object's axis, the pull line 100 beyond it.
// "easy": a horizontal object at (0, 0), then one pulled up at (300, 300);
// the four others each hold one object at (100, 50) of one orientation.
const char* const kRemovalTable = R"(
local hearts = { 30000, 20000, 10000 }
local function one(dir, flipped)
    return { { class = 'Sprite', name = 'removal_skin', visible = true },
             { isTask = true, dir = dir, flipped = flipped, x = 100, y = 50 } }
end
Removal = {
    heartPoints = 5,
    yBoundLimit = 40.7,
    xBoundLimit = 100.9,
    TIME_UNTIL_IDLE = 5000,
    ANIMATION_TIMING = 250,
    arrow = { class = 'Sprite', name = 'removal_arrow' },
    variations = {
        { difficulty = 'easy', hearts = hearts, shapes = {
            { isTask = true, dir = 'horizontal', name = 'first', x = 0, y = 0 },
            { isTask = true, dir = 'vertical', flipped = 1, name = 'second', x = 300, y = 300 } } },
        { difficulty = 'right', hearts = hearts, shapes = one('horizontal', false) },
        { difficulty = 'left', hearts = hearts, shapes = one('horizontal', true) },
        { difficulty = 'down', hearts = hearts, shapes = one('vertical', false) },
        { difficulty = 'up', hearts = hearts, shapes = one('vertical', true) },
    },
}
)";

class RemovalGame : public MinigameTest::MinigameFixture {
protected:
    // The base runs first because it makes the shift, hero and patient group that a frame is
    // opened for. It marks just the bandaid tutorial as seen, so the removal one is marked here to
    // have play start timed.
    void SetUp() override {
        MinigameFixture::SetUp();
        world.Run(kRemovalTable);
        Player()->MarkMinigameTutorialShown(KX::utf8string("removal"));
    }
    // The removal frame, placed and timed; false when no removal game opened.
    bool Start(const char* difficulty = "easy") {
        frame = OpenGame("removal", difficulty);
        game = frame ? dynamic_cast<Removal*>(frame->GetMinigame()) : nullptr;
        if (!game) return false;
        // The input helpers below add the frame's position to their points, so the frame has to be
        // placed before the first press. These 100 ms also count towards the arrow's animation.
        frame->Tick(100);
        return true;
    }
    void PressAt(float x, float y) { Press(frame->GetX() + x, frame->GetY() + y); }
    void ReleaseAt(float x, float y) { Release(frame->GetX() + x, frame->GetY() + y); }
    // The tick lets the game act on the new position before the test looks at it.
    void MoveTo(float x, float y) {
        Move(frame->GetX() + x, frame->GetY() + y);
        frame->Tick(16);
    }

    // Both pointers are set anew by Start, so neither may be used across a CloseNow followed by
    // another Start.
    MinigameDialog* frame = nullptr;
    Removal* game = nullptr;
};

// The object at (100, 50): a press must be behind it, strictly inside the
// band; on it or ahead of it, or on the band's edge, starts nothing.
TEST_F(RemovalGame, APressStartsADragOnlyBehindTheObjectInsideItsBand) {
    // With the object at (100, 50), "right" needs x below 100 and y between 10 and 90. The press
    // at (60, 90) is refused although the table says 40.7, which shows that the limit is cut to
    // 40. For "down" and "up" the band runs across x instead, from 60 to 140.
    struct Case {
        const char* orientation;
        float x, y;
        bool drags;
    } const cases[] = {
        {"right", 60.0f, 70.0f, true},   {"right", 60.0f, 95.0f, false},  {"right", 60.0f, 90.0f, false},
        {"right", 140.0f, 50.0f, false}, {"right", 100.0f, 50.0f, false}, {"left", 140.0f, 30.0f, true},
        {"left", 140.0f, 5.0f, false},   {"left", 60.0f, 50.0f, false},   {"down", 80.0f, 10.0f, true},
        {"down", 150.0f, 10.0f, false},  {"down", 100.0f, 90.0f, false},  {"up", 120.0f, 90.0f, true},
        {"up", 50.0f, 90.0f, false},     {"up", 100.0f, 10.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " at " << c.x << ", " << c.y);
        ASSERT_TRUE(Start(c.orientation));
        PressAt(c.x, c.y);
        EXPECT_EQ(game->IsDragging(), c.drags);
        CloseNow(frame);
    }
}

// Each object comes out only strictly past its pull line, in its own direction.
TEST_F(RemovalGame, ADragPullsTheObjectOutStrictlyPastTheLineInItsDirection) {
    // The lines lie 100 from the object at (100, 50): x = 200 and x = 0 for the horizontal pulls,
    // y = 150 and y = -50 for the vertical ones. The 10 units of sideways drift stay well inside
    // the band.
    struct Case {
        const char* orientation;
        float pressX, pressY, lineX, lineY, pastX, pastY;
    } const cases[] = {
        {"right", 60.0f, 50.0f, 200.0f, 60.0f, 201.0f, 60.0f},
        {"left", 140.0f, 50.0f, 0.0f, 40.0f, -1.0f, 40.0f},
        {"down", 100.0f, 10.0f, 110.0f, 150.0f, 110.0f, 151.0f},
        {"up", 100.0f, 90.0f, 90.0f, -50.0f, 90.0f, -51.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        ASSERT_TRUE(Start(c.orientation));
        PressAt(c.pressX, c.pressY);
        ASSERT_TRUE(game->IsDragging());
        MoveTo(c.lineX, c.lineY);
        EXPECT_EQ(game->GetRemoved(), 0);
        EXPECT_TRUE(game->IsDragging());
        // One unit further finishes the same drag, with no new press.
        MoveTo(c.pastX, c.pastY);
        EXPECT_EQ(game->GetRemoved(), 1);
        EXPECT_FALSE(game->GetItem(0)->IsVisible());
        EXPECT_FALSE(game->IsDragging());
        CloseNow(frame);
    }
}

// The first object's line is at x = 100, so the move to 120 passes it. The second is pulled up
// from (300, 300), so it is pressed below, at y = 350, and its line is at y = 200.
TEST_F(RemovalGame, ObjectsComeOutInOrderWithTheArrowOnTheNextAndTheLastWins) {
    ASSERT_TRUE(Start());
    CmTest::SoundRecorder sounds;
    KX::Sprite* arrow = game->GetArrow();
    EXPECT_FLOAT_EQ(arrow->GetRotation(), 0.0f);
    EXPECT_FALSE(arrow->IsFlippedHorizontally());
    const int scoreBefore = shift->GetScore().GetValue();
    // The second object cannot be started before the first is out.
    PressAt(300.0f, 350.0f);
    EXPECT_FALSE(game->IsDragging());
    ReleaseAt(300.0f, 350.0f);
    PressAt(-30.0f, 0.0f);
    MoveTo(120.0f, 10.0f);
    ASSERT_EQ(game->GetCurrent(), 1);
    EXPECT_NE(frame->FindChild(KX::utf8string("right_mark"), true), nullptr);
    EXPECT_EQ(Asked(sounds, "minigame_correct"), 2) << "the mark's and the pull's";
    EXPECT_FLOAT_EQ(arrow->GetX(), 300.0f);
    EXPECT_FLOAT_EQ(arrow->GetY(), 300.0f);
    // A vertical object turns the arrow a quarter turn, and flipped = 1 in the table counts as
    // true just as a boolean does.
    EXPECT_NEAR(arrow->GetRotation(), 1.5707963f, 1e-6f);
    EXPECT_TRUE(arrow->IsFlippedHorizontally());
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
    ReleaseAt(120.0f, 10.0f);
    PressAt(300.0f, 350.0f);
    MoveTo(310.0f, 150.0f);
    EXPECT_EQ(game->GetRemoved(), 2);
    EXPECT_FALSE(arrow->IsVisible());
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    EXPECT_TRUE(frame->WasSuccess());
    frame->Tick(16);
    frame->Tick(16);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
    EXPECT_EQ(group->gained, 3);
    // All three hearts are kept, at 5 points each: 3 x 5 = 15.
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore + 15);
}

TEST_F(RemovalGame, LeavingTheBandSidewaysCancelsTheDragUntilTheNextPress) {
    ASSERT_TRUE(Start("right"));
    PressAt(60.0f, 50.0f);
    // y = 91 is 41 from the axis, just outside the band, while x = 150 is still short of the line
    // at 200, so it is the sideways step that ends the drag.
    MoveTo(150.0f, 91.0f);
    EXPECT_FALSE(game->IsDragging());
    // Back in the band and past the line, without a new press: nothing.
    MoveTo(250.0f, 50.0f);
    EXPECT_EQ(game->GetRemoved(), 0);
    ReleaseAt(250.0f, 50.0f);
    PressAt(60.0f, 50.0f);
    MoveTo(250.0f, 50.0f);
    EXPECT_EQ(game->GetRemoved(), 1);
}

TEST_F(RemovalGame, ADragHeldIdleForTheIdleTimeEnds) {
    ASSERT_TRUE(Start("right"));
    PressAt(60.0f, 50.0f);
    // Frames without mouse messages: 312 x 16 = 4992 ms.
    for (int i = 0; i < 312; ++i) {
        // Clearing the pointer before the tick makes this a frame without input, so the time
        // counts as idle.
        NoInput();
        frame->Tick(16);
    }
    EXPECT_TRUE(game->IsDragging());
    NoInput();
    // The 313th tick brings the idle time to 5008 ms, past the table's 5000.
    frame->Tick(16);
    EXPECT_FALSE(game->IsDragging());
    MoveTo(250.0f, 50.0f);
    EXPECT_EQ(game->GetRemoved(), 0);
}

TEST_F(RemovalGame, TheArrowStepsThroughItsFramesAtItsPace) {
    ASSERT_TRUE(Start());
    KX::Sprite* arrow = game->GetArrow();
    arrow->SetImage(std::make_shared<KX::Image>(nullptr, 3, 3));
    // Counted from the start, the steps end at 240, 250, 490, 500 and 750 ms. At 250 ms a frame,
    // that gives frames 0, 1, 1, 2 and then 0 again, so reaching a multiple of 250 exactly already
    // steps the arrow.
    const int frames[] = {0, 1, 1, 2, 0};
    // The first 100 ms went by as the game started.
    const int steps[] = {140, 10, 240, 10, 250};
    for (int i = 0; i < 5; ++i) {
        NoInput();
        frame->Tick(steps[i]);
        EXPECT_EQ(arrow->GetFrame(), frames[i]) << "after step " << i;
    }
}

TEST_F(RemovalGame, ADebugDescriptionOnlyLogsThePresses) {
    world.Run("Removal.debug = true");
    ASSERT_TRUE(Start("right"));
    KX::TestSupport::LogCapture log;
    // This press is behind the object and inside the band, so without the debug flag it would
    // start a drag. The log numbers presses from 0 and keeps the fraction of the position.
    PressAt(60.5f, 50.0f);
    PressAt(70.0f, 40.0f);
    EXPECT_FALSE(game->IsDragging());
    EXPECT_TRUE(log.Contains("::: #0 ::: x=60.5, y=50,")) << log.Text();
    EXPECT_TRUE(log.Contains("::: #1 ::: x=70, y=40,")) << log.Text();
}

TEST_F(RemovalGame, AReleaseAfterTheTimeRanOutKeepsTheLoss) {
    ASSERT_TRUE(Start("right"));
    PressAt(60.0f, 50.0f);
    CmTest::SoundRecorder sounds;
    while (frame->GetState() == MinigameDialog::kStateRunning) frame->Tick(1000);
    // The drag began while time was left, but this move past the line comes after the loss and
    // must not take the object out.
    MoveTo(250.0f, 50.0f);
    ReleaseAt(250.0f, 50.0f);
    EXPECT_EQ(game->GetRemoved(), 0);
    EXPECT_FALSE(frame->WasSuccess());
    EXPECT_EQ(Asked(sounds, "minigame_unsuccessful"), 1);
    EXPECT_EQ(Asked(sounds, "minigame_successful"), 0);
}

TEST_F(RemovalGame, ADescriptionThatCannotBePlayedEndsFailedAtOnceNamingWhatIsMissing) {
    struct Case {
        const char* change;
        const char* logged;
    } const cases[] = {
        {"Removal.arrow = nil", "\"arrow\""},
        {"Removal.variations[1].shapes[2].dir = 'diagonal'", "\"diagonal\""},
        {"Removal.variations[1].shapes = { { class = 'Sprite', name = 'skin' } }", "\"isTask\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Reloading the whole table undoes the previous case's change, so each case has a single
        // fault.
        world.Run(kRemovalTable);
        world.Run(c.change);
        // The log and sound recorders must exist before Start, because the game fails while it is
        // being started. Start still returns true, since the game object is made even when it
        // cannot be played.
        KX::TestSupport::LogCapture log;
        CmTest::SoundRecorder sounds;
        ASSERT_TRUE(Start());
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
        EXPECT_FALSE(frame->WasSuccess());
        EXPECT_EQ(Asked(sounds, "minigame_unsuccessful"), 1);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        // Input and updates that still arrive find nothing to break.
        PressAt(300.0f, 350.0f);
        MoveTo(300.0f, 100.0f);
        ReleaseAt(300.0f, 100.0f);
        frame->Tick(16);
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
        // The frame has already closed itself, but it still has to leave the scene before the next
        // case opens another.
        CloseNow(frame);
    }
}

}  // namespace
