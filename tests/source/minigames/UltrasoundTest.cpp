/*
 * Plays the ultrasound minigame frame by frame: a viewport is dragged until it is close enough to
 * the heart of a baby that may drift, and staying there for the scanning time completes one of the
 * required scans. The fixture registers the pictures and the Lua table, fixes the random seed,
 * opens the game and puts the pictures on the heart and the line. Unlike a bare pointer message,
 * its PressAt and MoveTo also run a display frame, which counts in the tests' timing. The heart
 * gets its place from the baby in an update, so tests run a frame before they aim at it.
 */
#include "source/minigames/Ultrasound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "engine/math/Random.h"
#include "tests/source/minigames/MinigameTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// A background of 1000 x 600 whose bounds the baby (200 x 100) keeps to,
// a heart 60 wide of three frames 40 below the baby, a line of two frames
// and two scans to find. "still" keeps
// the baby where it starts; "drift" wanders far steps; "centred" starts in
// the middle of a field without a background.
const char* const kUltrasoundTable = R"(
local function shapes(background)
    local list = {
        { class = 'Sprite', name = 'task_shape', isTask = true },
        { class = 'Sprite', name = 'monitor', visible = true, width = 10, height = 10 },
    }
    if background then
        table.insert(list, 1, { name = 'scan_background', isBackground = true, x = 5, y = 7, width = 1000,
                                height = 600 })
    end
    return list
end
local function variation(difficulty, extra)
    local v = { difficulty = difficulty, hearts = { 30000, 20000, 10000 }, timePerMovement = 300, breakTime = 100,
                maxRangeMovePx = -1, startingPosition = { x = 100, y = 50 }, scanningTime = 1000, scans = 2,
                shapes = shapes(true) }
    for key, value in pairs(extra or {}) do v[key] = value end
    return v
end
Ultrasound = {
    heartPoints = 7,
    heartBeatRate = 100,
    babySprite = { class = 'Sprite', name = 'baby', width = 200, height = 100 },
    heartSprite = { class = 'Sprite', name = 'heart' },
    viewportSprite = { class = 'Sprite', name = 'viewport', width = 150, height = 150 },
    radarHUD = { class = 'Sprite', name = 'radar', width = 300, height = 100 },
    lineSprite = { class = 'Sprite', name = 'line' },
    variations = {
        variation('still'),
        variation('drift', { maxRangeMovePx = 700, breakTime = 0, startingPosition = { x = 250, y = -180 } }),
        variation('centred', { maxRangeMovePx = 50, startingPosition = { x = 0, y = 0 }, shapes = shapes(false) }),
    },
}
)";

class UltrasoundGame : public MinigameTest::MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        // The frame counts differ on purpose: three for the heart and two for the line make each
        // wrap round at its own beat.
        heartPicture = Picture("fetus_heart:ultrasound_minigame", 60, 60, 3);
        staticLine = Picture("heartbeat_static:ultrasound_minigame", 200, 50, 2);
        // OpenGame does not put this picture on the line; the game changes to it by itself once
        // the heartbeat is found.
        beatingLine = Picture("heartbeat:ultrasound_minigame", 200, 50, 4);
        world.Run(kUltrasoundTable);
        Player()->MarkMinigameTutorialShown(KX::utf8string("ultrasound"));
        // A fixed seed gives the drifting baby the same path in each run.
        KX::Random::Seed(87);
    }
    // The game's frame for the group, shown and placed; false when none opened.
    bool OpenGame(const char* difficulty = "still") {
        game = OpenHosted<Ultrasound>("ultrasound", difficulty, frame);
        if (!frame) return false;
        // The pictures the resource manager would give the heart and the line.
        if (game && game->GetHeart()) game->GetHeart()->SetImage(heartPicture);
        // Games from a bad description can lack the heart or the line, hence the null checks.
        if (game && game->GetLine()) game->GetLine()->SetImage(staticLine);
        return game != nullptr;
    }
    KX::Pointf Screen(KX::Pointf at) { return frame->LocalToGlobal(at.x, at.y, true); }
    // One display frame of 16 ms: the pointer's message (if any), the frame
    // with its game, then the animations.
    void Frame() {
        // The game updates before the animations advance, so what an animation changes in this
        // display frame is seen by the game in the next one.
        frame->Tick(16);
        world.App().GetAnimTree()->Advance(16);
    }
    // A display frame without a mouse message.
    void Idle() {
        // Has to come before the frame, or the game could see the message of an earlier press or
        // move again.
        world.App().GetInputHandler()->Update(0);
        Frame();
    }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) Idle();
    }
    void PressAt(KX::Pointf at) {
        const KX::Pointf screen = Screen(at);
        Press(screen.x, screen.y);
        Frame();
    }
    void MoveTo(KX::Pointf at) {
        const KX::Pointf screen = Screen(at);
        Move(screen.x, screen.y);
        Frame();
    }
    // Aims beside the heart at the same height, so the distance between the middles is simply dx.
    // It reads the heart's present place, which is right only after a first frame has put it below
    // the baby.
    KX::Pointf HeartPlus(float dx) { return KX::Pointf(game->GetHeart()->GetX() + dx, game->GetHeart()->GetY()); }

    MinigameDialog* frame = nullptr;
    Ultrasound* game = nullptr;
    std::shared_ptr<KX::Image> heartPicture;
    std::shared_ptr<KX::Image> staticLine;
    std::shared_ptr<KX::Image> beatingLine;
};

