#include "source/minigames/SerumMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/widgets/Button.h"
#include "engine/widgets/Switch.h"
#include "tests/source/minigames/MinigameTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// Six vials 80 x 160 in a row at y 600, 100 apart from x 100 (blue, yellow,
// purple, orange, red, green); a tube whose serum starts at y 100.5 with no
// height, and the green mark at y 340. Easy asks for red and blue, hard for
// green twice.
const char* const kSerumTable = R"(
local function vial(col, x) return { class = 'Button', col = col, x = x, y = 600, width = 80, height = 160 } end
local function shapes()
    return {
        { name = 'tube', x = 900, y = 50, width = 60, height = 700, visible = true },
        { name = 'green_mark', isGreenMark = true, x = 890, y = 340, width = 80, height = 4 },
        { name = 'serum', isLiquid = true, x = 910, y = 100.5, width = 40, height = 0 },
    }
end
SerumMatch = {
    heartPoints = 7,
    spacing_between_signs = 120.9,
    shadow_offset = 15.8,
    shadow = { class = 'Sprite', name = 'vial_shadow', width = 80, height = 20 },
    vial_blue = vial('blue', 100), vial_yellow = vial('yellow', 200), vial_purple = vial('purple', 300),
    vial_orange = vial('orange', 400), vial_red = vial('red', 500), vial_green = vial('green', 600),
    variations = {
        { difficulty = 'easy', hearts = { 30000, 20000, 10000 }, starting_point = { x = 200, y = 100 },
          recipe = { 'red', 'blue' }, shapes = shapes() },
        { difficulty = 'hard', hearts = { 20000, 10000, 5000 }, starting_point = { x = 200, y = 100 },
          recipe = { 'green', 'green' }, shapes = shapes() },
    },
}
)";

constexpr int kSerumRed = 4;
constexpr int kSerumBlue = 0;
constexpr int kSerumGreen = 5;

class SerumMatchGame : public MinigameTest::MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        world.Run(kSerumTable);
        if (MazPlayer* player = Player()) player->MarkMinigameTutorialShown(KX::utf8string("serummatch"));
    }

    // The serum frame for the group, shown and placed; false when no game opened.
    bool OpenSerum(const char* difficulty = "easy") {
        game = OpenHosted<SerumMatch>("serummatch", difficulty, frame);
        if (!frame) return false;
        if (frame->GetState() == MinigameDialog::kStateRunning) frame->Tick(100);
        return game != nullptr;
    }
    KX::Pointf Screen(float x, float y) { return frame->LocalToGlobal(x, y, true); }
    // A click on the vial, as the player makes it.
    void ClickVial(int id) {
        KX::Button* vial = game->GetVial(id);
        const KX::Pointf at = Screen(vial->GetX() + 40.0f, vial->GetY() + 80.0f);
        Press(at.x, at.y);
        Release(at.x, at.y);
    }
    // Holds the button away from the vials for that many 16 ms updates.
    void Hold(int updates) {
        const KX::Pointf at = Screen(1200.0f, 200.0f);
        Press(at.x, at.y);
        for (int i = 0; i < updates; ++i) frame->Tick(16);
    }
    void LetGo() {
        const KX::Pointf at = Screen(1200.0f, 200.0f);
        Release(at.x, at.y);
    }
    float Fill() const { return game->GetSerum()->GetHeight(); }

    MinigameDialog* frame = nullptr;
    SerumMatch* game = nullptr;
};

TEST_F(SerumMatchGame, TheDescriptionMakesVialsOverTheirShadowsTheSignsAndTheSerum) {
    ASSERT_TRUE(OpenSerum());
    EXPECT_EQ(game->GetHeartPoints(), 7);
    EXPECT_EQ(game->GetSteps(), 3);
    EXPECT_FLOAT_EQ(game->GetMarkY(), 340.0f);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    for (int id = 0; id < SerumMatch::kVialCount; ++id) {
        SCOPED_TRACE(id);
        KX::Button* vial = game->GetVial(id);
        KX::Sprite* shadow = game->GetShadow(id);
        ASSERT_NE(vial, nullptr);
        ASSERT_NE(shadow, nullptr);
        EXPECT_FLOAT_EQ(vial->GetX(), 100.0f + 100.0f * static_cast<float>(id));
        EXPECT_FLOAT_EQ(shadow->GetX(), vial->GetX());
        EXPECT_FLOAT_EQ(shadow->GetY(), 615.0f) << "the offset is truncated";
        EXPECT_TRUE(shadow->IsVisible());
        EXPECT_EQ(vial->GetPreviousSibling(), shadow) << "each vial draws just over its shadow";
    }
    // The signs start at the starting point, the spacing truncated.
    ASSERT_NE(game->GetSign(1), nullptr);
    EXPECT_EQ(game->GetSign(2), nullptr);
    EXPECT_FLOAT_EQ(game->GetSign(0)->GetX(), 200.0f);
    EXPECT_FLOAT_EQ(game->GetSign(1)->GetX(), 320.0f);
    EXPECT_FLOAT_EQ(game->GetSign(1)->GetY(), 100.0f);
}

