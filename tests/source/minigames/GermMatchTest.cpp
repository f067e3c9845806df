/*
 * Plays the germ game inside its hosting frame and checks the counts, colours, sounds, log lines
 * and score that come of it. Small Lua tables describe the germs and counters, the fixture opens
 * the frame on them, and clicks go in as a press and a release at a germ's place on the screen.
 * Time passes only when a test ticks the frame, so wobble, timeout and closing are driven by hand.
 * A last fixture swaps in the demo's own table to check its difficulties.
 */
#include "source/minigames/GermMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "tests/source/minigames/MinigameTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// Five germs 80 wide in a row: kinds 0, 1, 0, 2 and 1; counters for kinds 0
// and 1 after them, so kind 2 is not hunted and four germs are to find.
const char* const kGermTable = R"(
local function germ(kind, x)
    return { class = 'Sprite', isButton = true, germ_id = kind, x = x, y = 400, width = 80, height = 80 }
end
local function counter(kind, x)
    return { isLabel = true, germ_id = kind + 0.7, x = x, y = 100, width = 60, height = 40 }
end
GermMatch = {
    heartPoints = 7,
    variations = {
        { difficulty = 'easy', hearts = { 30000, 20000, 10000 }, shapes = {
            { name = 'germ_backdrop', image = 'germ_backdrop', x = 0, y = 0, transparency = 0.25 },
            germ(0, 200), germ(1, 400), germ(0, 600), germ(2, 800), germ(1, 1000),
            counter(0, 300), counter(1, 500),
        } },
    },
}
)";

// Holds one open game at a time. ClickGerm and CounterText use the game and frame without a check,
// so OpenGerms has to return true first, hence the ASSERT_TRUE around it in the tests.
class GermMatchGame : public MinigameTest::MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        // Runs before a game is opened, since the table is what the game is built from; a test may
        // still replace GermMatch.variations before it calls OpenGerms.
        world.Run(kGermTable);
        Player()->MarkMinigameTutorialShown(KX::utf8string("germmatch"));
    }
    // The germ frame for the group, shown and placed; false when none opened.
    bool OpenGerms(const char* difficulty = "easy") {
        game = OpenHosted<GermMatch>("germmatch", difficulty, frame);
        if (!frame) return false;
        // This first update also starts the first wobble, so a test that measures time begins with
        // 16 ms already gone.
        frame->Tick(16);
        return game != nullptr;
    }
    // A click on the middle of the germ, as the player makes it.
    void ClickGerm(int id) {
        KX::Button* germ = game->GetGerm(id);
        // 40 is half of the 80 units the test germs measure, so germ 1 at (400, 400) is clicked at
        // (440, 440) of the frame. The place is read at the moment of the click, which keeps the
        // click on a germ that has swung aside.
        const KX::Pointf at = frame->LocalToGlobal(germ->GetX() + 40.0f, germ->GetY() + 40.0f, true);
        Press(at.x, at.y);
        Release(at.x, at.y);
    }
    // Takes the counter's position, not a germ's id; in a playable table the position equals the
    // kind the counter hunts.
    std::string CounterText(int position) { return game->GetCounter(position)->GetText().c_str(); }

    // Both are set anew by each OpenGerms.
    MinigameDialog* frame = nullptr;
    GermMatch* game = nullptr;
};

