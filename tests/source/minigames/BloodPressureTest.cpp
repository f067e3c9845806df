/*
 * Drives the blood pressure minigame through its host frame, first with a small Lua table whose
 * numbers can be worked out by hand, then with the demo's own scripts. The fixture loads the table
 * and opens the game. The tests then send presses and releases at screen points and advance time
 * by hand, so a needle angle or a time left can be predicted to the step. Results are read from
 * the game's phase and needle, the frame's state, the recorded sounds and the log. A test must
 * open the game before it uses the pointer or steps time, because those helpers go through the
 * frame and game pointers that opening sets.
 */
#include "source/minigames/BloodPressure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/framework/AnimTree.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "tests/source/minigames/MinigameTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// A gauge at (100, 100) with its needle at rest, a keypad of four keys
// 100 x 80 a gap of 20 apart from (100, 600), a cuff and a pump at
// (800, 300). The easy passcode is the third and the first key; the
// readings 400, 300 and 250 degrees lie between rest (180) and the top
// (9 rad, 515 degrees), 170 and 600 outside. A pump click raises the
// needle by pi. The hard keypad has two rows of five and names keys out of
// range.
const char* const kBloodPressureTable = R"(
local function shapes(keypad)
    return {
        { class = 'Sprite', name = 'backdrop', x = 0, y = 0 },
        { isGauge = true, name = 'gauge', x = 100, y = 100, width = 300, height = 300 },
        { isArrow = true, name = 'needle', rotation = 3.1415927, x = 250, y = 250, width = 10, height = 120 },
        keypad,
        { isArmband = true, name = 'cuff', x = 500, y = 100, width = 200, height = 100, scale = 1, visible = false },
    }
end
BloodPressure = {
    heartPoints = 10,
    arrow_raise_rad = 1, arrow_drop_rad = 0.001, arrow_drop2_rad = 0.01,
    pump = { class = 'Sprite', name = 'pump', x = 800, y = 300, width = 100, height = 100, visible = true, scale = 1 },
    light = { class = 'Sprite', name = 'lamp' },
    checkmark = { class = 'Sprite', name = 'tick', visible = false },
    red_cross = { class = 'Sprite', name = 'cross', visible = false },
    debug_label = { class = 'Label', name = 'angle', visible = true },
    variations = {
        { difficulty = 'easy', hearts = { 30000, 20000, 10000 }, passcode = { 3, 1 },
          points = { 400, 170, 300, 600, 250 },
          shapes = shapes({ isButtons = true, name = 'keypad', buttons = 4, buttonX = 100, buttonY = 80, gapX = 20,
                            x = 100, y = 600 }) },
        { difficulty = 'hard', hearts = { 30000, 20000, 10000 }, passcode = { 0, -2, 1.9, 2, 10, 12 }, points = {},
          shapes = shapes({ isButtons = true, buttons = 10, rows = 2, buttonX = 100, buttonY = 80, gapX = 20,
                            gapY = 10, x = 100, y = 600 }) },
    },
}
)";

