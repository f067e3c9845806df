/*
 * Drives number spinners by calling Tick by hand and checks the value shown, the composed text,
 * the step sound and the text of a bound label. Time gathers across ticks until a step time is
 * full; stepped modes then move the value towards the target, while the default mode derives it
 * from the elapsed share of the run. Grouped text takes its separator from the script's global
 * texts table, so the tests that compose text create a script state before the spinner. Two small
 * helpers build stepped spinners and collect the values they pass through.
 */
#include "engine/modifiers/ModifierNumberSpinner.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/support/GLWindow.h"
#include "tests/support/ScriptTestState.h"
#include "tests/support/TestFont.h"
#include "tests/support/WindowRenderer.h"

namespace {

using KX::ModifierNumberSpinner;

// The shown values after each tick until the spinner completes (at most 100).
std::vector<int> ShownSteps(ModifierNumberSpinner& spinner, int ms) {
    std::vector<int> shown;
    // The limit keeps a spinner that never finishes from hanging the test.
    for (int i = 0; i < 100 && !spinner.IsFinishedBit(); ++i) {
        spinner.Tick(ms);
        // Only changes are recorded, so a tick that moves nothing leaves no duplicate in the list.
        if (shown.empty() || shown.back() != spinner.GetShownValue()) shown.push_back(spinner.GetShownValue());
    }
    return shown;
}

std::unique_ptr<ModifierNumberSpinner> Stepper(int start, int target, int mode, int step = 1) {
    // A step time of 10 ms means that each Tick(10) in the tests below takes exactly one step.
    auto spinner = std::make_unique<ModifierNumberSpinner>(start, target, 1000, 10);
    spinner->SetMode(mode);
    spinner->SetStep(step);
    return spinner;
}

}  // namespace

// Each step is the largest power of ten that fits in the distance left, not in the value shown.
// From 1000 to 1234 the distance is 234: two steps of 100, three of 10 and four of 1. Counting
// down takes the same steps off, so 1234 goes to 1134 first.
TEST(ModifierNumberSpinnerTest, DigitStepsRollTheHighestDigitFirst) {
    auto up = Stepper(0, 1234, ModifierNumberSpinner::kDigitSteps);
    EXPECT_EQ(ShownSteps(*up, 10), (std::vector<int>{1000, 1100, 1200, 1210, 1220, 1230, 1231, 1232, 1233, 1234}));
    EXPECT_TRUE(up->IsFinishedBit());
    auto from1000 = Stepper(1000, 1234, ModifierNumberSpinner::kDigitSteps);
    EXPECT_EQ(ShownSteps(*from1000, 10), (std::vector<int>{1100, 1200, 1210, 1220, 1230, 1231, 1232, 1233, 1234}));
    auto down = Stepper(1234, 1000, ModifierNumberSpinner::kDigitSteps);
    EXPECT_EQ(ShownSteps(*down, 10), (std::vector<int>{1134, 1034, 1024, 1014, 1004, 1003, 1002, 1001, 1000}));
}

// The last step is cut short so that the value never passes the target: 10 + 5 would be 15 but
// stops at 12, and 1 - 3 stops at 0.
TEST(ModifierNumberSpinnerTest, FixedStepsStopOnTheTarget) {
    auto up = Stepper(0, 12, ModifierNumberSpinner::kFixedSteps, 5);
    EXPECT_EQ(ShownSteps(*up, 10), (std::vector<int>{5, 10, 12}));
    auto down = Stepper(10, 0, ModifierNumberSpinner::kFixedSteps, 3);
    EXPECT_EQ(ShownSteps(*down, 10), (std::vector<int>{7, 4, 1, 0}));
    // Several step times gathered in one tick take several steps.
    auto gathered = Stepper(0, 100, ModifierNumberSpinner::kFixedSteps, 1);
    // 35 ms hold three steps of 10; the 5 ms left over are kept and complete the fourth step with
    // the next tick.
    gathered->Tick(35);
    EXPECT_EQ(gathered->GetShownValue(), 3);
    gathered->Tick(5);
    EXPECT_EQ(gathered->GetShownValue(), 4);
}