TEST_F(GermMatchGame, CountersCountDownInKindOrderAndTheLastRightGermWinsAndPays) {
    ASSERT_TRUE(OpenGerms());
    ASSERT_EQ(game->GetGermCount(), 5);
    // The counters carry 0.7 and 1.7 as germ_id and still hunt kinds 0 and 1: the fraction is
    // dropped, where rounding would have given 1 and 2.
    ASSERT_EQ(game->GetCounterCount(), 2);
    EXPECT_EQ(CounterText(0), "2");
    EXPECT_EQ(CounterText(1), "2");
    // Two germs of kind 0 and two of kind 1; the germ of kind 2 has no counter and is left out.
    EXPECT_EQ(game->GetToFind(), 4);
    const int scoreBefore = shift->GetScore().GetValue();
    CmTest::SoundRecorder sounds;
    ClickGerm(1);
    EXPECT_FALSE(game->GetGerm(1)->IsVisible());
    EXPECT_EQ(CounterText(0), "2");
    EXPECT_EQ(CounterText(1), "1");
    EXPECT_EQ(game->GetFound(), 1);
    // The right mark's sound, then the game's own.
    EXPECT_EQ(Asked(sounds, "minigame_correct"), 2);
    EXPECT_NE(frame->FindChild(KX::utf8string("right_mark"), true), nullptr);
    // A germ found is gone: a second click on its place counts nothing.
    ClickGerm(1);
    EXPECT_EQ(game->GetFound(), 1);
    ClickGerm(0);
    ClickGerm(2);
    EXPECT_EQ(CounterText(0), "0");
    // The fourth find of four: germs 1 and 4 were the kind 1 pair, 0 and 2 the kind 0 pair.
    ClickGerm(4);
    EXPECT_EQ(CounterText(1), "0");
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    EXPECT_TRUE(frame->WasSuccess());
    EXPECT_EQ(Asked(sounds, "minigame_successful"), 1);
    // The end and the closing are separate states, and the pay is checked only once these updates
    // have closed the frame.
    frame->Tick(16);
    frame->Tick(16);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
    // Hardly any time has passed, so all three hearts are left, and at 7 points each they add 21
    // to the score.
    EXPECT_EQ(group->gained, 3);
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore + 3 * 7);
}

TEST_F(GermMatchGame, AWrongGermTurnsRedStaysAndCostsNothingButItsSound) {
    ASSERT_TRUE(OpenGerms());
    KX::Button* wrong = game->GetGerm(3);
    // A half-clear germ shows that turning red changes the colour alone and keeps the alpha.
    wrong->SetAlpha(0.5f);
    CmTest::SoundRecorder sounds;
    // The second round shows that a germ already red can be clicked again and sounds again, so the
    // number of sounds equals the number of clicks.
    for (int click = 1; click <= 2; ++click) {
        ClickGerm(3);
        EXPECT_TRUE(wrong->IsVisible());
        EXPECT_FLOAT_EQ(wrong->GetColor().red, 1.0f);
        EXPECT_FLOAT_EQ(wrong->GetColor().green, 0.0f);
        EXPECT_FLOAT_EQ(wrong->GetColor().blue, 0.0f);
        EXPECT_FLOAT_EQ(wrong->GetColor().alpha, 0.5f);
        EXPECT_EQ(Asked(sounds, "minigame_incorrect"), click);
    }
    EXPECT_EQ(game->GetFound(), 0);
    EXPECT_EQ(CounterText(0), "2");
    EXPECT_EQ(CounterText(1), "2");
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
    // The right germs keep their colour.
    EXPECT_FLOAT_EQ(game->GetGerm(0)->GetColor().green, 1.0f);
}

// Each click is logged as the rest of the log reads: what was pressed, then
// whether it was a find.
TEST_F(GermMatchGame, EachClickIsLoggedAsPressedThenFailedOrSuccess) {
    ASSERT_TRUE(OpenGerms());
    KX::TestSupport::LogCapture log;
    ClickGerm(3);
    ClickGerm(1);
    EXPECT_TRUE(log.Contains("The germ of id 3 is pressed")) << log.Text();
    EXPECT_TRUE(log.Contains("Failed: germ 3 is of no kind the counters hunt; it turns red")) << log.Text();
    EXPECT_TRUE(log.Contains("The germ of id 1 is pressed")) << log.Text();
    EXPECT_TRUE(log.Contains("Success: germ 1 is of a hunted kind; it is found")) << log.Text();
    // Compares first occurrences: the outcome of the first click has to stand before the press of
    // the second.
    EXPECT_LT(log.Text().find("Failed: germ 3"), log.Text().find("The germ of id 1"));
    EXPECT_FALSE(log.Contains("!!!")) << log.Text();
    EXPECT_FALSE(log.Contains("GermMatch::OnClick:")) << "the entry's header names the place already";
}

