/*
 * Plays the lung minigame through its hosting dialog and checks what each listened circle does to
 * findings, spots, checkboxes, sounds and the result. A small Lua table describes the chest, so
 * the tests know which circle reveals which spot. The fixture opens a game from that table, ticks
 * it into play and clicks circles at their places on screen; some tests call the click handler
 * directly to get round the mouse. Tables must be loaded or changed before a game is opened,
 * because its circles and tasks are made from them then. The last tests do the same with the
 * demo's own scripts, once per difficulty.
 */
#include "source/minigames/Lung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/widgets/Button.h"
#include "tests/source/minigames/MinigameTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// A chest with two spots and five circles 80 wide, centred on their
// places 150 apart: C0 and C1 both over spot 0, C2 over nothing, C3
// without a reveal id (spot 0 as well), C4 over spot 1, which is made
// after it.
const char* const kLungTable = R"(
local function circle(x, reveal)
    return { isCircle = true, image = 'circle:lung_minigame', anchor = 'center', x = x, y = 500, width = 80,
             height = 80, revealID = reveal }
end
Lung = {
    heartPoints = 7,
    variations = {
        { difficulty = 'easy', hearts = { 30000, 20000, 10000 }, shapes = {
            { class = 'Sprite', name = 'chest', x = 0, y = 0, visible = true },
            { isSpot = true, name = 'spot0', x = 300, y = 300, visible = true },
            circle(200, 0), circle(350, 0), circle(500, -1), circle(650, nil), circle(800, 1),
            { isSpot = true, name = 'spot1', x = 800, y = 300 },
        } },
    },
}
)";

class LungGame : public MinigameTest::MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        world.Run(kLungTable);
        // Set before any game is opened: the tests expect play to be running after the first tick,
        // with no tutorial page to dismiss.
        if (MazPlayer* player = Player()) player->MarkMinigameTutorialShown(KX::utf8string("lung"));
    }
    // OpenHosted also fills in the frame, so a missing frame is what tells that opening failed.
    // The pointers kept here are raw and are replaced by the next opening.
    Lung* OpenGame() {
        game = OpenHosted<Lung>("lung", "easy", frame);
        if (!frame) return nullptr;
        frame->Tick(100);
        return game;
    }
    // A press and release on the circle's place, as the player clicks.
    void Listen(int id) {
        KX::Button* circle = game->GetCircle(id);
        // The circle is anchored at its centre, so 30 off on both axes is still inside its 80 x 80
        // box, which reaches 40 each way. Had it been placed by its top left corner, y - 30 would
        // miss it. The next centre is 150 away, so no neighbour is hit.
        const KX::Pointf at = frame->LocalToGlobal(circle->GetX() + 30.0f, circle->GetY() - 30.0f, true);
        Press(at.x, at.y);
        Release(at.x, at.y);
    }
    int Ticked() const {
        int ticked = 0;
        // Frame 1 is a ticked box; the dialog has one box for each task.
        for (const KX::SmartPtr<KX::Sprite>& box : frame->GetCheckboxes()) ticked += box->GetFrame() == 1 ? 1 : 0;
        return ticked;
    }

    MinigameDialog* frame = nullptr;
    Lung* game = nullptr;
};

