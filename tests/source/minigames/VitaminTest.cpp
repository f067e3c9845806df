/*
 * Plays the vitamin minigame by clicking its buttons: each takes a place in a sequence, and only
 * the button of the expected place counts, hides and ticks the next checkmark. The difficulty
 * decides whether the checkmarks fill from the back or from the front. The fixture loads a Lua
 * table, opens the game and turns a button id into a press and a release, each followed by an
 * update. The tests then compare which checkmarks and slots show, the win and its payment, the
 * loss on time and the refusal of bad descriptions.
 */
#include "source/minigames/Vitamin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "tests/source/minigames/MinigameTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// Five buttons 100 apart: ids 0..4 with the places 2, 1, 3, 0 and 2; four
// checkmarks and four filled slots for three places; both arrows.
const char* const kVitaminTable = R"(
local function shapes()
    local list = {
        { class = 'Sprite', name = 'cresc_arrow', width = 50, height = 20 },
        { class = 'Sprite', name = 'desc_arrow', width = 50, height = 20 },
    }
    for i = 1, 4 do
        table.insert(list, { isFilled = true, name = 'filled' .. i, x = 100 * i, y = 100, width = 40, height = 40 })
        table.insert(list, { isCheckmark = true, name = 'check' .. i, x = 100 * i, y = 100, width = 40, height = 40,
                             visible = false })
    end
    for i, place in ipairs({ 2, 1, 3, 0, 2 }) do
        table.insert(list, { isButton = true, name = 'vitamin' .. i, correct = place, x = 100 * i, y = 400,
                             width = 80, height = 80 })
    end
    return list
end
Vitamin = {
    heartPoints = 5,
    variations = {
        { difficulty = 'up', cresc = true, numberOfButtons = 3, hearts = { 30000, 20000, 10000 },
          shapes = shapes() },
        { difficulty = 'down', cresc = 'no', numberOfButtons = 3, hearts = { 30000, 20000, 10000 },
          shapes = shapes() },
    },
}
)";

class VitaminGame : public MinigameTest::MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        world.Run(kVitaminTable);
        Player()->MarkMinigameTutorialShown(KX::utf8string("vitamin"));
    }
    bool OpenGame(const char* difficulty) {
        game = OpenHosted<Vitamin>("vitamin", difficulty, frame);
        if (!frame) return false;
        // A game that ended at once also gets this tick, and the test of bad descriptions still
        // finds it in the ended state afterwards.
        if (game) frame->Tick(16);
        return game != nullptr;
    }
    // A press and release on the middle of the button, as the window sends them.
    void ClickButton(int id) {
        KX::Button* button = game->GetButton(id);
        // A button's location is its corner, so half its size of 80 is added to reach the middle.
        const KX::Pointf at = frame->LocalToGlobal(button->GetX() + 40.0f, button->GetY() + 40.0f, true);
        Press(at.x, at.y);
        frame->Tick(16);
        Release(at.x, at.y);
        frame->Tick(16);
    }
    // Which checkmarks and filled slots show, as "0110".
    std::string Shown(KX::Sprite* (Vitamin::*get)(int) const, int count) {
        std::string shown;
        for (int i = 0; i < count; ++i) shown += (game->*get)(i)->IsVisible() ? '1' : '0';
        return shown;
    }
    std::string Checkmarks() { return Shown(&Vitamin::GetCheckmark, game->GetCheckmarkCount()); }

    MinigameDialog* frame = nullptr;
    Vitamin* game = nullptr;
};