TEST_F(GermMatchGame, TheWobbleFlipsEvery300MsNeighboursSwingingOpposite) {
    ASSERT_TRUE(OpenGerms());
    // The first wobble came with the first update.
    EXPECT_EQ(game->GetWobblePhase(), 1);
    const KX::Pointf home0(200.0f, 400.0f);
    const KX::Pointf home1(400.0f, 400.0f);
    // Starts at the 16 ms that OpenGerms has ticked.
    int elapsed = 16;
    // Goes on in whole steps of 16 ms and stops before it would pass untilMs: step(300) ends at
    // 288 and step(320) at 320. Frame and tree get the same time, so the phase and the movement
    // stay together.
    const auto step = [&](int untilMs) {
        for (; elapsed + 16 <= untilMs; elapsed += 16) {
            frame->Tick(16);
            tree->Advance(16);
        }
    };
    step(150);
    EXPECT_EQ(game->GetWobblePhase(), 1);
    EXPECT_FLOAT_EQ(game->GetGerm(0)->GetX(), home0.x + 5.0f);
    EXPECT_FLOAT_EQ(game->GetGerm(0)->GetY(), home0.y + 5.0f);
    EXPECT_FLOAT_EQ(game->GetGerm(1)->GetX(), home1.x - 5.0f);
    EXPECT_GT(game->GetGerm(0)->GetRotation(), 0.0f);
    EXPECT_LT(game->GetGerm(1)->GetRotation(), 0.0f);
    step(300);
    EXPECT_EQ(game->GetWobblePhase(), 1) << "not before 300 ms";
    step(320);
    EXPECT_EQ(game->GetWobblePhase(), 0);
    step(500);
    EXPECT_FLOAT_EQ(game->GetGerm(0)->GetX(), home0.x);
    EXPECT_FLOAT_EQ(game->GetGerm(1)->GetX(), home1.x);
    // Ends at 608, less than 300 ms after the flip seen at 320, so the phase still holds while the
    // tilt has reached its far side.
    step(620);
    EXPECT_EQ(game->GetWobblePhase(), 0);
    EXPECT_NEAR(game->GetGerm(0)->GetRotation(), -0.1f, 0.01f);
    EXPECT_NEAR(game->GetGerm(1)->GetRotation(), 0.1f, 0.01f);
    step(640);
    EXPECT_EQ(game->GetWobblePhase(), 1);
}

TEST_F(GermMatchGame, ARightGermClickedAfterTheTimeRanOutKeepsTheLoss) {
    ASSERT_TRUE(OpenGerms());
    ClickGerm(0);
    // Begins after the right click and before the time runs out, so the sound of the loss is
    // recorded.
    CmTest::SoundRecorder sounds;
    while (frame->GetState() == MinigameDialog::kStateRunning) frame->Tick(1000);
    ClickGerm(2);
    EXPECT_FALSE(frame->WasSuccess());
    EXPECT_TRUE(game->GetGerm(2)->IsVisible());
    EXPECT_EQ(game->GetFound(), 1);
    EXPECT_EQ(Asked(sounds, "minigame_unsuccessful"), 1);
    EXPECT_EQ(Asked(sounds, "minigame_successful"), 0);
}

TEST_F(GermMatchGame, TheShapesMakeWhatTheirKeysSay) {
    // Germ ids follow the list and skip what is no germ: ids 0 and 1 are the first two shapes, 2
    // is the kind 0 germ after its counter, and 3 is the shape that is both button and label.
    world.Run(R"(GermMatch.variations = { { difficulty = 'easy', hearts = { 30000 }, shapes = {
        { isButton = true, germ_id = 1, x = 100, y = 200, width = 80, height = 80 },
        { isButton = true, germ_id = 1, x = 300, y = 200, width = 80, height = 80 },
        { isLabel = true, germ_id = 0, name = 'early' },
        { isButton = true, germ_id = 0, x = 100, y = 400, width = 80, height = 80 },
        { isButton = 1, germ_id = 1, name = 'one_is_no_germ' },
        { isButton = true, isLabel = true, germ_id = 1, x = 300, y = 400, width = 80, height = 80 },
        { name = 'hidden', image = 'spot', transparency = 0 },
    } } })");
    ASSERT_TRUE(OpenGerms());
    EXPECT_FALSE(game->IsUnplayable());
    EXPECT_EQ(game->GetGermCount(), 4);
    // The flag has to be the boolean true; the number 1, though true to Lua, makes no widget here.
    EXPECT_EQ(frame->FindChild(KX::utf8string("one_is_no_germ"), true), nullptr);
    // Each counter counts only the germs listed before it.
    ASSERT_EQ(game->GetCounterCount(), 2);
    EXPECT_EQ(CounterText(0), "0");
    // The shape with both flags makes a germ and a counter, and that counter leaves its own germ
    // out: it counts ids 0 and 1.
    EXPECT_EQ(CounterText(1), "2");
    EXPECT_EQ(game->GetToFind(), 2);
    auto* hidden = frame->FindChild<KX::Sprite>(KX::utf8string("hidden"), true);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FLOAT_EQ(hidden->GetColor().alpha, 0.0f);
    // The game table is left as the content wrote it.
    EXPECT_EQ(std::string(world.Run("return GermMatch.variations[1].shapes[7].image").AsString().c_str()), "spot");
    // The early counter's germ still counts, its counter staying at 0: two
    // right clicks win.
    ClickGerm(2);
    EXPECT_EQ(CounterText(0), "0");
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
    // The second find reaches the 2 to find, so the game is won with counter 1 still at 1 and
    // germs 0 and 1 unclicked.
    ClickGerm(3);
    EXPECT_EQ(CounterText(1), "1");
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    EXPECT_TRUE(frame->WasSuccess());
}