TEST_F(SerumMatchGame, TheRecipesVialsCountInAnyOrderAndOnlyOnceThenTheFillingBegins) {
    ASSERT_TRUE(OpenSerum());
    CmTest::SoundRecorder sounds;
    // A vial the recipe does not ask for stays.
    ClickVial(1);
    EXPECT_EQ(game->GetMatched(), 0);
    EXPECT_TRUE(game->GetVial(1)->IsVisible());
    // Blue is second in the recipe but counts first.
    ClickVial(kSerumBlue);
    EXPECT_EQ(game->GetMatched(), 1);
    EXPECT_FALSE(game->GetVial(kSerumBlue)->IsVisible());
    EXPECT_FALSE(game->GetShadow(kSerumBlue)->IsVisible());
    EXPECT_EQ(Asked(sounds, "shake_vials"), 1);
    game->OnClick(kSerumBlue);
    EXPECT_EQ(game->GetMatched(), 1) << "a vial taken counts once";
    EXPECT_FALSE(game->IsFillingPhase());
    // Holding the button before the filling phase fills nothing.
    Hold(10);
    LetGo();
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    ClickVial(kSerumRed);
    EXPECT_EQ(game->GetMatched(), 2);
    EXPECT_TRUE(game->IsFillingPhase());
    EXPECT_EQ(Asked(sounds, "shake_vials"), 2);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
}

TEST_F(SerumMatchGame, ADuplicateRecipeColourCompletesWithOneClickAndShakesForEachEntry) {
    ASSERT_TRUE(OpenSerum("hard"));
    ASSERT_EQ(game->GetSteps(), 3);
    CmTest::SoundRecorder sounds;
    ClickVial(kSerumGreen);
    EXPECT_EQ(game->GetMatched(), 2);
    EXPECT_TRUE(game->IsFillingPhase());
    EXPECT_EQ(Asked(sounds, "shake_vials"), 2);
}

TEST_F(SerumMatchGame, AVialIsMadeAsTheButtonClassItsDescriptionNames) {
    world.Run("SerumMatch.vial_blue.class = 'Switch'");
    ASSERT_TRUE(OpenSerum());
    EXPECT_NE(dynamic_cast<KX::Switch*>(game->GetVial(kSerumBlue)), nullptr);
    EXPECT_EQ(dynamic_cast<KX::Switch*>(game->GetVial(kSerumRed)), nullptr);
    ClickVial(kSerumBlue);
    EXPECT_EQ(game->GetMatched(), 1);
}

TEST_F(SerumMatchGame, TheSerumRisesThreeHundredUnitsASecondWhileHeldUpToItsCap) {
    ASSERT_TRUE(OpenSerum("hard"));
    ClickVial(kSerumGreen);
    // 62 updates of 16 ms and one of 8: a second.
    Hold(62);
    EXPECT_TRUE(game->IsFilling());
    frame->Tick(8);
    EXPECT_NEAR(Fill(), 300.0f, 0.01f);
    // Frames without a mouse message go on filling while the button is held.
    frame->Tick(2000);
    EXPECT_FLOAT_EQ(Fill(), 628.0f);
    // Far past the mark: spilt.
    LetGo();
    EXPECT_FALSE(game->IsFilling());
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    frame->Tick(16);
    EXPECT_FLOAT_EQ(Fill(), 0.0f) << "a released button fills no more";
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
}

// 50 updates of 16 ms fill 240 units: the serum's far edge reaches 340.5,
// which the release measures as 340. d is the mark's y less that edge.
TEST_F(SerumMatchGame, AReleaseWithinFiftyOfTheMarkWinsMoreThanFiftyPastSpillsOtherwiseItKeeps) {
    enum Outcome { kWins, kKeeps, kSpills };
    struct Case {
        int markY;
        Outcome outcome;
    } const cases[] = {
        {280, kSpills},  // d = -60
        {290, kKeeps},   // d = -50
        {291, kWins},    // d = -49
        {340, kWins},    // d = 0
        {389, kWins},    // d = 49
        {390, kKeeps},   // d = 50: short of the band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mark at " << c.markY);
        world.Run(kSerumTable);
        world.Run("SerumMatch.variations[2].shapes[2].y = " + std::to_string(c.markY));
        ASSERT_TRUE(OpenSerum("hard"));
        ClickVial(kSerumGreen);
        Hold(50);
        ASSERT_EQ(std::floor(game->GetSerum()->GetY() + Fill()), 340.0f);
        LetGo();
        EXPECT_EQ(frame->GetState() == MinigameDialog::kStateEnded && frame->WasSuccess(), c.outcome == kWins);
        EXPECT_EQ(game->GetMatched(), c.outcome == kWins ? 3 : 2);
        if (c.outcome == kSpills) {
            EXPECT_FLOAT_EQ(Fill(), 0.0f);
        }
        if (c.outcome == kKeeps) {
            EXPECT_NEAR(Fill(), 240.0f, 0.01f);
            // The next press fills on from there.
            Hold(10);
            EXPECT_NEAR(Fill(), 288.0f, 0.01f);
            LetGo();
        }
        CloseNow(frame);
    }
}