TEST_F(UltrasoundGame, TheDescriptionMakesTheFieldTheHeartFollowsTheBabyAndACheckboxStandsForEachScan) {
    ASSERT_TRUE(OpenGame());
    // The entry marked isTask makes no node in the frame, while the plain one after it does.
    EXPECT_EQ(frame->FindChild(KX::utf8string("task_shape"), true), nullptr);
    ASSERT_NE(frame->FindChild(KX::utf8string("monitor"), true), nullptr);
    EXPECT_EQ(game->GetBackgroundRect(), KX::Rectf(5.0f, 7.0f, 1000.0f, 600.0f));
    EXPECT_EQ(game->GetLine()->GetParent(), game->GetRadar());
    EXPECT_EQ(game->GetBaby()->GetLocation(), KX::Pointf(100.0f, 50.0f));
    // The count follows scans = 2 in the table, not the number of shapes.
    EXPECT_EQ(frame->GetCheckboxes().Count(), 2);
    EXPECT_EQ(game->GetHeartPoints(), 7);
    // The heart takes its place in the update: 40 below the baby, at 50 + 40 = 90.
    Idle();
    EXPECT_EQ(game->GetHeart()->GetLocation(), KX::Pointf(100.0f, 90.0f));
}

TEST_F(UltrasoundGame, HeartAndLineBeatAtTheRateAndTheLineTracesWhetherTheHeartbeatIsFound) {
    ASSERT_TRUE(OpenGame());
    KX::Sprite* heart = game->GetHeart();
    KX::Sprite* line = game->GetLine();
    // Six frames are 96 ms, short of the rate of 100; the seventh passes it and brings the first
    // beat.
    Idle(6);
    EXPECT_EQ(heart->GetFrame(), 0) << "96 ms";
    Idle();
    EXPECT_EQ(heart->GetFrame(), 1) << "112 ms";
    EXPECT_EQ(line->GetFrame(), 1);
    Idle(7);
    EXPECT_EQ(heart->GetFrame(), 2);
    // On the second beat the heart goes on to its third picture while the line is already back at
    // its first.
    EXPECT_EQ(line->GetFrame(), 0) << "the line has two frames";
    Idle(7);
    EXPECT_EQ(heart->GetFrame(), 0) << "the heart has three frames";

    EXPECT_EQ(line->GetImage(), staticLine);
    Idle(3);
    PressAt(HeartPlus(0.0f));
    // Finding the heartbeat swaps the line's picture, and losing it swaps back. Either way the new
    // trace begins at frame 0, whatever frame the old one had reached.
    EXPECT_EQ(line->GetImage(), beatingLine);
    EXPECT_EQ(line->GetFrame(), 0);
    Idle(3);
    MoveTo(HeartPlus(100.0f));
    EXPECT_EQ(line->GetImage(), staticLine);
    EXPECT_EQ(line->GetFrame(), 0);
}

TEST_F(UltrasoundGame, NothingIsFoundBeforeTheFirstPressEvenWithTheViewportOnTheHeart) {
    ASSERT_TRUE(OpenGame());
    Idle();
    // Moved by hand, so the viewport lies right on the heart without any press having started the
    // search.
    game->GetViewport()->SetLocation(game->GetHeart()->GetX(), game->GetHeart()->GetY());
    // 3200 ms would be enough for both scans of 1000 ms if time counted before the first press.
    Idle(200);
    EXPECT_FALSE(game->IsDetected());
    EXPECT_EQ(game->GetScansDone(), 0);
    // The viewport's own frame tells the player the state: 0 while nothing is found, 1 on the
    // heartbeat.
    EXPECT_EQ(game->GetViewport()->GetFrame(), 0);
    // The first press, where the viewport already is, starts the search.
    PressAt(HeartPlus(0.0f));
    EXPECT_TRUE(game->HasStarted());
    EXPECT_TRUE(game->IsDetected());
    EXPECT_EQ(game->GetViewport()->GetFrame(), 1);
}

