/*
 * Tests what all minigames share: picking a variation, the time limit and its hearts, scoring,
 * finishing, and the messages of a resident. A game is created, a game node is bound to it with
 * setGame, and the end of its show animation starts play. From then on the score reaching the
 * goal, or the time running out, finishes it, and after its close delay it is over. Most tests
 * make the dialog from a Lua description and publish its table as the global "m", so that script
 * calls and C++ checks work on the same object. Time moves by ticking the game itself or by
 * advancing the fixture's clock, which drives the fades.
 */
#include "source/minigames/Minigame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/framework/MouseMessageData.h"
#include "engine/math/Fans_t.h"
#include "engine/math/Random.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "tests/source/minigames/MinigameTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// The base with its hosted-game head open to the tests, and its own timed
// countdown.
class ProbeGame : public Minigame {
public:
    bool Choose(const char* table, const char* difficulty) {
        return ChooseVariation(nullptr, table, KX::utf8string(difficulty));
    }
};

class MinigameBase : public MinigameTest::MinigameFixture {};

// A variation's number is its place in the table, counted from 1. "easy" has to stay within 1 and
// 2, while "medium", which no variation has, may give any of 1 to 3.
TEST_F(MinigameBase, TheVariationIsPickedAmongThoseOfTheDifficultyAboutEqually) {
    int picks[3] = {0, 0, 0};
    for (uint64_t seed = 1; seed <= 1000; ++seed) {
        // Fixed seeds make the run repeatable. An even choice gives about 500 each in 1000 picks
        // with a spread of about 16, so the bound of 400 below fails for a lopsided choice and not
        // by bad luck.
        KX::Random::Seed(seed);
        KX::SmartPtr<ProbeGame> game(new ProbeGame());
        ASSERT_TRUE(game->Choose("Bandaid", "easy"));
        ASSERT_GE(game->GetVariationNumber(), 1);
        ASSERT_LE(game->GetVariationNumber(), 2);
        // The two assertions above keep this index inside the array; entry 0 is never used.
        ++picks[game->GetVariationNumber()];
    }
    EXPECT_GT(picks[1], 400);
    EXPECT_GT(picks[2], 400);
    // The pick is logged in the log's own words, under the game's constructor.
    {
        KX::TestSupport::LogCapture log;
        KX::SmartPtr<ProbeGame> logged(new ProbeGame());
        ASSERT_TRUE(logged->Choose("Bandaid", "easy"));
        EXPECT_TRUE(log.Contains("Bandaid::Bandaid: the minigame difficulty \"easy\" plays its variation " +
                                 std::to_string(logged->GetVariationNumber())))
            << log.Text();
        EXPECT_FALSE(log.Contains("!!!")) << log.Text();
    }
    // No variation of the difficulty: all of them are candidates.
    KX::SmartPtr<ProbeGame> game(new ProbeGame());
    // Starts after the game is made but before the choice, which is what logs the fallback.
    // Falling back still counts as success; an empty list of variations does not.
    KX::TestSupport::LogCapture log;
    EXPECT_TRUE(game->Choose("Bandaid", "medium"));
    EXPECT_GE(game->GetVariationNumber(), 1);
    EXPECT_LE(game->GetVariationNumber(), 3);
    EXPECT_TRUE(log.Contains("no variation for the difficulty \"medium\""));
    // None at all: no game.
    world.Run("Empty = { variations = {} }");
    EXPECT_FALSE(game->Choose("Empty", "easy"));
}

// One hero with the Lua text of five ability values and the first heart time, in milliseconds,
// expected for them.
struct BonusCase {
    const char* hero;
    const char* abilities;
    float limit;
};

TEST_F(MinigameBase, TheHerosAbilitiesLengthenTheTimeLimit) {
    // The plain limit is 30000 ms. A value may be text or a number: the numeric 1 of the last row
    // adds 5 percent, 30000 x 1.05 = 31500, while 'x' adds nothing. The third row has the same
    // values as the first but a name that does not match, so it gets no bonus.
    const BonusCase cases[] = {
        {"nurse_holbrin", "{ '0', '0', '2', '0', '4' }", 38280.0f},
        {"nurse_holbrin", "{ '0', '0', '0', '0', '6' }", 30000.0f},
        {"HOLBRIN", "{ '0', '0', '2', '0', '4' }", 30000.0f},
        {"dolven_day", "{ '0', '0', 'x', '0', '4' }", 30000.0f},
        {"dolven_day", "{ '0', '0', 1, '0', '4' }", 31500.0f},
    };
    for (const BonusCase& bonus : cases) {
        hero->SetName(KX::utf8string(bonus.hero));
        // Both heroes' tables get the same values, so the difference between the rows comes from
        // the hero's name and not from which table happens to be filled.
        for (const char* key : {"_holbrinAbilities", "_dolvenAbilities"}) {
            KX::LuaVar table = Player()->EditAbilitiesByKey(key);
            KX::LuaVar values = world.Run(std::string("return ") + bonus.abilities);
            // Copied value by value into the player's own table, with Lua's indices from 1, so
            // each round overwrites all five values of the one before.
            for (int i = 1; i <= 5; ++i) table[i] = values.Get(i);
        }
        MinigameDialog* frame = Open();
        ASSERT_NE(frame, nullptr);
        // The bonus must reach the heart times as well as the duration, which is the first of them
        // as a whole number.
        EXPECT_FLOAT_EQ(frame->GetTimeValues()[0], bonus.limit) << bonus.hero << " " << bonus.abilities;
        EXPECT_EQ(frame->GetDuration(), static_cast<int>(bonus.limit));
        // The next round changes the hero and opens a new game, so this one must be gone.
        CloseNow(frame);
    }
}