// No mode or format is set, so this covers the defaults: 200 of 400 ms show 500 of 1000, and the
// text is grouped with a comma.
TEST(ModifierNumberSpinnerTest, FractionModeFollowsTheRunAndEndsWithIt) {
    KX::Test::ScriptTestState script;
    ModifierNumberSpinner spinner(0, 1000, 400, 1);
    spinner.Tick(200);
    EXPECT_EQ(spinner.GetShownValue(), 500);
    EXPECT_FALSE(spinner.IsFinishedBit());
    spinner.Tick(200);
    EXPECT_EQ(spinner.GetShownValue(), 1000);
    EXPECT_EQ(spinner.ComposeText(), "1,000");
    EXPECT_TRUE(spinner.IsFinishedBit());
}

// Time values are in milliseconds: 3723000 is 1 hour, 2 minutes and 3 seconds, and only the
// seconds are padded to two digits. For grouped numbers a missing symbol falls back to a comma and
// "_" stands for an en space (U+2002). The plain format ignores the symbol, and an unknown format
// gives an empty text.
TEST(ModifierNumberSpinnerTest, FormatsGiveTheirTexts) {
    KX::Test::ScriptTestState script;
    struct Case {
        int value;
        int format;
        const char* grouping;  // null: no text for the id
        const char* text;
    } cases[] = {
        {75000, ModifierNumberSpinner::kTime, nullptr, "1:15"},
        {5000, ModifierNumberSpinner::kTime, nullptr, "0:05"},
        {3723000, ModifierNumberSpinner::kTime, nullptr, "1:2:03"},
        {1500, ModifierNumberSpinner::kGrouped, ".", "1.500"},
        {1234567, ModifierNumberSpinner::kGrouped, nullptr, "1,234,567"},
        {-1234, ModifierNumberSpinner::kGrouped, nullptr, "-1,234"},
        {1500, ModifierNumberSpinner::kGrouped, "_", "1\u2002500"},
        {1500, ModifierNumberSpinner::kPlain, ".", "1500"},
        {1500, 7, nullptr, ""},
    };
    for (const Case& c : cases) {
        // The table is replaced for every case, so a symbol from the case before cannot carry
        // over.
        script.Run(c.grouping ? "texts = { DIGIT_GROUPING_SYMBOL = '" + std::string(c.grouping) + "' }"
                              : std::string("texts = {}"));
        // Start and target are equal, so the value is already in place and no tick is needed.
        ModifierNumberSpinner spinner(c.value, c.value, 0, 1);
        spinner.SetFormat(c.format);
        EXPECT_EQ(spinner.ComposeText(), c.text) << c.value << " format " << c.format;
    }
    ModifierNumberSpinner coins(1500, 1500, 0, 1);
    coins.SetPrefix("$");
    coins.SetSuffix(" coins");
    script.Run("texts = { DIGIT_GROUPING_SYMBOL = '.' }");
    // Prefix and suffix go around the finished number and are not part of the grouping.
    EXPECT_EQ(coins.ComposeText(), "$1.500 coins");
}

// The first five ticks offer two more steps than the target needs; the value waits at 3 without
// completing and moves on once the target changes.
TEST(ModifierNumberSpinnerTest, NeverFinishingSpinnerFollowsANewTarget) {
    auto spinner = Stepper(0, 3, ModifierNumberSpinner::kFixedSteps, 1);
    spinner->SetFinishes(false);
    for (int i = 0; i < 5; ++i) spinner->Tick(10);
    EXPECT_EQ(spinner->GetShownValue(), 3);
    EXPECT_FALSE(spinner->IsFinishedBit());
    spinner->SetTargetValue(5);
    spinner->Tick(20);
    EXPECT_EQ(spinner->GetShownValue(), 5);
}

// With a step time of 0 raised to 1, a tick of 4 ms holds four steps of the default size 1.
TEST(ModifierNumberSpinnerTest, StepTimeBelowOneCountsAsOne) {
    ModifierNumberSpinner spinner(0, 10, 100, 0);
    EXPECT_EQ(spinner.GetStepTime(), 1);
    spinner.SetMode(ModifierNumberSpinner::kFixedSteps);
    spinner.Tick(4);
    EXPECT_EQ(spinner.GetShownValue(), 4);
}