TEST_F(SerumMatchGame, AWinPaysTheKeptHeartsAndTheirPoints) {
    ASSERT_TRUE(OpenSerum("hard"));
    const int scoreBefore = shift->GetScore().GetValue();
    CmTest::SoundRecorder sounds;
    ClickVial(kSerumGreen);
    Hold(50);
    LetGo();
    ASSERT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    EXPECT_TRUE(frame->WasSuccess());
    // A second release after the win measures nothing again.
    LetGo();
    EXPECT_EQ(game->GetMatched(), 3);
    EXPECT_EQ(Asked(sounds, "minigame_successful"), 1);
    frame->Tick(16);
    frame->Tick(16);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
    EXPECT_EQ(group->gained, 3);
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore + 3 * 7);
}

TEST_F(SerumMatchGame, ReleasingOnTheMarkAfterTheTimeRanOutKeepsTheLoss) {
    // The cap puts the far edge at 728.5: a release there would win.
    world.Run("SerumMatch.variations[2].shapes[2].y = 728");
    ASSERT_TRUE(OpenSerum("hard"));
    const int scoreBefore = shift->GetScore().GetValue();
    ClickVial(kSerumGreen);
    Hold(0);
    CmTest::SoundRecorder sounds;
    while (frame->GetState() == MinigameDialog::kStateRunning) frame->Tick(1000);
    ASSERT_FLOAT_EQ(Fill(), 628.0f);
    LetGo();
    EXPECT_FALSE(frame->WasSuccess());
    EXPECT_EQ(game->GetMatched(), 2);
    EXPECT_EQ(Asked(sounds, "minigame_unsuccessful"), 1);
    EXPECT_EQ(Asked(sounds, "minigame_successful"), 0);
    frame->Tick(16);
    frame->Tick(16);
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore) << "no points for a loss";
}

TEST_F(SerumMatchGame, ADescriptionThatCannotBePlayedEndsFailedAtOnceAndSaysWhy) {
    struct Case {
        const char* change;
        const char* logged;
    } const cases[] = {
        {"SerumMatch.vial_red = nil", "\"vial_red\" is missing"},
        {"SerumMatch.vial_purple = 'purple'", "\"vial_purple\" is missing"},
        // A class that makes no button is refused, not turned into one.
        {"SerumMatch.vial_orange.class = 'Sprite'", "\"vial_orange\" is missing or makes no button"},
        {"SerumMatch.shadow = nil", "no \"shadow\""},
        {"table.remove(SerumMatch.variations[1].shapes, 3)", "0 \"isLiquid\" shapes"},
        {"table.insert(SerumMatch.variations[1].shapes, { isLiquid = true, y = 10 })", "2 \"isLiquid\" shapes"},
        {"SerumMatch.variations[1].shapes[3] = 'serum'", "0 \"isLiquid\" shapes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        world.Run(kSerumTable);
        world.Run(c.change);
        KX::TestSupport::LogCapture log;
        ASSERT_TRUE(OpenSerum());
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
        EXPECT_FALSE(frame->WasSuccess());
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        // Whatever the player still does touches nothing that is missing.
        for (int id = 0; id < SerumMatch::kVialCount; ++id) game->OnClick(id);
        Hold(3);
        LetGo();
        frame->Tick(16);
        frame->Tick(16);
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
        Scene()->RemoveDialog(KX::SmartPtr<KX::Dialog>(frame));
    }
}

// The demo's own table, read from the checkout.
class DemoSerumMatch : public SerumMatchGame {
protected:
    void SetUp() override {
        SerumMatchGame::SetUp();
        for (const char* file : {"content/engine/sprites.lua", "content/script/minigames/SerumMatch.lua"})
            RunCheckoutFile(file);
    }
};

TEST_F(DemoSerumMatch, EachDifficultyIsWonByTakingEveryVialAndFillingToTheMark) {
    for (const char* difficulty : {"easy", "medium", "hard"}) {
        SCOPED_TRACE(difficulty);
        KX::TestSupport::LogCapture log;
        ASSERT_TRUE(OpenSerum(difficulty));
        EXPECT_EQ(game->GetDifficultyName(), difficulty);
        EXPECT_FALSE(game->IsUnplayable()) << log.Text();
        EXPECT_FALSE(log.Contains("names no vial")) << log.Text();
        EXPECT_FALSE(log.Contains("isGreenMark")) << log.Text();
        EXPECT_FLOAT_EQ(Fill(), 0.0f) << "the serum starts empty";
        for (int id = 0; id < SerumMatch::kVialCount; ++id) ClickVial(id);
        ASSERT_TRUE(game->IsFillingPhase());
        // The mark lies within the serum's reach.
        const float wanted = game->GetMarkY() - game->GetSerum()->GetY();
        EXPECT_GT(wanted, 0.0f);
        EXPECT_LT(wanted, SerumMatch::kMaxFill - 50.0f);
        Hold(static_cast<int>(wanted / (16.0f * SerumMatch::kFillPerMs)));
        LetGo();
        EXPECT_TRUE(frame->WasSuccess());
        CloseNow(frame);
    }
}

}  // namespace