// Follows one game from binding to its end in 100 ms ticks: the limit is the first heart time,
// 1000 ms, and there is one marker for each of the two hearts.
TEST_F(MinigameBase, TheTimedCountdownDropsMarkersAndEndsTheGameLost) {
    KX::SmartPtr<ProbeGame> game(new ProbeGame());
    KX::SmartPtr<KX::Sprite> node(new KX::Sprite());
    KX::LuaVar table = node->GetTable();
    table["hearts"] = world.Run("return { 1000, 500 }");
    // The fraction is there on purpose: the delay is cut to 250, and the two ticks at the end add
    // up to exactly that.
    table["closeDelayLost"] = 250.9;
    game->SetGame(node.Get());
    ASSERT_EQ(game->GetTimer().GetDuration(), 1000);
    ASSERT_NE(game->GetHeartMarker(1), nullptr);
    EXPECT_EQ(game->GetHeartMarker(2), nullptr);
    game->OnShowAnimationFinished();
    EXPECT_EQ(game->GetState(), Minigame::kStateRunning);
    {
        // A timed game's score burst sounds only when asked to.
        CmTest::SoundRecorder bursts;
        // Of these two bursts the second alone asks for sound, so exactly one entry is expected.
        game->ScoreEffect(node.Get(), KX::Pointf(5.0f, 5.0f), 1.0f, false);
        game->ScoreEffect(node.Get(), KX::Pointf(5.0f, 5.0f), 1.0f, true);
        EXPECT_EQ(bursts.asked, std::vector<std::string>{"minigame_correct:sound"});
    }
    // A marker beyond the hearts to reward goes out.
    table["hearts"] = world.Run("return { 1000 }");
    // The tick reads the hearts from the node's table again. 900 ms are left, so the second
    // marker's own time of 500 is still 400 ms away; it goes out because the table now has one
    // heart. The markers made at binding remain.
    game->Tick(100);
    EXPECT_EQ(game->GetHeartMarker(0)->GetFrame(), 1);
    EXPECT_EQ(game->GetHeartMarker(1)->GetFrame(), 0);
    CmTest::SoundRecorder sounds;
    // With the tick above, nine more make 1000 ms, the whole limit. The result sound must come
    // once, not on each later tick.
    for (int i = 0; i < 9; ++i) game->Tick(100);
    EXPECT_EQ(game->GetState(), Minigame::kStateFinished);
    EXPECT_EQ(game->GetCloseDelay(), 250);
    ASSERT_EQ(sounds.asked.size(), 1u);
    EXPECT_EQ(sounds.asked[0], "minigame_unsuccessful");
    // 200 of the 250 ms delay leave the game finished; the next 50 reach the delay exactly, and
    // that is enough to end it.
    game->Tick(200);
    EXPECT_EQ(game->GetState(), Minigame::kStateFinished);
    game->Tick(50);
    EXPECT_EQ(game->GetState(), Minigame::kStateOver);
    // Finishing again counts down again.
    game->Finish(1);
    EXPECT_EQ(game->GetState(), Minigame::kStateFinished);
}

// A timed game with a time bar 600 wide; the shift makes its times half as
// long again, so its first heart time of 3050 ms is a limit of 4575 ms.
const char* const kTimedGame = R"(
dialogs.timed_game = { class = 'Minigame', name = 'timed_game', children = {
    { class = 'Sprite', name = 'timebar', x = 100, y = 50, width = 600, height = 40 },
    { class = 'Sprite', name = 'timebar_fill', x = 100, y = 50, width = 608, height = 40 } } }
timedNode = { class = 'Sprite', name = 'timed_node', hearts = { 3050, 2000, 1000 },
    closeDelayWon = 100, closeDelayLost = 300 }
)";