class BloodPressureGame : public MinigameTest::MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        world.Run(kBloodPressureTable);
        // The game is opened to be played at once, so its tutorial is recorded as already shown
        // before any test opens it.
        if (MazPlayer* player = Player()) player->MarkMinigameTutorialShown(KX::utf8string("bloodpressure"));
    }
    // The game's frame, shown and placed; null when none opened.
    BloodPressure* OpenGame(const char* difficulty = "easy") {
        // The call also fills `frame`, which is why the frame is tested right after it rather than
        // before.
        game = OpenHosted<BloodPressure>("bloodpressure", difficulty, frame);
        if (!frame) return nullptr;
        // This first tick has to come before any use of Screen(), which converts through the
        // frame's place. A game that cannot be played has also ended by the time this returns.
        frame->Tick(100);
        return game;
    }
    // A point of the frame's play field on the screen: the field is laid
    // out from the frame's place, whatever its anchor.
    KX::Pointf Screen(float x, float y) { return frame->KX::GameNode::LocalToGlobal(x, y, true); }
    // One update: the scene's animations, then the frame and its game.
    void Step(int ms = 16) {
        // Animations go first so that the game's tick sees the needle where this update's rise has
        // brought it. Tests that advance the tree alone get the rise without the game's own
        // sinking of the needle.
        world.App().GetAnimTree()->Advance(ms);
        frame->Tick(ms);
    }
    void Pump() {
        // The middle of the pump in the table: 800 + 100 / 2 and 300 + 80 / 2 would miss it, as
        // the pump is 100 high, so 300 + 100 / 2 = 350.
        const KX::Pointf at = Screen(850.0f, 350.0f);
        Press(at.x, at.y);
        Release(at.x, at.y);
    }
    // The index counts from 0, while the table's passcode counts from 1: its key 3 is PressKey(2).
    void PressKey(int index) {
        const KX::Rectf key = game->GetKey(index);
        // One unit inside the key's top right corner instead of its middle, so that a key area
        // that is slightly too small or shifted shows up. Key 0 spans 100 to 200 across and starts
        // at 600 down, which gives (199, 601).
        const KX::Pointf at = Screen(key.x + key.width - 1.0f, key.y + 1.0f);
        Press(at.x, at.y);
        Release(at.x, at.y);
    }
    // Milliseconds of play left before the time runs out.
    int Left() const { return frame->GetDuration() - frame->GetElapsed(); }

    // Both pointers are set anew by OpenGame(). Tests that play several games in a loop call
    // CloseNow() before opening the next one.
    MinigameDialog* frame = nullptr;
    BloodPressure* game = nullptr;
};

TEST_F(BloodPressureGame, PumpingPastTheTopReleasesTheCuffAndTheGaugeTwitchesOncePerReadingCrossed) {
    ASSERT_NE(OpenGame(), nullptr);
    KX::Sprite* needle = game->GetNeedle();
    // The needle's rotation of 3.1415927 rad, shown in degrees.
    EXPECT_EQ(game->GetDebugLabel()->GetText(), "180") << "at rest";
    EXPECT_EQ(game->GetLight()->GetFrame(), 1);
    CmTest::SoundRecorder sounds;
    Pump();
    EXPECT_EQ(Asked(sounds, "pump_pressed"), 1);
    // 8 x 16 = 128 ms, longer than the pump's rise lasts. The frame is not ticked, so nothing
    // sinks yet and the needle stands at exactly pi + pi.
    for (int i = 0; i < 8; ++i) world.App().GetAnimTree()->Advance(16);
    EXPECT_NEAR(needle->GetRotation(), 2.0f * 3.1415927f, 1e-4f);
    // Below the top the needle sinks back, staying in the pumping phase.
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(game->GetPhase(), BloodPressure::kPhasePumping);
    // Ten steps are 160 ms, and at arrow_drop_rad = 0.001 per ms the needle loses 0.16 rad.
    EXPECT_NEAR(needle->GetRotation(), 2.0f * 3.1415927f - 0.16f, 1e-3f);
    // The next click would go past 9 rad: it stops there.
    Pump();
    for (int i = 0; i < 8; ++i) world.App().GetAnimTree()->Advance(16);
    // The needle stood at about 6.12 rad, and another pi would take it to about 9.26, so an exact
    // 9 shows that the rise is cut at the top.
    EXPECT_FLOAT_EQ(needle->GetRotation(), 9.0f);
    // The animation alone moved the needle; the game gets to act on the top being reached in this
    // tick.
    Step();
    EXPECT_EQ(game->GetPhase(), BloodPressure::kPhaseRelease);
    EXPECT_EQ(game->GetLight()->GetFrame(), 2);
    // The pump does nothing while the cuff lets go.
    Pump();
    // The recorder keeps counting from its creation, so 2 stands for the two earlier clicks and
    // the third added nothing.
    EXPECT_EQ(Asked(sounds, "pump_pressed"), 2);
    while (game->GetPhase() == BloodPressure::kPhaseRelease && frame->GetElapsed() < 20000) Step();
    EXPECT_EQ(Asked(sounds, "needle_twitch"), 3) << "400, 300 and 250 degrees; not 170 or 600";
    EXPECT_EQ(Asked(sounds, "pressure_release"), 1);
    EXPECT_EQ(game->GetPhase(), BloodPressure::kPhaseRest);
    // From 9 rad at 0.01 per ms a step drops 0.16 rad, so the 37th step would land near 3.08,
    // below rest. The exact match shows that the needle is held at rest instead of overshooting.
    EXPECT_FLOAT_EQ(needle->GetRotation(), 3.1415927f);
    EXPECT_EQ(game->GetLight()->GetFrame(), 0);
    // Another 320 ms, so that a twitch still under way when the needle came to rest can finish
    // before the gauge's place is checked.
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(game->GetDebugLabel()->GetText(), "180");
    EXPECT_FLOAT_EQ(game->GetGauge()->GetX(), 100.0f) << "back at rest after the last twitch";
    EXPECT_FLOAT_EQ(game->GetGauge()->GetY(), 100.0f);
}