TEST_F(GermMatchGame, ADescriptionThatCannotBePlayedEndsFailedAtOnceSayingWhy) {
    // Includes a germ of kind -1, so the negative counter is refused for its position and not for
    // want of a germ.
    const char* const germs =
        "{ isButton = true, germ_id = 0, width = 80, height = 80 },"
        " { isButton = true, germ_id = 1, width = 80, height = 80 },"
        " { isButton = true, germ_id = -1, width = 80, height = 80 }, ";
    struct Case {
        const char* name;
        std::string shapes;
        const char* logged;
    } const cases[] = {
        {"the counter of kind 1 alone, at position 0",
         std::string("shapes = { ") + germs + "{ isLabel = true, germ_id = 1 } }", "has no counter at position 1"},
        {"the counters swapped",
         std::string("shapes = { ") + germs + "{ isLabel = true, germ_id = 1 }, { isLabel = true, germ_id = 0 } }",
         "has no counter at position"},
        {"a negative kind", std::string("shapes = { ") + germs + "{ isLabel = true, germ_id = -1 } }",
         "has no counter at position -1"},
        {"no shapes", "", "has no \"shapes\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the variations are replaced. With no shapes the text leaves a spare comma behind,
        // which Lua accepts in a table.
        world.Run("GermMatch.variations = { { difficulty = 'easy', hearts = { 30000 }, " + c.shapes + " } }");
        // Both recorders start before the opening, because the failure is logged and sounded while
        // the game opens.
        KX::TestSupport::LogCapture log;
        CmTest::SoundRecorder sounds;
        ASSERT_TRUE(OpenGerms());
        EXPECT_TRUE(game->IsUnplayable());
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
        EXPECT_FALSE(frame->WasSuccess());
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        EXPECT_EQ(Asked(sounds, "minigame_unsuccessful"), 1);
        CloseNow(frame);
    }
}

}  // namespace

namespace {

// The demo's own germ table, read from the checkout.
class DemoGermMatch : public GermMatchGame {
protected:
    void SetUp() override {
        // The base goes first, so the demo's table is read after the small one and takes its
        // place.
        GermMatchGame::SetUp();
        for (const char* file : {"content/engine/sprites.lua", "content/script/minigames/GermMatch.lua"})
            RunCheckoutFile(file);
    }
};

TEST_F(DemoGermMatch, EachDifficultyHuntsEveryGermOfItsCountedKindsBesideDecoys) {
    for (const char* difficulty : {"easy", "medium", "hard"}) {
        SCOPED_TRACE(difficulty);
        KX::TestSupport::LogCapture log;
        ASSERT_TRUE(OpenGerms(difficulty));
        EXPECT_EQ(game->GetDifficultyName(), difficulty);
        EXPECT_FALSE(game->IsUnplayable()) << log.Text();
        EXPECT_EQ(frame->GetTimeValues().Count(), 4);
        int hunted = 0;
        int decoys = 0;
        for (int id = 0; id < game->GetGermCount(); ++id)
            ++(game->GetGermKind(id) < game->GetCounterCount() ? hunted : decoys);
        EXPECT_GE(game->GetCounterCount(), 2);
        EXPECT_EQ(game->GetToFind(), hunted);
        EXPECT_GT(decoys, 0);
        CloseNow(frame);
    }
}

}  // namespace