class MinigameTimedBar : public MinigameTest::MinigameFixture {
protected:
    // Makes a timed game from the description above. The multiplier and SetTimed come before
    // setGame, because binding the node is what sets up the duration and places the hearts. The
    // shift's table is published as a global so that a script can put the multiplier into it.
    KX::SmartPtr<Minigame> MakeTimed() {
        world.Run(kTimedGame);
        world.State()->GetGlobals()["shiftTable"] = shift->GetTable();
        world.Run("shiftTable.values = { minigameTimeMultiplier = 1.5 }");
        KX::SmartPtr<Minigame> game = KX::SmartPtrCast<Minigame>(Scene()->CreateDialog(KX::utf8string("timed_game")));
        // Hands the empty pointer on, for the test's own assertion to report.
        if (!game) return game;
        game->SetTimed(true);
        world.State()->GetGlobals()["m"] = game->GetTable();
        world.Run("m:setGame(timedNode)");
        return game;
    }
};

TEST_F(MinigameTimedBar, ItsHeartsSitWhereTheirTimesAreLeftAndItsBarEmptiesChangingColourByThirds) {
    KX::SmartPtr<Minigame> game = MakeTimed();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->GetTimer().GetDuration(), 4575);
    // A heart sits where the bar's edge will be when that heart's time is left. The second is
    // worth 2000 x 1.5 = 3000 ms, so it stands at 600 x (1 - 3000 / 4575), about 206.6; the third,
    // at 1500 ms, stands at about 403.3. The first is the full time and stands at 0.
    const float at[] = {0.0f, 600.0f * (1.0f - 3000.0f / 4575.0f), 600.0f * (1.0f - 1500.0f / 4575.0f)};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(game->GetHeartMarker(i), nullptr);
        EXPECT_NEAR(game->GetHeartMarker(i)->GetX(), at[i], 0.01f) << i;
    }
    game->OnShowAnimationFinished();
    auto* fill = game->FindChild<KX::Sprite>(KX::utf8string("timebar_fill"), true);
    ASSERT_NE(fill, nullptr);
    // The colour by thirds of the time, then the last third blinking 300 ms a colour.
    struct Step {
        // Milliseconds since play began, not since the step before. The thirds of 4575 end at 1525
        // and 3050, so 1500 and 1600, then 3000 and 3100, lie on either side of a change of
        // colour.
        int ms;
        int frame;
    } const steps[] = {{1500, 0}, {1600, 1}, {3000, 1}, {3100, 2}, {3200, 2},
                       {3300, 3}, {3600, 3}, {3700, 2}, {3900, 3}};
    // A local count that hides the fixture's clock of the same name. It carries over from step to
    // step, so each step ticks just the difference.
    int now = 0;
    for (const Step& step : steps) {
        for (; now < step.ms; now += 100) game->Tick(100);
        EXPECT_EQ(fill->GetFrame(), step.frame) << step.ms;
    }
    const KX::Rectf shown = fill->GetClipShape()->GetBounds();
    // The fill is 608 wide against the bar's 600, and 104 is its x of 100 plus half of those 8.
    // Its width follows the time left: 675 of 4575 ms give about 88.5 of 600.
    EXPECT_FLOAT_EQ(shown.x, 104.0f);
    EXPECT_NEAR(shown.width, (1.0f - 3900.0f / 4575.0f) * 600.0f, 0.01f);
}

TEST_F(MinigameTimedBar, AScoreThatReachesTheGoalOnlyAsTheTimeRunsOutStillLoses) {
    KX::SmartPtr<Minigame> game = MakeTimed();
    ASSERT_TRUE(game);
    game->OnShowAnimationFinished();
    // The score of 1 is added while the goal is 2, and lowering the goal afterwards does not
    // finish the game by itself. So the score meets the goal without a win having been declared
    // when the time runs out.
    world.Run("m.goal = 2 m:incMinigameScore(1) m.goal = 1");
    ASSERT_EQ(game->GetState(), Minigame::kStateRunning);
    CmTest::SoundRecorder sounds;
    // The limit of 4575 ms takes 46 ticks; the bound of 5000 keeps a game that never ends from
    // hanging the test.
    for (int ms = 0; ms < 5000 && game->GetState() == Minigame::kStateRunning; ms += 100) game->Tick(100);
    EXPECT_EQ(game->GetState(), Minigame::kStateFinished);
    // 300 is the node's closeDelayLost; a win would have given 100.
    EXPECT_EQ(game->GetCloseDelay(), 300);
    EXPECT_EQ(sounds.asked, std::vector<std::string>{"minigame_unsuccessful"});
}

// The pause count is shared by whoever pauses the shift, so it is compared with its value before.
// Two shows must add one pause, and hiding and then closing must take off that one and no more, or
// the shift would run on while something else still holds it.
TEST_F(MinigameBase, ShowingTwiceTakesOnePauseAndHidingGivesItBack) {
    const int before = shift->GetPauseCount();
    KX::SmartPtr<ProbeGame> game(new ProbeGame());
    game->OnShow();
    game->OnShow();
    EXPECT_EQ(shift->GetPauseCount(), before + 1);
    EXPECT_FALSE(shift->IsTimerActive());
    game->OnHidden();
    game->OnClosed();
    EXPECT_EQ(shift->GetPauseCount(), before);
    EXPECT_TRUE(shift->IsTimerActive());
}