// Ascending: the checkmarks fill from the last one backwards, over the
// filled slots hidden at the end; descending: from the first one forwards.
TEST_F(VitaminGame, TheOrderPicksTheArrowTheEmptySlotsAndWhichCheckmarkEachRightClickTicks) {
    // Four checkmarks serve three places, so one stays unused. Going up, place 1 ticks index 3 and
    // place 3 index 1; going down, they tick index 0 and index 2. The one filled slot that shows
    // is at the unused index: the first going up, the last going down.
    struct Case {
        const char* difficulty;
        bool ascending;
        const char* filled;
        const char* afterEach[3];
    } const cases[] = {
        {"up", true, "1000", {"0001", "0011", "0111"}},
        {"down", false, "0001", {"1000", "1100", "1110"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ASSERT_TRUE(OpenGame(c.difficulty));
        // The second variation gives the string 'no' for cresc, which Lua itself would take as
        // true; the game reads it as descending.
        EXPECT_EQ(game->IsAscending(), c.ascending);
        EXPECT_EQ(game->GetAscendingArrow()->IsVisible(), c.ascending);
        EXPECT_EQ(game->GetDescendingArrow()->IsVisible(), !c.ascending);
        EXPECT_EQ(Shown(&Vitamin::GetFilled, game->GetFilledCount()), c.filled);
        EXPECT_EQ(Checkmarks(), "0000");
        // The place-0 button takes no part and is hidden from the start.
        EXPECT_FALSE(game->GetButton(3)->IsVisible());
        int step = 0;
        // Button ids in the order of their places: 1 has place 1, 0 has place 2 and 2 has place 3.
        for (int id : {1, 0, 2}) {
            ClickButton(id);
            EXPECT_FALSE(game->GetButton(id)->IsVisible()) << id;
            EXPECT_EQ(Checkmarks(), c.afterEach[step++]) << "after button " << id;
        }
        // ClickButton still ticks the frame after the winning release, so the test asks only that
        // the game has stopped running, not which later state it is in.
        EXPECT_NE(frame->GetState(), MinigameDialog::kStateRunning);
        EXPECT_TRUE(frame->WasSuccess());
        CloseNow(frame);
    }
}

TEST_F(VitaminGame, OutOfOrderClicksDoNothingAndOfTwoButtonsOfOnePlaceOnlyTheFirstClickedCounts) {
    ASSERT_TRUE(OpenGame("up"));
    CmTest::SoundRecorder sounds;
    // Places 3 and 2 before 1.
    ClickButton(2);
    ClickButton(4);
    EXPECT_EQ(game->GetExpected(), 1);
    EXPECT_EQ(Checkmarks(), "0000");
    // A click out of order is ignored without any sound, not even one for a mistake.
    EXPECT_TRUE(sounds.asked.empty());
    ClickButton(1);
    // The second button of place 2 is taken; the first then never matches.
    ClickButton(4);
    EXPECT_FALSE(game->GetButton(4)->IsVisible());
    // The taken button is marked for removal, yet the game still gives it out by its id.
    EXPECT_TRUE(game->GetButton(4)->IsObsolete());
    // The game now expects place 3, so the other button of place 2 is ignored and stays on show.
    // It does not stand in the way of the win either: three right clicks are enough.
    ClickButton(0);
    EXPECT_TRUE(game->GetButton(0)->IsVisible());
    EXPECT_EQ(game->GetCorrectClicks(), 2);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
    ClickButton(2);
    EXPECT_TRUE(frame->WasSuccess());
}

TEST_F(VitaminGame, TheLastRightClickWinsAndTheGroupIsPaidItsKeptHearts) {
    ASSERT_TRUE(OpenGame("down"));
    const int scoreBefore = shift->GetScore().GetValue();
    for (int id : {1, 0, 2}) ClickButton(id);
    ASSERT_TRUE(frame->WasSuccess());
    // The win alone does not pay. These ticks close the frame, and then 3 hearts at 5 points each
    // add 15.
    frame->Tick(16);
    frame->Tick(16);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
    EXPECT_EQ(group->gained, 3);
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore + 3 * 5);
}

TEST_F(VitaminGame, AfterLosingOnTimeClicksChangeNothingAndTheLossStandsWithOneResultSound) {
    ASSERT_TRUE(OpenGame("up"));
    ClickButton(1);
    ClickButton(0);
    // Recorded only from here, so the sounds of the two right clicks stay out of the counts.
    CmTest::SoundRecorder sounds;
    while (frame->GetState() == MinigameDialog::kStateRunning) frame->Tick(1000);
    // This would be the winning click, since two of three places are done. It is sent straight to
    // the game so that it arrives even if the ended frame no longer passes input on.
    game->OnClick(2);
    const KX::Pointf at = frame->LocalToGlobal(game->GetButton(2)->GetX() + 40.0f, 440.0f, true);
    Release(at.x, at.y);
    EXPECT_TRUE(game->GetButton(2)->IsVisible());
    EXPECT_EQ(Checkmarks(), "0011");
    EXPECT_FALSE(frame->WasSuccess());
    EXPECT_EQ(std::count(sounds.asked.begin(), sounds.asked.end(), "minigame_unsuccessful"), 1);
    EXPECT_EQ(std::count(sounds.asked.begin(), sounds.asked.end(), "minigame_successful"), 0);
}

TEST_F(VitaminGame, ADescriptionThatCannotBePlayedEndsFailedAtOnceAndSaysWhy) {
    // Refused are a missing number of buttons, read as 0, more buttons than checkmarks, and a
    // sequence in which a needed place has no button. The last change gives the only button of
    // place 1 the place 7, so the game could never begin.
    struct Case {
        const char* change;
        const char* logged;
    } const cases[] = {
        {"Vitamin.variations[1].numberOfButtons = nil", "asks for 0 buttons"},
        // Place 4's checkmark would lie before the first one.
        {"Vitamin.variations[1].numberOfButtons = 5", "4 checkmarks for 5 buttons"},
        {"for _, s in ipairs(Vitamin.variations[1].shapes) do if s.correct == 1 then s.correct = 7 end end",
         "no button with \"correct\" 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        world.Run(kVitaminTable);
        world.Run(c.change);
        const int paused = shift->GetPauseCount();
        KX::TestSupport::LogCapture log;
        ASSERT_TRUE(OpenGame("up"));
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
        EXPECT_FALSE(frame->WasSuccess());
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        // Button 1 had place 1 in the unchanged table; a failed game must not count even that
        // click.
        game->OnClick(1);
        EXPECT_EQ(game->GetCorrectClicks(), 0);
        for (int i = 0; i < 3; ++i) frame->Tick(16);
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
        // The failed game must give back whatever pause it put on the shift.
        EXPECT_EQ(shift->GetPauseCount(), paused);
        Scene()->RemoveDialog(KX::SmartPtr<KX::Dialog>(frame));
    }
    EXPECT_EQ(group->gained, 0);
}

}  // namespace