// Detected while the viewport's middle is closer to the heart's than the
// heart's width less 10.
TEST_F(UltrasoundGame, TheHeartbeatIsFoundCloserThanTheHeartsWidthLessTen) {
    // The limit is the width less 10, and it is exclusive: at a width of 60, 49 away is found and
    // 50 is not. At a width of 10 the limit is 0, so even a viewport exactly on the heart finds
    // nothing; at 11 it does.
    struct Case {
        float heartWidth;
        float away;
        bool found;
    } const cases[] = {{60.0f, 49.0f, true}, {60.0f, 50.0f, false}, {10.0f, 0.0f, false}, {11.0f, 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heart " << c.heartWidth << " wide, " << c.away << " away");
        // Only the width varies between cases. The picture has to exist before OpenGame, which
        // puts it on the heart and so gives it that width.
        heartPicture = Picture("fetus_heart:ultrasound_minigame", int(c.heartWidth), 60, 3);
        ASSERT_TRUE(OpenGame());
        Idle();
        CmTest::SoundRecorder sounds;
        PressAt(HeartPlus(c.away));
        EXPECT_EQ(game->IsDetected(), c.found);
        // Finding the heartbeat asks for its sound once; a miss asks for none.
        EXPECT_EQ(Asked(sounds, "fetus_heartbeat"), c.found ? 1 : 0);
        CloseNow(frame);
    }
}

TEST_F(UltrasoundGame, AScanNeedsTheScanningTimeUnbrokenAndLetGoTheViewportStaysAndKeepsScanning) {
    ASSERT_TRUE(OpenGame());
    Idle();
    PressAt(HeartPlus(0.0f));
    ASSERT_TRUE(game->IsDetected());
    // 976 ms on the heart, then off it in the next frame, before 1000 ms.
    Idle(61);
    MoveTo(HeartPlus(200.0f));
    EXPECT_FALSE(game->IsDetected());
    EXPECT_EQ(game->GetViewport()->GetFrame(), 0);
    // 1600 ms off the heart: neither the earlier 976 ms nor the time away may complete a scan.
    Idle(100);
    EXPECT_EQ(game->GetScansDone(), 0) << "the broken scan counted";

    // Back on it and let go: the viewport stays and the scan runs from 0.
    MoveTo(HeartPlus(0.0f));
    ASSERT_TRUE(game->IsDetected());
    const KX::Pointf held = game->GetViewport()->GetLocation();
    const KX::Pointf away = Screen(HeartPlus(300.0f));
    // The pointer lets go 300 away from the heart and then moves there once more; a viewport still
    // being dragged would follow it.
    Release(away.x, away.y);
    Frame();
    Move(away.x, away.y);
    Frame();
    EXPECT_EQ(game->GetViewport()->GetLocation(), held);
    // The frames after the release and the move count too, so these make 62 frames, or 992 ms,
    // since the heartbeat was found. The next frame makes 1008 and completes the scan.
    Idle(60);
    EXPECT_EQ(game->GetScansDone(), 0) << "992 ms";
    Idle();
    EXPECT_EQ(game->GetScansDone(), 1) << "1008 ms";
    EXPECT_EQ(frame->GetCheckboxes()[0]->GetFrame(), 1);
    EXPECT_EQ(frame->GetCheckboxes()[1]->GetFrame(), 0);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
}

TEST_F(UltrasoundGame, TheLastScanWinsAndTheGroupIsPaidItsKeptHearts) {
    ASSERT_TRUE(OpenGame());
    const int scoreBefore = shift->GetScore().GetValue();
    Idle();
    PressAt(HeartPlus(0.0f));
    // No second press is made: the viewport stays on the heart and the next scan follows by
    // itself. The bound of 200 frames, 3200 ms, leaves room for two scans and keeps a game that
    // does not end from hanging the test.
    for (int i = 0; i < 200 && frame->GetState() == MinigameDialog::kStateRunning; ++i) Idle();
    EXPECT_EQ(game->GetScansDone(), 2);
    EXPECT_TRUE(frame->WasSuccess());
    EXPECT_EQ(frame->GetCheckboxes()[1]->GetFrame(), 1);
    Idle(2);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
    EXPECT_EQ(group->gained, 3);
    // Three kept hearts at 7 points each add 21, checked once the frame has closed.
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore + 3 * 7);
}