// A minigame built entirely by its script.
const char* const kScriptGame = R"(
blueprints = blueprints or {}
blueprints.click_to_continue_minigame = { class = 'Label', name = 'click_label' }
dialogs.script_game = { class = 'Minigame', name = 'script_game', children = {
    { class = 'Sprite', name = 'back', children = { { class = 'Button', name = 'skip_minigame' } } },
} }
touches = {}
gameNode = { class = 'Sprite', name = 'game', x = 100, y = 40, className = 'Probe',
    closeDelayWon = 500,
    onTouchBegin = function(self, x, y, flags) touches[#touches + 1] = { x, y } end,
    onStart = function(self) started = self.minigame.active end }
)";

// Takes an untimed game through its life by script calls: binding, start, touches, winning and
// closing. The node gives no goal, so the goal is 1.
TEST_F(MinigameBase, AScriptGameGetsLocalTouchesAndFinishesOnItsGoal) {
    world.Run(kScriptGame);
    KX::SmartPtr<Minigame> game = KX::SmartPtrCast<Minigame>(Scene()->CreateDialog(KX::utf8string("script_game")));
    ASSERT_TRUE(game);
    EXPECT_FALSE(game->IsTimed());
    Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(game.Get()));
    world.State()->GetGlobals()["m"] = game->GetTable();
    world.Run("m:setGame(gameNode)");
    ASSERT_NE(game->GetGameNode(), nullptr);
    world.Run("m:onShowAnimationFinished()");
    // The node's onStart copied the active flag into this global, so true means the flag was
    // already set when the script's start function ran.
    EXPECT_TRUE(world.Run("return started").ToBoolean());
    // The node is at (100, 40), so a touch handed on without conversion would not come out as (7,
    // 9).
    const KX::Pointf at = game->GetGameNode()->LocalToGlobal(7.0f, 9.0f, true);
    Press(at.x, at.y);
    EXPECT_EQ(world.Run("return #touches").ToNumber(), 1);
    EXPECT_NEAR(world.Run("return touches[1][1]").ToNumber(), 7.0, 0.01);
    EXPECT_NEAR(world.Run("return touches[1][2]").ToNumber(), 9.0, 0.01);
    EXPECT_TRUE(world.Run("return m:getHeart(9) == nil").ToBoolean());
    CmTest::SoundRecorder sounds;
    // An untimed game's score burst plays no sound.
    world.Run("m:scoreEffect(m.game, { 10, 20 }, 1.5, true)");
    // Half a point leaves the game running and the second half meets the goal of 1 exactly;
    // reaching it is enough, it need not be passed.
    world.Run("m:incMinigameScore(0.5)");
    EXPECT_FALSE(world.Run("return m.finished").ToBoolean());
    world.Run("m:incMinigameScore(0.5)");
    EXPECT_TRUE(world.Run("return m.finished").ToBoolean());
    EXPECT_EQ(game->GetCloseDelay(), 500);
    EXPECT_TRUE(sounds.asked.empty()) << "an untimed game plays no result";
    // Touches no longer reach the game once it finished.
    Press(at.x, at.y);
    EXPECT_EQ(world.Run("return #touches").ToNumber(), 1);
    // endMinigame fades the dialog out, then closes it.
    world.Run("m:endMinigame(m)");
    EXPECT_EQ(game->GetState(), Minigame::kStateFinished);
    // Partway through the fade the dialog is still shown but no longer opaque; 400 ms later it has
    // left that state.
    AdvanceTo(now + 200);
    // The minigame has a GetState of its own for play, so the dialog's state has to be asked for
    // by its class.
    EXPECT_EQ(game->KX::Dialog::GetState(), KX::Dialog::kStateShown);
    EXPECT_LT(game->GetColor().alpha, 1.0f);
    AdvanceTo(now + 400);
    EXPECT_NE(game->KX::Dialog::GetState(), KX::Dialog::kStateShown);
}