TEST_F(BloodPressureGame, RightKeysTickTheBoxesInAnyOrderOnceEachAndTheLastWinsAndPays) {
    ASSERT_NE(OpenGame(), nullptr);
    // Taken before play, since the check at the end is on the gain and not on the total.
    const int scoreBefore = shift->GetScore().GetValue();
    ASSERT_EQ(frame->GetCheckboxes().Count(), 2);
    CmTest::SoundRecorder sounds;
    PressKey(2);
    EXPECT_EQ(game->GetRightKeys(), 1);
    EXPECT_EQ(frame->GetCheckboxes()[0]->GetFrame(), 1);
    EXPECT_EQ(frame->GetCheckboxes()[1]->GetFrame(), 0);
    KX::GameNode* tick = frame->FindChild(KX::utf8string("tick"), true);
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->IsVisible());
    // The mark sits on the middle of the pressed key: key 2 starts at 100 + 2 x 120 = 340, and
    // half its width makes 390. Down it is 600 + 80 / 2 = 640.
    EXPECT_FLOAT_EQ(tick->GetX(), 100.0f + 2 * 120.0f + 50.0f);
    EXPECT_FLOAT_EQ(tick->GetY(), 640.0f);
    // The same key again counts nothing; a press between keys hits none.
    PressKey(2);
    // Key 0 ends at 200 and key 1 starts at 220, so 205 lies in the gap although the height is
    // that of the first row.
    const KX::Pointf gap = Screen(205.0f, 610.0f);
    Press(gap.x, gap.y);
    EXPECT_EQ(game->GetRightKeys(), 1);
    EXPECT_EQ(Asked(sounds, "minigame_correct"), 1);
    EXPECT_EQ(Asked(sounds, "minigame_incorrect"), 0);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
    PressKey(0);
    EXPECT_EQ(frame->GetCheckboxes()[1]->GetFrame(), 1);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    EXPECT_TRUE(frame->WasSuccess());
    // The win is known at the last key, but the frame needs further updates to go from ended to
    // closed, and the hearts and points are checked after that.
    Step();
    Step();
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
    EXPECT_EQ(group->gained, 3);
    // Three hearts at heartPoints = 10 each.
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore + 30);
}