// Tasks are counted by circle, not by spot: C0, C1 and C3 share spot 0 and C4 has spot 1, which
// makes 4 tasks for 2 spots. C2, with -1, makes none.
TEST_F(LungGame, CirclesOfOneFindingEachCountAndAWrongCircleOnlyShowsItsMark) {
    ASSERT_NE(OpenGame(), nullptr);
    ASSERT_EQ(game->GetCircleCount(), 5);
    EXPECT_EQ(game->GetRevealId(3), 0) << "no revealID: the first spot";
    EXPECT_EQ(game->GetTasks(), 4);
    EXPECT_EQ(frame->GetCheckboxes().Count(), 4);
    EXPECT_FALSE(game->GetSpot(0)->IsVisible()) << "hidden whatever its description says";
    ASSERT_NE(frame->FindChild(KX::utf8string("chest"), true), nullptr);
    EXPECT_TRUE(frame->FindChild(KX::utf8string("chest"), true)->IsVisible());

    CmTest::SoundRecorder sounds;
    Listen(2);
    EXPECT_EQ(game->GetFound(), 0);
    EXPECT_FALSE(game->GetCircle(2)->IsVisible());
    EXPECT_EQ(Asked(sounds, "minigame_incorrect"), 1);
    Listen(0);
    EXPECT_EQ(game->GetFound(), 1);
    EXPECT_TRUE(game->GetSpot(0)->IsVisible());
    EXPECT_FALSE(game->GetSpot(1)->IsVisible());
    // A circle listened at is gone: its place counts no more.
    Listen(0);
    EXPECT_EQ(game->GetFound(), 1);
    Listen(1);
    Listen(3);
    EXPECT_EQ(game->GetFound(), 3);
    EXPECT_EQ(Ticked(), 3);
    // Four of the five presses sounded: C2, C0, C1 and C3. The second press at C0's place found no
    // circle there. One task, C4, is left, so play goes on.
    EXPECT_EQ(Asked(sounds, "stethescope_noise"), 4);
    EXPECT_EQ(Asked(sounds, "minigame_correct"), 3);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
}

// What the game logs reads as the rest of the log: each circle's revealID
// and the task count as it is made, each circle listened at.
TEST_F(LungGame, ItsLogSaysWhatEachCircleRevealsHowManyTasksAndWhichCircleWasPressed) {
    // The capture has to begin before the game is opened, since the circle and task lines are
    // logged while it is being made.
    KX::TestSupport::LogCapture log;
    ASSERT_NE(OpenGame(), nullptr);
    Listen(2);
    for (const char* line :
         {"Lung::Lung: circle 2 has the revealID -1", "Lung::Lung: circle 4 has the revealID 1",
          "Lung::Lung: 4 tasks, one for each circle that reveals a spot", "The circle of id 2 is pressed"})
        EXPECT_TRUE(log.Contains(line)) << line << "\n" << log.Text();
    for (const char* raw : {"!!!", "REV:", "TASKS:"}) EXPECT_FALSE(log.Contains(raw)) << raw << "\n" << log.Text();
}

TEST_F(LungGame, TheLastFindingWinsShowsItsSpotAndPays) {
    ASSERT_NE(OpenGame(), nullptr);
    const int scoreBefore = shift->GetScore().GetValue();
    // C4 goes first although its spot stands after it in the table, so a circle may name a spot
    // described later. C0 is the fourth finding of 4 and wins.
    for (int id : {4, 3, 1, 0}) Listen(id);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    EXPECT_TRUE(frame->WasSuccess());
    EXPECT_TRUE(game->GetSpot(1)->IsVisible());
    EXPECT_TRUE(game->GetCircle(2)->IsVisible()) << "the wrong circle was never needed";
    frame->Tick(16);
    frame->Tick(16);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
    EXPECT_EQ(group->gained, 3);
    // Three hearts are left this early, each worth the table's heartPoints of 7: 3 x 7 = 21.
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore + 21);
}

TEST_F(LungGame, ClicksCountOnlyWhilePlayRunsAndAReleaseAfterTheTimeRanOutKeepsTheLoss) {
    ASSERT_NE(OpenGame(), nullptr);
    frame->SetState(MinigameDialog::kStatePaused);
    // Calling the handler directly leaves the mouse out of it, so it is the game's own check of
    // the state that must refuse the click.
    game->OnClick(0);
    EXPECT_EQ(game->GetFound(), 0);
    EXPECT_TRUE(game->GetCircle(0)->IsVisible());
    frame->SetState(MinigameDialog::kStateRunning);

    // Three findings of four leave the game one short of a win. Recording starts after them, so
    // the sounds checked are those of the ending.
    for (int id : {4, 3, 1}) Listen(id);
    CmTest::SoundRecorder sounds;
    // The last circle pressed as the time runs out and let go after it.
    KX::Button* last = game->GetCircle(0);
    const KX::Pointf at = frame->LocalToGlobal(last->GetX(), last->GetY(), true);
    while (frame->GetState() == MinigameDialog::kStateRunning) frame->Tick(1000);
    Release(at.x, at.y);
    // Circle 0 would have been the fourth finding, so counting it here would turn the loss into a
    // win.
    game->OnClick(0);
    EXPECT_FALSE(frame->WasSuccess());
    EXPECT_EQ(game->GetFound(), 3);
    EXPECT_EQ(Asked(sounds, "minigame_unsuccessful"), 1);
    EXPECT_EQ(Asked(sounds, "minigame_successful"), 0);
}