// Follows the label along the fixture's clock. The first argument of the show call is a wait of
// 1000 ms: at 300 and at 1000 the label is still clear, at 1800 it has faded in, and at 2800 it is
// partly faded again by the blinking.
TEST_F(MinigameBase, TheClickToContinueLabelWaitsFadesInBlinksAndGoes) {
    world.Run(kScriptGame);
    KX::SmartPtr<Minigame> game = KX::SmartPtrCast<Minigame>(Scene()->CreateDialog(KX::utf8string("script_game")));
    ASSERT_TRUE(game);
    Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(game.Get()));
    world.State()->GetGlobals()["m"] = game->GetTable();
    world.Run("m:setGame(gameNode)");
    // The label is made from the script's blueprint when the game node is bound, so it can be
    // asked for before anything shows it.
    KX::Label* label = game->GetClickToContinue();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetPreviousSibling(), game->GetGameNode()) << "right after the game";
    world.Run("m:showClickToContinueMinigame(1000, 'CLICK_TO_CONTINUE')");
    AdvanceTo(now + 300);
    EXPECT_FLOAT_EQ(label->GetColor().alpha, 0.0f);
    AdvanceTo(now + 700);
    EXPECT_FLOAT_EQ(label->GetColor().alpha, 0.0f) << "still waiting";
    AdvanceTo(now + 800);
    EXPECT_NEAR(label->GetColor().alpha, 1.0f, 0.02);
    AdvanceTo(now + 1000);
    EXPECT_LT(label->GetColor().alpha, 1.0f) << "blinking";
    world.Run("m:hideClickToContinueMinigame()");
    AdvanceTo(now + 600);
    EXPECT_FLOAT_EQ(label->GetColor().alpha, 0.0f);
    // A second binding makes a new label; the methods animate that one.
    world.Run("m:setGame(gameNode)");
    // The old label is compared by address and not used again, as the new binding may have removed
    // it.
    EXPECT_NE(game->GetClickToContinue(), label);
}

// Runs the same tutorial twice, with the game fresh and with it already finished. The button shows
// the gui at once, but play waits for the page to fade.
TEST_F(MinigameBase, TheTutorialPageFadesBeforePlayStartsButAFinishedGameStaysFinished) {
    world.Run(R"(dialogs.tutorial_game = { class = 'Minigame', name = 'tutorial_game', children = {
        { class = 'Sprite', name = 'gui', visible = false },
        { class = 'Sprite', name = 'tutorial', children = {
            { class = 'Sprite', name = 'tutorial_bg' }, { class = 'Sprite', name = 'tutorial_ok' } } } } })");
    for (bool finishedFirst : {false, true}) {
        SCOPED_TRACE(finishedFirst);
        KX::SmartPtr<Minigame> game =
            KX::SmartPtrCast<Minigame>(Scene()->CreateDialog(KX::utf8string("tutorial_game")));
        ASSERT_TRUE(game);
        // Finishing before the button is pressed puts the end of the fade to the test: it must not
        // set a finished game running again.
        if (finishedFirst) game->GameOver();
        const int before = game->GetState();
        game->HandleCommand(KX::utf8string("tutorial_ok"), nullptr);
        // Input to the children is off during the fade, so the button cannot be pressed a second
        // time. It comes back at the end just for a game that goes into play.
        EXPECT_FALSE(game->IsChildrenInputActive());
        ASSERT_NE(game->FindChild(KX::utf8string("gui"), true), nullptr);
        EXPECT_TRUE(game->FindChild(KX::utf8string("gui"), true)->IsVisible());
        AdvanceTo(now + 200);
        // 200 ms in, the fade is still going and the state has not changed; at 350 ms it is done.
        EXPECT_EQ(game->GetState(), before);
        AdvanceTo(now + 150);
        ASSERT_NE(game->FindChild(KX::utf8string("tutorial"), true), nullptr);
        EXPECT_FALSE(game->FindChild(KX::utf8string("tutorial"), true)->IsVisible());
        ASSERT_NE(game->FindChild(KX::utf8string("gui"), true), nullptr);
        EXPECT_FALSE(game->FindChild(KX::utf8string("gui"), true)->IsSuspended());
        EXPECT_EQ(game->GetState(), finishedFirst ? Minigame::kStateFinished : Minigame::kStateRunning);
        EXPECT_EQ(game->IsChildrenInputActive(), !finishedFirst);
        // The next round creates a dialog of the same name, so this one is taken out of the scene.
        Scene()->RemoveDialog(KX::SmartPtr<KX::Dialog>(game.Get()));
    }
}