TEST_F(BloodPressureGame, AWrongKeyLeavesHalfASecondButNeverGivesTimeBack) {
    struct Case {
        int left;
        // The smaller of the time left and 500 ms: 3000 is cut to 500, while 200 stays, as raising
        // it to 500 would reward a wrong key.
        int leftAfter;
    } const cases[] = {{3000, 500}, {200, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        ASSERT_NE(OpenGame(), nullptr);
        frame->SetElapsed(frame->GetDuration() - c.left);
        CmTest::SoundRecorder sounds;
        PressKey(1);
        EXPECT_EQ(Left(), c.leftAfter);
        EXPECT_EQ(Asked(sounds, "minigame_incorrect"), 1);
        KX::GameNode* cross = frame->FindChild(KX::utf8string("cross"), true);
        ASSERT_NE(cross, nullptr);
        EXPECT_TRUE(cross->IsVisible());
        EXPECT_EQ(game->GetRightKeys(), 0);
        // Stops just short of the end: for 500 ms it makes 31 steps, 496 ms, with 4 ms left; for
        // 200 ms it makes 12 steps, 192 ms, with 8 ms left. The next step then runs the time out.
        for (int ms = 0; ms < c.leftAfter - 16; ms += 16) Step();
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
        Step();
        Step();
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
        EXPECT_FALSE(frame->WasSuccess());
        CloseNow(frame);
    }
}

TEST_F(BloodPressureGame, AReleaseOnTheLastRightKeyAfterTheTimeRanOutKeepsTheLoss) {
    ASSERT_NE(OpenGame(), nullptr);
    PressKey(2);
    CmTest::SoundRecorder sounds;
    // Pressed beside the keypad while the time runs out, let go on the last
    // right key.
    const KX::Pointf gap = Screen(205.0f, 610.0f);
    Press(gap.x, gap.y);
    const KX::Rectf key = game->GetKey(0);
    const KX::Pointf at = Screen(key.x + 10.0f, key.y + 10.0f);
    // Leaves exactly one step of time, so the Step() below ends the game while the button is still
    // held.
    frame->SetElapsed(frame->GetDuration() - 16);
    Step();
    ASSERT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    Release(at.x, at.y);
    Step();
    EXPECT_FALSE(frame->WasSuccess());
    // Still the one key entered before the time ran out; the late release neither counts nor turns
    // the loss into a win.
    EXPECT_EQ(game->GetRightKeys(), 1);
    EXPECT_EQ(Asked(sounds, "minigame_unsuccessful"), 1);
    EXPECT_EQ(Asked(sounds, "minigame_successful"), 0);
}

TEST_F(BloodPressureGame, PasscodeValuesNameKeysOneToTenAndTheRowsShareTheKeys) {
    ASSERT_NE(OpenGame("hard"), nullptr);
    const KX::KXVector<int32_t>& passcode = game->GetPasscode();
    ASSERT_EQ(passcode.Count(), 6);
    // Values lose their fraction, count from 0 and are held within 0 to 9: 1.9 becomes 1 and so
    // key 0, where rounding would give key 1; -2 ends at key 0 and 12 at key 9.
    const int expected[] = {0, 0, 0, 1, 9, 9};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(passcode[i], expected[i]) << i;
    ASSERT_EQ(game->GetKeyCount(), 10);
    // Ten keys in two rows make five a row. Key 4 closes the first row at 100 + 4 x 120 = 580, and
    // key 5 starts the second at 600 + 80 + 10 = 690.
    EXPECT_EQ(game->GetKey(4), KX::Rectf(580.0f, 600.0f, 100.0f, 80.0f));
    EXPECT_EQ(game->GetKey(5), KX::Rectf(100.0f, 690.0f, 100.0f, 80.0f));
    EXPECT_EQ(frame->GetCheckboxes().Count(), 6);
    // A key named twice counts once: this passcode cannot be won.
    for (int key : {0, 1, 9}) PressKey(key);
    // The six values name just three different keys, so three of the six boxes stay open and the
    // game runs on.
    EXPECT_EQ(game->GetRightKeys(), 3);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
}

TEST_F(BloodPressureGame, ADescriptionThatCannotBePlayedEndsFailedAtOnceNamingWhatIsMissing) {
    struct Case {
        const char* change;
        const char* logged;
    } const cases[] = {
        {"BloodPressure.pump = nil", "\"pump\""},
        {"table.remove(BloodPressure.variations[1].shapes, 2)", "\"isGauge\""},
        {"table.remove(BloodPressure.variations[1].shapes, 3)", "\"isArrow\""},
        {"table.remove(BloodPressure.variations[1].shapes, 4)", "\"isButtons\""},
        {"BloodPressure.variations[1].passcode = nil", "\"passcode\""},
        {"BloodPressure.variations[1].passcode = { 7 }", "key 7 of a keypad of 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // The Lua state outlives a case, so the whole table is rebuilt before the next change;
        // otherwise the earlier removals would add up.
        world.Run(kBloodPressureTable);
        world.Run(c.change);
        // Log and sounds are captured before opening, because the failure is reported while the
        // game opens.
        KX::TestSupport::LogCapture log;
        CmTest::SoundRecorder sounds;
        ASSERT_NE(OpenGame(), nullptr);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
        EXPECT_FALSE(frame->WasSuccess());
        EXPECT_EQ(Asked(sounds, "minigame_unsuccessful"), 1);
        // Play on what there is changes nothing and does not crash.
        Pump();
        // GetKey() is asked for a key here even in the case whose keypad was removed, so it has to
        // cope with having none.
        PressKey(0);
        for (int i = 0; i < 3; ++i) Step();
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
        EXPECT_EQ(group->gained, 0) << "nothing was played: no hearts kept";
        CloseNow(frame);
    }
}

TEST_F(BloodPressureGame, WithoutLampCuffOrLabelPlayGoesOnAndTheyAreLogged) {
    // Shape 5 is the cuff. Unlike the pump, gauge, needle and keypad, these three parts can be
    // absent and the game is still won.
    world.Run(
        "BloodPressure.light = nil BloodPressure.debug_label = nil "
        "table.remove(BloodPressure.variations[1].shapes, 5)");
    KX::TestSupport::LogCapture log;
    ASSERT_NE(OpenGame(), nullptr);
    for (const char* key : {"\"light\"", "\"debug_label\"", "\"isArmband\""}) EXPECT_TRUE(log.Contains(key)) << key;
    EXPECT_FALSE(game->IsUnplayable());
    Pump();
    for (int i = 0; i < 8; ++i) Step();
    Pump();
    // 1600 ms covers the rest of the rise and the fall from 9 rad to rest, which takes about 590
    // ms at 0.01 rad per ms.
    for (int i = 0; i < 100; ++i) Step();
    EXPECT_EQ(game->GetPhase(), BloodPressure::kPhaseRest);
    PressKey(2);
    PressKey(0);
    EXPECT_TRUE(frame->WasSuccess());
}

}  // namespace

namespace {

// The demo's own frame and BloodPressure table, read from the checkout.
class DemoBloodPressure : public BloodPressureGame {
protected:
    void SetUp() override {
        // The base goes first: it sets up the world and runs the small test table, and the demo's
        // scripts are run on top of it.
        BloodPressureGame::SetUp();
        for (const char* file : {"content/engine/sprites.lua", "content/script/Minigames.lua",
                                 "content/script/minigames/BloodPressure.lua"})
            RunCheckoutFile(file);
    }
};

// Each variation is played as a player would: pumped until the cuff lets
// go, every reading watched as the gauge twitches, then its keys entered.
TEST_F(DemoBloodPressure, EachVariationIsWonByPumpingWatchingAndEnteringItsReadings) {
    for (const char* difficulty : {"easy", "medium", "hard"}) {
        SCOPED_TRACE(difficulty);
        ASSERT_NE(OpenGame(difficulty), nullptr);
        EXPECT_EQ(game->GetDifficultyName(), difficulty);
        EXPECT_FALSE(game->IsUnplayable());
        EXPECT_FLOAT_EQ(game->GetPump()->GetScale().x, 1.0f) << "shown at its size";
        EXPECT_FLOAT_EQ(game->GetArmband()->GetScale().x, 1.0f);
        CmTest::SoundRecorder sounds;
        // The click limit ends the loop if the needle never reaches the top; the phase check after
        // the release then reports it.
        for (int click = 0; click < 20 && game->GetPhase() == BloodPressure::kPhasePumping; ++click) {
            // Clicks the pump by its id, without the pointer, so this does not depend on where the
            // demo's table places it.
            game->OnClick(BloodPressure::kPumpId);
            // 160 ms lets a rise finish before the next click, at the price of a little sinking in
            // between.
            for (int i = 0; i < 10; ++i) Step();
        }
        while (game->GetPhase() == BloodPressure::kPhaseRelease) Step();
        ASSERT_EQ(game->GetPhase(), BloodPressure::kPhaseRest);
        // Ties the table's two lists together: as many readings must be crossed on the way down as
        // the passcode has keys.
        EXPECT_EQ(Asked(sounds, "needle_twitch"), game->GetPasscode().Count()) << "one twitch per reading";
        // The stored passcode already counts from 0, so its values go to PressKey() as they are.
        for (int32_t key : game->GetPasscode()) PressKey(key);
        EXPECT_TRUE(frame->WasSuccess());
        EXPECT_EQ(frame->GetHearts().Count(), 3);
        for (const KX::SmartPtr<KX::Sprite>& heart : frame->GetHearts()) EXPECT_EQ(heart->GetFrame(), 1);
        CloseNow(frame);
    }
}

}  // namespace