TEST_F(UltrasoundGame, LosingOnTimeThenLettingGoKeepsTheLossWithOneResultSound) {
    ASSERT_TRUE(OpenGame());
    Idle();
    // 400 away is far beyond the limit of 50, so no scan runs while the time is used up.
    PressAt(HeartPlus(400.0f));
    CmTest::SoundRecorder sounds;
    while (frame->GetState() == MinigameDialog::kStateRunning) frame->Tick(1000);
    const KX::Pointf on = Screen(HeartPlus(0.0f));
    // Letting go right on the heart must not turn the finished loss into a win.
    Release(on.x, on.y);
    EXPECT_FALSE(frame->WasSuccess());
    EXPECT_EQ(Asked(sounds, "minigame_unsuccessful"), 1);
    EXPECT_EQ(Asked(sounds, "minigame_successful"), 0);
    Idle(2);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
    EXPECT_EQ(group->gained, 0);
}

// Each step stays where the whole baby is inside the background, else the
// baby heads for a point between the middle and its start.
TEST_F(UltrasoundGame, TheDriftingBabyStaysInsideTheBackground) {
    ASSERT_TRUE(OpenGame("drift"));
    // Cells of 50 pixels the baby has been in. They prove that it really wanders, since a baby
    // that stood still would pass the bounds checks below.
    std::set<std::pair<int, int>> visited;
    for (int i = 0; i < 1500; ++i) {
        Idle();
        const KX::Pointf at = game->GetBaby()->GetLocation();
        // Half the baby, 100 by 50, has to stay within half the background, 500 by 300. The limits
        // lie round the frame's middle, although the table places the background at 5, 7. For
        // example, the start at x = 250 reaches out to 350.
        ASSERT_LE(std::fabs(at.x) + 100.0f, 500.0f) << "frame " << i;
        ASSERT_LE(std::fabs(at.y) + 50.0f, 300.0f) << "frame " << i;
        visited.insert({int(at.x) / 50, int(at.y) / 50});
    }
    EXPECT_GT(visited.size(), 10u) << "the baby hardly moved";
}

TEST_F(UltrasoundGame, WithoutABackgroundABabyThatStartsInTheMiddleStaysThere) {
    ASSERT_TRUE(OpenGame("centred"));
    // Far longer than one movement of 300 ms and its break of 100 ms. With no background to lie
    // inside, the baby heads for a point between the middle and its start, and here both are 0, 0.
    for (int i = 0; i < 300; ++i) {
        Idle();
        ASSERT_EQ(game->GetBaby()->GetLocation(), KX::Pointf(0.0f, 0.0f)) << "frame " << i;
    }
}

TEST_F(UltrasoundGame, ADescriptionThatCannotBePlayedEndsFailedAtOnceAndSaysWhy) {
    // A missing number of scans is read as 0 and refused like a negative one. A node of the wrong
    // class counts as much as a missing one: GameNode can be made but is no sprite.
    struct Case {
        const char* change;
        const char* logged;
    } const cases[] = {
        {"Ultrasound.variations[1].scans = 0", "asks for 0 scans"},
        {"Ultrasound.variations[1].scans = nil", "asks for 0 scans"},
        {"Ultrasound.variations[1].scans = -3", "asks for -3 scans"},
        {"Ultrasound.babySprite = nil", "\"babySprite\""},
        {"Ultrasound.heartSprite = nil", "\"heartSprite\""},
        {"Ultrasound.viewportSprite = nil", "\"viewportSprite\""},
        {"Ultrasound.radarHUD = nil", "\"radarHUD\""},
        {"Ultrasound.lineSprite = { class = 'GameNode' }", "\"lineSprite\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        world.Run(kUltrasoundTable);
        world.Run(c.change);
        // Taken before the game opens, to show at the end that a failed game leaves the shift's
        // pause count as it found it.
        const int paused = shift->GetPauseCount();
        KX::TestSupport::LogCapture log;
        ASSERT_TRUE(OpenGame());
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
        EXPECT_FALSE(frame->WasSuccess());
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        // Input must do no harm to a game that may lack its viewport or its heart.
        Press(10.0f, 10.0f);
        Idle(3);
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
        EXPECT_EQ(shift->GetPauseCount(), paused);
        Scene()->RemoveDialog(KX::SmartPtr<KX::Dialog>(frame));
    }
    // Checked after the loop, so it covers all the cases: no failed game may pay the group
    // anything.
    EXPECT_EQ(group->gained, 0);
}

}  // namespace