// Calls the mouse handlers directly, with a message panel made by hand and no resident linked. The
// dialog finds the panel by the name in residentMessageId.
TEST_F(MinigameBase, AMessagesOkIsPressedByAReleaseOnItsPanelOrAnywhereWhenAsked) {
    world.Run(kScriptGame);
    KX::SmartPtr<Minigame> game = KX::SmartPtrCast<Minigame>(Scene()->CreateDialog(KX::utf8string("script_game")));
    ASSERT_TRUE(game);
    Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(game.Get()));
    world.State()->GetGlobals()["m"] = game->GetTable();
    world.Run(
        "msg = m:addChild({ class = 'Sprite', name = 'msg1', x = 600, y = 600, width = 200, height = 100, "
        "children = { { class = 'Button', name = 'ok', width = 50, height = 50 } } }) "
        "m.residentMessageId = 'msg1'");
    auto* ok = game->FindChild<KX::Button>(KX::utf8string("ok"), true);
    ASSERT_NE(ok, nullptr);
    int pressed = 0;
    // The handler counts in a local of this test by reference, so it must not be called once the
    // test has returned.
    ok->GetClickHandler().BindFunction([&pressed]() { ++pressed; });
    EXPECT_EQ(game->GetResidentOkButton(), nullptr) << "no button without hasButton";
    world.Run("msg.hasButton = true");
    ASSERT_EQ(game->GetResidentOkButton(), ok);
    ASSERT_NE(game->FindChild(KX::utf8string("msg1"), true), nullptr);
    // The point is inside the 200 x 100 panel but beyond the 50 x 50 size of the button, so it is
    // the panel that takes the release.
    const KX::Pointf panel = game->FindChild(KX::utf8string("msg1"), true)->LocalToGlobal(150.0f, 80.0f, true);
    // Outside the panel nothing is pressed; on it, the release presses "ok".
    game->OnMouseLeftDown(KX::MouseMessageData(5.0f, 5.0f, KX::MouseMessageData::kLeft));
    game->OnMouseLeftUp(KX::MouseMessageData(5.0f, 5.0f, 0));
    EXPECT_EQ(pressed, 0);
    // The last press was at (5, 5), outside the panel. Without clickAnywhereToCloseOk it is the
    // place of the release that decides.
    game->OnMouseLeftUp(KX::MouseMessageData(panel.x, panel.y, 0));
    EXPECT_EQ(pressed, 1);
    // Asked to close on any click: a press arms it, the release anywhere presses.
    world.Run("m.clickAnywhereToCloseOk = true");
    // The same place pressed nothing above. Now the press sets m.mdwrob, and the release that
    // follows presses "ok" although it is nowhere near the panel.
    game->OnMouseLeftDown(KX::MouseMessageData(5.0f, 5.0f, KX::MouseMessageData::kLeft));
    EXPECT_TRUE(world.Run("return m.mdwrob").ToBoolean());
    game->OnMouseLeftUp(KX::MouseMessageData(5.0f, 5.0f, 0));
    EXPECT_EQ(pressed, 2);
}

// A light userdata is a bare address with no type of its own, so it is refused even when it points
// at a live node. The node bound before is let go, not kept.
TEST_F(MinigameBase, ALightUserdataIsNoGameNode) {
    world.Run(kScriptGame);
    KX::SmartPtr<Minigame> game = KX::SmartPtrCast<Minigame>(Scene()->CreateDialog(KX::utf8string("script_game")));
    ASSERT_TRUE(game);
    world.State()->GetGlobals()["m"] = game->GetTable();
    world.Run("m:setGame(gameNode)");
    ASSERT_NE(game->GetGameNode(), nullptr);
    KX::TestSupport::LogCapture log;
    // The raw pointer of a live node, as a light userdata.
    world.Run("m:setGame(m.game.__cpp)");
    EXPECT_EQ(game->GetGameNode(), nullptr);
    EXPECT_TRUE(log.Contains("light userdata"));
}

// gameWon raises the score to whatever the goal is, here 3, so the ordinary check of score against
// goal finishes the game. Binding a node afterwards clears the score and the finished flag and
// puts the goal back to 1, whatever the script had set.
TEST_F(MinigameBase, GameWonReachesAnyGoalAndANewGameNodeStartsFromAGoalOfOne) {
    world.Run(kScriptGame);
    KX::SmartPtr<Minigame> game = KX::SmartPtrCast<Minigame>(Scene()->CreateDialog(KX::utf8string("script_game")));
    ASSERT_TRUE(game);
    world.State()->GetGlobals()["m"] = game->GetTable();
    world.Run("m:setGame(gameNode) m:onShowAnimationFinished() m.goal = 3");
    world.Run("m:gameWon()");
    EXPECT_TRUE(world.Run("return m.finished").ToBoolean());
    EXPECT_FLOAT_EQ(game->GetScore(), 3.0f);
    world.Run("m.goal = 5 m:setGame(gameNode)");
    EXPECT_FLOAT_EQ(game->GetGoal(), 1.0f);
    EXPECT_FLOAT_EQ(game->GetScore(), 0.0f);
    EXPECT_FALSE(world.Run("return m.finished").ToBoolean());
}

// The scale set beforehand is what the animation grows to, so it must be set before
// ScaleInAndStart, which drops the scale to 0 at once. Play starts when the growing is done: not
// yet at 200 ms, but by 500.
TEST_F(MinigameBase, ScalingInGrowsToItsOwnScaleThenStarts) {
    world.Run(kScriptGame);
    KX::SmartPtr<Minigame> game = KX::SmartPtrCast<Minigame>(Scene()->CreateDialog(KX::utf8string("script_game")));
    ASSERT_TRUE(game);
    game->SetUniformScale(0.8f);
    game->ScaleInAndStart();
    EXPECT_FLOAT_EQ(game->GetScaleX(), 0.0f);
    AdvanceTo(now + 200);
    EXPECT_EQ(game->GetState(), Minigame::kStateCreated);
    AdvanceTo(now + 300);
    EXPECT_FLOAT_EQ(game->GetScaleX(), 0.8f);
    EXPECT_EQ(game->GetState(), Minigame::kStateRunning);
}