// The distance between the two limits is 4294967295, which does not fit in an int. Its digits add
// up to 57 steps, well within the 100 ticks of the helper.
TEST(ModifierNumberSpinnerTest, ExtremeValuesDoNotOverflow) {
    auto spinner = Stepper(INT_MIN, INT_MAX, ModifierNumberSpinner::kDigitSteps);
    ShownSteps(*spinner, 10);
    EXPECT_EQ(spinner->GetShownValue(), INT_MAX);
    // The step itself is INT_MIN, whose positive counterpart does not fit in an int either.
    auto fixed = Stepper(INT_MAX, INT_MIN, ModifierNumberSpinner::kFixedSteps, INT_MIN);
    fixed->Tick(1000);
    EXPECT_EQ(fixed->GetShownValue(), INT_MIN);
}

// The count of playing channels grows by one with each sound, as earlier ones still play.
TEST(ModifierNumberSpinnerTest, StepSoundOnEveryGatheredTickAndOnceAtTheEnd) {
    sound_test::CaptureAudio audio;
    KX::SoundManager::audioAvailable = true;
    auto wav = sound_test::MakeWav(sound_test::Sine(44100, 100, 1000), 1, 44100);
    auto step = std::make_shared<KX::Sound>(nullptr, 1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(step->LoadFromMemory(wav.data(), wav.size()));
    ModifierNumberSpinner spinner(0, 1000, 100, 20);
    spinner.SetStepSound(step);
    spinner.Tick(10);  // nothing gathered yet
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 0);
    spinner.Tick(10);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 1);
    // 30 ms hold more than one step time of 20, yet the tick plays a single sound.
    spinner.Tick(30);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 2);
    spinner.Tick(50);  // the run ends: the value lands and the spinner completes
    EXPECT_TRUE(spinner.IsFinishedBit());
    EXPECT_EQ(spinner.GetShownValue(), 1000);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 3);
    step.reset();
    // The flag is static, so it is switched off again for the tests that follow in the same
    // process.
    KX::SoundManager::audioAvailable = false;
}

// The spinner's client is a real label: the label's text (and its laid-out
// glyphs) follow the steps, read back between and on the step times.
TEST(ModifierNumberSpinnerTest, ALabelShowsEveryStep) {
    KX::TestSupport::GLWindow window(64, 64);
    // A missing window or font fails the test and does not skip it.
    if (!window.IsOpen()) FAIL() << "no OpenGL window: " << window.GetError();
    if (!KX::TestSupport::HasDejaVuSans()) FAIL() << "DejaVu Sans is not installed";
    KX::TestSupport::WindowRenderer renderer(window);
    ASSERT_EQ(renderer.Initialize(), 0);
    ASSERT_EQ(renderer.Reset(), 0);
    KX::Test::ScriptTestState script;
    KX::SmartPtr<KX::Label> label(new KX::Label());
    label->SetFont(KX::TestSupport::MakeDejaVuSans(16.0f));
    // Starts with the text of the spinner's start value, so the first half step can be compared
    // with it.
    label->SetText("1,000");

    auto spinner = Stepper(1000, 1234, ModifierNumberSpinner::kDigitSteps);
    spinner->SetClient(label.Get());
    // The spinner found that its client is a label; without that it would have no text to write
    // to.
    ASSERT_EQ(spinner->GetLabelNode(), label.Get());
    const char* steps[] = {"1,100", "1,200", "1,210", "1,220", "1,230", "1,231", "1,232", "1,233", "1,234"};
    std::string shown = "1,000";
    for (const char* expected : steps) {
        // Two ticks of 5 ms make one step, which shows that the text changes only when the step
        // time is full.
        spinner->Tick(5);  // half a step time: nothing changes yet
        EXPECT_EQ(label->GetText(), shown);
        spinner->Tick(5);
        EXPECT_EQ(label->GetText(), expected);
        shown = expected;
    }
    EXPECT_TRUE(spinner->IsFinishedBit());
    // The last text is laid out: five glyphs, a width of its own.
    ASSERT_EQ(label->GetGlyphs().layers.Count(), 1);
    // Four digits and the comma.
    EXPECT_EQ(label->GetGlyphs().layers[0].Count(), 5);
    EXPECT_GT(label->GetWidth(), 0.0f);
}