TEST_F(LungGame, ARevealIdNamingNoSpotEndsTheGameFailedAtOnce) {
    // Spots 0 and 1 exist and -1 marks a wrong circle, so 2 and -2 are the nearest ids on either
    // side that name nothing.
    for (const char* reveal : {"2", "-2"}) {
        SCOPED_TRACE(reveal);
        // Loading the table again clears the last round's change. Entry 5 of the shapes is circle
        // 2, as the chest, spot0, C0 and C1 come before it.
        world.Run(kLungTable);
        world.Run(std::string("Lung.variations[1].shapes[5].revealID = ") + reveal);
        KX::TestSupport::LogCapture log;
        ASSERT_NE(OpenGame(), nullptr);
        EXPECT_TRUE(log.Contains(std::string("circle 2's \"revealID\" ") + reveal)) << log.Text();
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
        EXPECT_FALSE(frame->WasSuccess());
        game->OnClick(2);
        EXPECT_EQ(game->GetFound(), 0);
        // Each round opens its own game, so this one is closed first.
        CloseNow(frame);
    }
}

TEST_F(LungGame, WithoutTaskCirclesOnlyTheTimeEndsIt) {
    // For shapes that are no circle the expression gives nil, so they stay without a revealID. C3
    // gets -1 too, as a missing id would make it a task.
    world.Run("for _, shape in ipairs(Lung.variations[1].shapes) do shape.revealID = shape.isCircle and -1 end");
    ASSERT_NE(OpenGame(), nullptr);
    EXPECT_FALSE(game->IsUnplayable());
    // Zero findings of zero tasks must not count as a win, neither on opening nor after the five
    // wrong circles.
    EXPECT_EQ(game->GetTasks(), 0);
    EXPECT_EQ(frame->GetCheckboxes().Count(), 0);
    for (int id = 0; id < 5; ++id) Listen(id);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
    while (frame->GetState() == MinigameDialog::kStateRunning) frame->Tick(1000);
    EXPECT_FALSE(frame->WasSuccess());
}

}  // namespace

namespace {

// The demo's own frame and Lung table, read from the checkout.
class DemoLung : public LungGame {
protected:
    void SetUp() override {
        // The base loads the small test table first, then the checkout's files run over it; in the
        // other order the test table would replace the demo's.
        LungGame::SetUp();
        for (const char* file :
             {"content/engine/sprites.lua", "content/script/Minigames.lua", "content/script/minigames/Lung.lua"})
            RunCheckoutFile(file);
    }
    Lung* OpenDemo(const char* difficulty) {
        game = OpenHosted<Lung>("lung", difficulty, frame);
        if (!frame) return nullptr;
        frame->Tick(100);
        return game;
    }
};

TEST_F(DemoLung, EachVariationIsWonByListeningAtItsRightCirclesOnly) {
    for (const char* difficulty : {"easy", "medium", "hard"}) {
        SCOPED_TRACE(difficulty);
        ASSERT_NE(OpenDemo(difficulty), nullptr);
        EXPECT_EQ(game->GetDifficultyName(), difficulty);
        EXPECT_FALSE(game->IsUnplayable());
        EXPECT_GT(game->GetTasks(), 1);
        EXPECT_LT(game->GetTasks(), game->GetCircleCount()) << "some circles hear nothing";
        // Clicking by id keeps the result independent of where the demo places its circles. The
        // right ones alone must be enough to win.
        for (int id = 0; id < game->GetCircleCount(); ++id)
            if (game->GetRevealId(id) != Lung::kWrongCircle) game->OnClick(id);
        EXPECT_TRUE(frame->WasSuccess());
        CloseNow(frame);
    }
}

}  // namespace