// A script game with a resident 100 x 200 at (100, 300) and a balloon; the
// resident's own methods make its messages in the balloon (an "ok" button
// 50 x 50 on a panel at (600, 600)) and write down what they were asked.
const char* const kResidentGame = R"(
asked = {}
resident = m:addChild({ class = 'Sprite', name = 'resident', x = 100, y = 300, width = 100, height = 200 })
balloon = m:addChild({ class = 'Sprite', name = 'balloon', x = 10, y = 10, visible = false })
local function message(kind, args)
    asked[#asked + 1] = kind .. ' ' .. args.textId .. ' ' .. args.dialogId
    return balloon:addChild({ class = 'Sprite', name = args.dialogId, x = 600, y = 600, width = 200, height = 100,
        children = { { class = 'Button', name = 'ok', width = 50, height = 50, label = { text = 'OK' } },
                     { class = 'Button', name = 'yes' }, { class = 'Button', name = 'no' } } })
end
function resident:showOkMessage(args) return message('ok', args) end
function resident:showYesNoMessage(args) return message('yesno', args) end
function resident:showMessageDialog(args) return message('plain', args) end
function resident:removeMessageDialog(id) asked[#asked + 1] = 'remove ' .. tostring(id) end
)";

// A running script game with a resident and a balloon in it, not yet linked to the game. Linking
// is left to each test, since one of them checks the game without it.
class MinigameResident : public MinigameTest::MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        world.Run(kScriptGame);
        game = KX::SmartPtrCast<Minigame>(Scene()->CreateDialog(KX::utf8string("script_game")));
        ASSERT_TRUE(game);
        Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(game.Get()));
        world.State()->GetGlobals()["m"] = game->GetTable();
        world.Run("m:setGame(gameNode) m:onShowAnimationFinished()");
        // This script adds its sprites to "m" as it runs, so the dialog must already exist and be
        // published.
        world.Run(kResidentGame);
        resident = game->FindChild<KX::Sprite>(KX::utf8string("resident"), true);
        balloon = game->FindChild<KX::Sprite>(KX::utf8string("balloon"), true);
        ASSERT_NE(resident, nullptr);
        // Gives the expression checks a known frame to start from.
        resident->SetFrame(0);
    }
    // Joins the calls the resident's script methods wrote down, in order, so that one comparison
    // checks both which were made and their sequence. Lua lists count from 1.
    std::string Asked() {
        std::string all;
        KX::LuaVar asked = world.Run("return asked");
        for (int i = 1; i <= asked.GetLength(); ++i)
            all += (all.empty() ? "" : ", ") + std::string(asked.Get(i).AsString().c_str());
        return all;
    }
    void Click(const KX::Pointf& at) {
        Press(at.x, at.y);
        Release(at.x, at.y);
    }

    // This pointer keeps the dialog alive; the two raw ones below are sprites in its tree and are
    // good as long as it is.
    KX::SmartPtr<Minigame> game;
    KX::Sprite* resident = nullptr;
    KX::Sprite* balloon = nullptr;
};

// The resident and the balloon are in the dialog, but having them there is not enough: until
// setResident names them, none of these calls may touch them, ask the resident for anything or
// leave a message id behind.
TEST_F(MinigameResident, WithoutALinkedResidentEveryCallDoesNothing) {
    KX::TestSupport::LogCapture log;
    world.Run(
        "m:showResidentMessage('HELLO', -3, 'ok', { 300, 200 }) m:setResidentEmotion('happy', { 5, 6 }, 2) "
        "m.expression = -3 m:removeResidentMessage() m:hideResidentDialog()");
    EXPECT_EQ(Asked(), "");
    EXPECT_TRUE(world.Run("return m.residentMessageId == nil").ToBoolean());
    EXPECT_EQ(resident->GetFrame(), 0);
    EXPECT_FALSE(resident->IsFlippedHorizontally());
    EXPECT_FLOAT_EQ(resident->GetX(), 100.0f);
    EXPECT_FLOAT_EQ(resident->GetScaleX(), 1.0f);
    EXPECT_FALSE(balloon->IsVisible());
    EXPECT_EQ(game->GetResidentOkButton(), nullptr);
}

TEST_F(MinigameResident, AMessageShowsTheExpressionAndItsOkIsPressedByTheResidentOrAnywhereWhenAsked) {
    world.Run("m:setResident(resident, balloon)");
    world.Run("m.expression = 2");
    // The size of the expression less one is the frame and a minus sign turns the resident round:
    // 2 gives frame 1 unflipped, and -3 below gives frame 2 flipped.
    EXPECT_EQ(resident->GetFrame(), 1);
    EXPECT_FALSE(resident->IsFlippedHorizontally());
    world.Run("m:showResidentMessage('HELLO', -3, 'ok', { 300, 200 })");
    EXPECT_EQ(resident->GetFrame(), 2);
    EXPECT_TRUE(resident->IsFlippedHorizontally());
    // Showing a message first asks for the current one to be removed, even when there is none,
    // hence the nil. The text id then serves as the dialog's id as well.
    EXPECT_EQ(Asked(), "remove nil, ok HELLO HELLO");
    EXPECT_TRUE(balloon->IsVisible());
    EXPECT_FLOAT_EQ(balloon->GetX(), 300.0f);
    EXPECT_FLOAT_EQ(balloon->GetY(), 200.0f);
    auto* message = game->FindChild<KX::Sprite>(KX::utf8string("HELLO"), true);
    ASSERT_NE(message, nullptr);
    // The script made the message inside the balloon, so being the game's last child means it was
    // moved out of there.
    EXPECT_EQ(game->GetLastChild(), message) << "the message draws over the game";
    EXPECT_TRUE(
        world.Run("return m.residentDialog == m:getChild('HELLO') and m.residentMessageId == 'HELLO'").ToBoolean());
    KX::Button* ok = game->GetResidentOkButton();
    ASSERT_NE(ok, nullptr);
    int pressed = 0;
    ok->GetClickHandler().BindFunction([&pressed]() { ++pressed; });
    // Its buttons blink only after four seconds.
    AdvanceTo(now + 3900);
    // 3900 ms is just short of the four seconds and 4100 ms, below, just past them.
    EXPECT_FLOAT_EQ(ok->GetColor().alpha, 1.0f);
    AdvanceTo(now + 200);
    EXPECT_LT(ok->GetColor().alpha, 1.0f);

    // A release away from the resident and the panel presses nothing; on the resident it does.
    Click(game->LocalToGlobal(1500.0f, 50.0f, true));
    EXPECT_EQ(pressed, 0);
    // The middle of the resident, which is 100 x 200. While an "ok" message is up, the resident
    // itself works as its button.
    Click(resident->LocalToGlobal(50.0f, 100.0f, true));
    EXPECT_EQ(pressed, 1);
    world.Run("m.clickAnywhereToCloseOk = true");
    Click(game->LocalToGlobal(1500.0f, 50.0f, true));
    EXPECT_EQ(pressed, 2);

    // Hiding removes the current message and the balloon.
    world.Run("m:hideResidentDialog()");
    // The removal goes by the id of the message, and the list shows it was asked for once.
    EXPECT_EQ(Asked(), "remove nil, ok HELLO HELLO, remove HELLO");
    EXPECT_FALSE(balloon->IsVisible());
}

// The third argument picks the resident's method: 'yesno' has its own, 'yes' goes to the same one
// as 'ok', and 'note', which is none of these, gives a plain message. Each new message first asks
// for the one before to be removed.
TEST_F(MinigameResident, EachKindOfMessageIsMadeByItsOwnMethod) {
    world.Run("m:setResident(resident, balloon)");
    world.Run("m:showResidentMessage('Q', 1, 'yesno', { 0, 0 })");
    world.Run("m:showResidentMessage('Y', 1, 'yes', { 0, 0 })");
    world.Run("m:showResidentMessage('N', 1, 'note', { 0, 0 })");
    EXPECT_EQ(Asked(), "remove nil, yesno Q Q, remove Q, ok Y Y, remove Y, plain N N");
    // A point of (0, 0) leaves the balloon where it was.
    EXPECT_FLOAT_EQ(balloon->GetX(), 10.0f);
    EXPECT_EQ(resident->GetFrame(), 0);
    // Only "ok" and "yes" messages have a button to press.
    EXPECT_FALSE(world.Run("return m:getChild('Q').hasButton").ToBoolean());
    EXPECT_TRUE(world.Run("return m:getChild('Y').hasButton").ToBoolean());
    // Y's panel, with its button, is still there, but the button is looked for in the current
    // message alone.
    EXPECT_EQ(game->GetResidentOkButton(), nullptr) << "the plain message is the current one";
    // The point and the last argument set the resident's place and scale directly; no time has to
    // pass before they show.
    world.Run("m:setResidentEmotion('happy', { 40, 50 }, 1.5)");
    EXPECT_FLOAT_EQ(resident->GetX(), 40.0f);
    EXPECT_FLOAT_EQ(resident->GetY(), 50.0f);
    EXPECT_FLOAT_EQ(resident->GetScaleX(), 1.5f);
}

}  // namespace
