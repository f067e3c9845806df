// The level-done card: its entrance, the count-up of the score with each
// star presented once as the counted score reaches it, the money of the
// stars, the failed shift's two buttons, continue and retry, the rewards of
// each kind of shift and the daily completion record.

#include "source/dialogs/LevelDoneDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/framework/SceneManager.h"
#include "engine/math/Fans_t.h"
#include "engine/platform/Time.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "tests/source/dialogs/CardTestSupport.h"
#include "tests/source/dialogs/DayEndTestSupport.h"

namespace {

// Plays the end-of-shift card against a recorded clock, recorded sounds and recorded music fades,
// and checks what the player would see and hear. A test builds a result, hands it to the card
// before the card is shown, then steps frames: first the entrance, then the count-up, then the
// clicks on its buttons. The scripts below supply the level, the card's nodes, the reward rows and
// the kinds of shift, so the numbers expected in the tests come from them. This level does no more
// than log the two calls it gets when the card hands the day back, and the tests count those log
// entries.
const char* const kDoneLevel = R"(
levelDesc = {
    class = 'MazLevel',
    values = { closeDelay = 100000 },
    onWinFinishDay = function(self) log('onWinFinishDay') end,
    createPostShiftAnimation = function(self) log('createPostShiftAnimation') end,
}
)";

// The card with every node it fills: the bar 800 wide from x -400, the
// stars at 200, 400 and 600 along it.
const char* const kDoneCard = R"(
texts.DIGIT_GROUPING_SYMBOL = ','
texts.BUTTON_MAP = 'Map'
texts.DONE_PASSED = 'Passed'
texts.DONE_FAILED = 'Try again'
scoreDefinitions = { {
    { firstTime1Star = 100, firstTime2Star = 200, firstTime3Star = 300 },
    { replay1Star = 10, replay2Star = 20, replay3Star = 30 },
    { challenge1Star = 1, challenge2Star = 2, challenge3Star = 3 },
    { daily1Star = 5, daily2Star = 6, daily3Star = 7 },
} }
local font = 'main_font:fonts'
local function label(name) return { class = 'Label', name = name, font = font, text = '' } end
local function star(n, x)
    return { class = 'Sprite', name = n .. 'star', x = x, children = {
        { class = 'Sprite', name = 'star' }, { class = 'Sprite', name = 'star_efect0' },
        { class = 'Sprite', name = 'star_efect1' }, { class = 'Sprite', name = 'star_efect2' } } }
end
local function counter(n)
    return { class = 'Sprite', name = 'score' .. n .. '_counter', children = { label('score' .. n),
             { class = 'Sprite', name = 'star' .. n .. '_coin' } } }
end
local function button(name, x)
    return { class = 'Button', name = name, x = x, label = label(name .. '_label') }
end
dialogs.levelDone = {
    class = 'LevelDoneDialog',
    displayScoreDuration = 2000,
    children = {
        { class = 'Sprite', name = 'header', completedTextId = 'DONE_PASSED', tryAgainTextId = 'DONE_FAILED',
          children = { label('header_text'), label('header_shadow') } },
        { class = 'Sprite', name = 'score_window',
          completed1StarMarenImage = 'heroine_1', completed2StarMarenImage = 'heroine_2',
          completed3StarMarenImage = 'heroine_3', failedMarenImage = 'heroine_failed',
          endScene1StarReachedSound = 'star1:sound', endScene2StarReachedSound = 'star2:sound',
          endScene3StarReachedSound = 'star3:sound', completedSound = 'completed:sound', failedSound = 'failed:sound',
          endSceneMoneyCountSound = 'money_count:sound',
          children = {
            { class = 'Sprite', name = 'score_container', width = 600 }, label('score_text'), label('score'),
            { class = 'Sprite', name = 'bar', x = -400, width = 800, height = 40 },
            star(1, -200), star(2, 0), star(3, 200),
            { class = 'Sprite', name = '1star_empty' }, { class = 'Sprite', name = '2star_empty' },
            { class = 'Sprite', name = '3star_empty' },
            counter(1), counter(2), counter(3),
            { class = 'Sprite', name = 'money_container', children = { { class = 'Sprite', name = 'money_coin' } } },
            label('money'), label('money_add'),
            { class = 'Sprite', name = 'mouse', x = 480, y = 560, mouseSound = 'mouse:sound' },
            { class = 'Sprite', name = 'mouse_empty', x = 480, y = 560 },
            button('continue', 0), button('retry', 230), button('share', 0),
            { class = 'Sprite', name = 'challenge_check', visible = false },
            { class = 'Sprite', name = 'challenge_check_empty', visible = false },
            { class = 'Sprite', name = 'maren' },
          } },
    },
}
)";

// Episode 1's kinds of shift: 2 a story day, 3 a challenge, 4 an event day
// (a story day with a challenge rule) and 5 a daily challenge.
const char* const kShiftKinds = R"(
episodeLevels = { { shifts = { { { 'day1.lua' } }, { { 'day2.lua' } }, { { 'challenge3.lua' } }, { { 'day4.lua' } },
                               { { 'daily_challenge5.lua' } } } } }
challenges = { { [4] = { class = 'ScoreChallenge' } } }
)";
// The numbers are the 1-based positions in the shifts list of kShiftKinds, and the key 4 in its
// challenges table has to agree with kEventShift. Putting a shift in front of the others moves all
// of them.
constexpr int kStoryShift = 2;
constexpr int kChallengeShift = 3;
constexpr int kEventShift = 4;
constexpr int kDailyShift = 5;

// Shares one level, one player and one recorder among the cards a test shows in turn. Sounds,
// fades and the clock therefore carry on from card to card, and a test that shows several cards
// clears the played sounds or compares with a count taken before.
class LevelDoneDialogTest : public DayEndTest::DayEndFixture {
protected:
    // A fatal assertion in the base set-up returns from that function alone, so the failure is
    // asked for here before anything is built on it. The card's script runs before any test
    // creates "levelDone", and the recorder goes in once the level is open.
    void SetUp() override {
        DayEndTest::DayEndFixture::SetUp();
        if (HasFatalFailure()) return;
        world.Run(kDoneCard);
        ASSERT_NE(Open(kDoneLevel), nullptr);
        ASSERT_TRUE(cards.Install(world));
    }

    // Builds a result for episode 1, shift 2, with the scores for the three stars in rising order
    // and the score at which the bar is full. All stars count as new, so the firstTime row pays
    // unless a test clears a flag or changes the shift.
    static std::shared_ptr<EndLevelInfo> Result(int score, bool won, int t1, int t2, int t3, int cap) {
        auto info = std::make_shared<EndLevelInfo>();
        info->m_Episode = 1;
        info->m_Shift = 2;
        info->m_Score = score;
        info->m_Won = won;
        info->m_Star1Score = t1;
        info->m_Star2Score = t2;
        info->m_Star3Score = t3;
        info->m_ScoreBarMax = cap;
        info->m_FirstTimeStar1 = info->m_FirstTimeStar2 = info->m_FirstTimeStar3 = true;
        return info;
    }
    // The result is set before the card is shown, because texts, buttons and marks are already
    // checked as it opens. The fade is noted right after showing, so the one asked for on opening
    // is recorded ahead of the first frame. A card that could not be created comes back null for
    // the caller to assert on.
    KX::SmartPtr<LevelDoneDialog> ShowDone(const std::shared_ptr<EndLevelInfo>& info) {
        KX::SmartPtr<LevelDoneDialog> dialog = CreateDialogOf<LevelDoneDialog>(Active(), KX::utf8string("levelDone"));
        if (!dialog) return dialog;
        dialog->SetEndLevelInfo(info);
        Active()->ShowDialog(dialog);
        cards.NoteFade();
        return dialog;
    }
    // Runs whole frames until at least ms have passed, so the time is rounded up: 1250 ms in steps
    // of 500 takes three frames, 1500 ms. Zero or a negative time runs none.
    void Frames(int ms, int step = CardTest::kFrameMs) {
        for (int done = 0; done < ms; done += step) {
            // The clock moves first, so whatever a frame plays carries that frame's own time. The
            // tests that look for a star's sound on the frame of its threshold compare exactly
            // these times.
            cards.now += step;
            KX::TaskTickUpdate::TickTree(Active(), step);
            world.App().GetAnimTree()->Advance(step);
            cards.NoteFade();
            cards.Sounds()->Update(step);
        }
    }
    static std::string Text(LevelDoneDialog& dialog, const char* name) {
        auto* label = dialog.FindChild<KX::Label>(KX::utf8string(name), true);
        return label ? label->GetText().c_str() : "<none>";
    }
    // Keeps the digits and drops the grouping sign, so "5,000" gives 5000. A text without digits
    // gives -1, which cannot be mistaken for a score of 0.
    static int Number(const std::string& grouped) {
        std::string digits;
        for (char c : grouped)
            if (c >= '0' && c <= '9') digits += c;
        return digits.empty() ? -1 : std::atoi(digits.c_str());
    }
    // Null when the card has no such button; the search goes down the whole tree, as the buttons
    // sit inside score_window.
    static KX::Button* ButtonOf(LevelDoneDialog& dialog, const char* name) {
        return dialog.FindChild<KX::Button>(KX::utf8string(name), true);
    }
    static KX::Sprite* SpriteOf(LevelDoneDialog& dialog, const char* name) {
        return dialog.FindChild<KX::Sprite>(KX::utf8string(name), true);
    }
    // Shown, hidden, or gone ('-').
    static char Shown(LevelDoneDialog& dialog, const char* name) {
        // A node that was removed can still be found in the tree while it is marked obsolete, so
        // that mark counts as gone too and is tested before visibility.
        KX::Sprite* node = SpriteOf(dialog, name);
        return !node || node->IsObsolete() ? '-' : node->IsVisible() ? 'v' : 'h';
    }
    // Where the bar stops showing, in its own units (its clip is in its
    // parent's).
    static float BarShownTo(LevelDoneDialog& dialog) {
        // Takes the right edge of the clip and subtracts the bar's own x to get from the parent's
        // units to the bar's. With the bar at -400, a clip ending at -100 gives 300. Without a bar
        // or a clip the answer is -1, which no stop on the bar can equal.
        KX::Sprite* bar = SpriteOf(dialog, "bar");
        const auto& clip = bar ? bar->GetClipShape() : nullptr;
        if (!clip) return -1.0f;
        const KX::Rectf bounds = clip->GetBounds();
        return bounds.x + bounds.width - bar->GetX();
    }
    // The shifts of kShiftKinds made the game's.
    void UseShiftKinds() {
        // The tables have to be in the globals before Setup, which is handed those globals. Tests
        // call this before they show a card, so that the card finds the kinds of shift in place.
        world.Run(kShiftKinds);
        auto config = std::make_shared<EpisodesConfig>();
        config->Setup(world.State()->GetGlobals());
        world.App().SetEpisodesConfig(config);
    }

    // The count-up at the step: the score shown after every frame, and
    // what each star's sound and the frames tell about its presentation.
    struct CountUp {
        // Both lists grow together: shown[i] is the score on the card after the frame that ended
        // at times[i].
        std::vector<int> shown;
        std::vector<int> times;
    };
    // Runs the entrance at the usual frame length and the count-up alone at the given step, so the
    // step under test affects nothing but the counting. The expectation is a non-fatal one because
    // a fatal assertion cannot be used in a function that returns a value.
    CountUp RunCount(LevelDoneDialog& dialog, int step) {
        CountUp run;
        Frames(LevelDoneDialog::kEntranceMs);
        EXPECT_TRUE(dialog.IsCounting());
        // The limit ends the loop if the count never finishes; at the smallest step of 1 ms it
        // still leaves 10 seconds for a count-up of 2.
        for (int i = 0; i < 10000 && dialog.IsCounting(); ++i) {
            Frames(step, step);
            run.shown.push_back(Number(Text(dialog, "score")));
            run.times.push_back(cards.now);
        }
        return run;
    }

    // Holds the test's clock, the times sounds were played and the fades asked of the music.
    // Frames advances its clock and the tests read the rest.
    CardTest::CardRecorder cards;
};

// A score of 5000 passes the stars at 1000 and 3000 and misses the one at 6000, so two stars are
// presented and pay 100 + 200 = 300 from the firstTime row.
TEST_F(LevelDoneDialogTest, ThePassedCardCountsUpPresentsEachStarOnceAndAddsUpTheirMoney) {
    KX::SmartPtr<LevelDoneDialog> dialog = ShowDone(Result(5000, true, 1000, 3000, 6000, 7000));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Text(*dialog, "header_text"), "Passed");
    // On a passed shift the retry button has to be gone, not hidden; it may be out of the tree
    // already or still in it and marked obsolete.
    EXPECT_TRUE(ButtonOf(*dialog, "retry") == nullptr || ButtonOf(*dialog, "retry")->IsObsolete());
    EXPECT_FALSE(ButtonOf(*dialog, "share")->IsVisible());
    // The entrance: no input and no counting for 1250 ms.
    Frames(LevelDoneDialog::kEntranceMs - CardTest::kFrameMs);
    // One frame short of the entrance's end nothing may have started, and the next frame starts
    // both the counting and the input. Checking on both sides pins the moment to a single frame.
    EXPECT_FALSE(dialog->IsCounting());
    EXPECT_FALSE(dialog->IsSelfInputActive());
    EXPECT_EQ(Text(*dialog, "score"), "0");
    Frames(CardTest::kFrameMs);
    EXPECT_TRUE(dialog->IsCounting());
    EXPECT_TRUE(dialog->IsSelfInputActive());
    // The result sound half a second in, the music down from the start.
    EXPECT_NEAR(cards.FirstPlayed("completed:sound"), 500, CardTest::kFrameMs);
    // The size is asserted first since the lines after it index the list. The first entry is the
    // fade noted when the card was shown.
    ASSERT_GE(cards.fades.size(), 1u);
    EXPECT_FLOAT_EQ(cards.fades[0].volume, 0.0f);
    EXPECT_EQ(cards.fades[0].ms, 500);

    int last = 0;
    for (int i = 0; i < 300 && dialog->IsCounting(); ++i) {
        Frames(CardTest::kFrameMs);
        const int shown = Number(Text(*dialog, "score"));
        EXPECT_GE(shown, last);
        // Two stars are enough here, as the score never reaches the third.
        for (int star = 0; star < 2; ++star) {
            const std::vector<int> times = cards.TimesPlayed("star" + std::to_string(star + 1) + ":sound");
            const int threshold = star == 0 ? 1000 : 3000;
            // True on the one frame where the shown score goes over the threshold. If it jumps
            // from 900 to 1100, star 1's sound must have been played once and with this frame's
            // time, neither a frame early nor late.
            if (shown >= threshold && last < threshold) {
                ASSERT_EQ(times.size(), 1u) << star;
                EXPECT_EQ(times[0], cards.now) << "star " << star + 1 << " on the frame its threshold is crossed";
            }
        }
        last = shown;
    }
    EXPECT_FALSE(dialog->IsCounting());
    EXPECT_EQ(Text(*dialog, "score"), "5,000");
    EXPECT_EQ(cards.TimesPlayed("star1:sound").size(), 1u);
    EXPECT_EQ(cards.TimesPlayed("star2:sound").size(), 1u);
    EXPECT_TRUE(cards.TimesPlayed("star3:sound").empty());
    // The money sound belongs to the end of the count and is heard once, however many stars were
    // presented.
    EXPECT_EQ(cards.TimesPlayed("money_count:sound").size(), 1u);
    EXPECT_EQ(dialog->GetMoneyShown(), dialog->GetStarReward(0) + dialog->GetStarReward(1));
    EXPECT_EQ(dialog->GetMoneyShown(), 300);
    EXPECT_EQ(Text(*dialog, "money"), "+300");
    EXPECT_EQ(Text(*dialog, "money_add"), "+200") << "the last star's reward";
    // Back to full volume at 4750 ms.
    Frames(4800 - cards.now);
    // The wait above is worked out from the clock, since the number of frames the count took is
    // not fixed. It ends a little after 4750 ms, so the second fade is the latest one recorded.
    ASSERT_GE(cards.fades.size(), 2u);
    EXPECT_FLOAT_EQ(cards.fades.back().volume, 1.0f);
    EXPECT_EQ(cards.fades.back().ms, 1500);
    EXPECT_NEAR(cards.fades.back().atMs, 4750, CardTest::kFrameMs);
}

// Checks the count-up with drawn thresholds and scores instead of chosen ones. Whatever the frame
// length, the shown score may not fall, must end on the exact score, and must present a star on
// the first frame that shows its threshold reached.
TEST_F(LevelDoneDialogTest, AtAnyStepTheCountRisesToTheScoreAndEveryStarReachedIsPresentedOnceOnItsFrame) {
    // The fixed seed gives the same rounds on each run with the same standard library, so a
    // failure can be repeated; the trace prints the drawn numbers.
    std::mt19937 random(20261215);
    for (int round = 0; round < 4; ++round) {
        std::uniform_int_distribution<int> pick(1, 9000);
        int t[3] = {pick(random), pick(random), pick(random)};
        // The card takes its thresholds in rising order, and the draws come in any order. Two of
        // them may be equal, in which case both stars fall on one frame.
        std::sort(t, t + 3);
        // The cap lies at least 1 beyond the third star, so the stretch between them is never
        // empty. Scores are then drawn up to 500 past the cap to cover a bar that is already full.
        const int cap = t[2] + pick(random);
        const int score = std::uniform_int_distribution<int>(1, cap + 500)(random);
        // The steps run from far finer than a frame to so coarse that the 2000 ms count-up takes
        // about four of them and one frame can cross several thresholds.
        for (int step : {1, 16, 33, 100, 500}) {
            SCOPED_TRACE(testing::Message() << "thresholds " << t[0] << "/" << t[1] << "/" << t[2] << " cap " << cap
                                            << " score " << score << " step " << step);
            // The recorder is shared by all rounds; without this the sounds of the card before
            // would be counted again.
            cards.played.clear();
            KX::SmartPtr<LevelDoneDialog> dialog = ShowDone(Result(score, true, t[0], t[1], t[2], cap));
            ASSERT_TRUE(dialog);
            const CountUp run = RunCount(*dialog, step);
            ASSERT_FALSE(run.shown.empty());
            for (size_t i = 1; i < run.shown.size(); ++i) ASSERT_GE(run.shown[i], run.shown[i - 1]) << i;
            EXPECT_EQ(run.shown.back(), score);
            int money = 0;
            for (int star = 0; star < 3; ++star) {
                const std::vector<int> times = cards.TimesPlayed("star" + std::to_string(star + 1) + ":sound");
                // A score equal to the threshold reaches the star, so silence is expected just for
                // scores strictly below it.
                if (score < t[star]) {
                    EXPECT_TRUE(times.empty()) << star;
                    continue;
                }
                ASSERT_EQ(times.size(), 1u) << star;
                money += dialog->GetStarReward(star);
                // Finds the frame that played the sound by its time. The search can run off the
                // end if the sound came outside the count, which the next assertion catches before
                // the index is used.
                size_t frame = 0;
                while (frame < run.times.size() && run.times[frame] != times[0]) ++frame;
                ASSERT_LT(frame, run.times.size()) << star;
                // The frame the shown score (before the final one) reached the threshold.
                if (frame + 1 < run.shown.size()) {
                    EXPECT_GE(run.shown[frame], t[star]) << star;
                }
                // The frame before must still have been short of the threshold, which proves the
                // star was not late. The first frame has none before it to compare with.
                if (frame > 0) {
                    EXPECT_LT(run.shown[frame - 1], t[star]) << star;
                }
            }
            EXPECT_EQ(dialog->GetMoneyShown(), money);
            // Takes the card away so that the next one, created under the same name, is the only
            // one stepped by the frames.
            Active()->RemoveDialog(dialog);
        }
    }
}

// The bar's marks: star 1 at 200, star 2 at 400 and star 3 at 600 of its 800
// units; the count-up takes 2000 ms.
TEST_F(LevelDoneDialogTest, TheTrailStopsWhereTheScoreLiesBetweenItsStarsOrPastTheThirdOnTheWayToTheCap) {
    // The stop is the mark passed plus the share of the stretch to the next one. For 2000 that is
    // (2000 - 1000) / (3000 - 1000) = 0.5 of the 200 units after the mark at 200, so 300. Past
    // star 3 the next mark is the cap at 800: (7000 - 6000) / (10000 - 6000) = 0.25 of 200 after
    // 600, so 650.
    struct Case {
        int score;
        int cap;
        float stop;
    } const cases[] = {
        {2000, 8000, 300.0f},   // halfway from star 1 (1000) to star 2 (3000)
        {7000, 8000, 700.0f},   // halfway from star 3 (6000) to the cap
        {7000, 10000, 650.0f},  // a quarter of the way to the cap
        {9000, 8000, 800.0f},   // a score beyond the cap fills the bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << " cap " << c.cap);
        KX::SmartPtr<LevelDoneDialog> dialog = ShowDone(Result(c.score, true, 1000, 3000, 6000, c.cap));
        ASSERT_TRUE(dialog);
        const CountUp run = RunCount(*dialog, 100);
        // At least two frames are needed because the index below is size() - 2, which would wrap
        // round to a huge number for a shorter list.
        ASSERT_GE(run.shown.size(), 2u);
        // The trail reaches its stop as the count-up's time is up: that
        // frame already shows the whole score, counted along the bar.
        EXPECT_EQ(run.shown[run.shown.size() - 2], c.score);
        // Compared while the card is still up, after the count has ended, so it is the resting
        // place of the trail and not a passing one.
        EXPECT_FLOAT_EQ(BarShownTo(*dialog), c.stop);
        Active()->RemoveDialog(dialog);
    }
}

// The marks under the bar: the challenge's check box (its empty box on an
// event day), and the found mouse over its empty mark.
TEST_F(LevelDoneDialogTest, TheChallengeCheckAndTheMouseMarkShowWhatThisShiftEarned) {
    // Needed before the first card: the kinds of shift decide which marks a card keeps.
    UseShiftKinds();
    struct Case {
        const char* what;
        int shift;
        bool won;
        bool mouse;
        bool completed;
        // Differs from completed: a challenge won in this play pops its check in at the end of the
        // count, one won earlier has its check there from the start.
        bool awardedNow;
        // The check, its empty box, the mouse and its empty mark: shown
        // 'v', hidden 'h' or gone '-'; as the card opens and at its end.
        const char* atShow;
        const char* atEnd;
        // Whether the check is still tiny on the frame where the count ends, which tells a check
        // that is popping in from one that was standing there already.
        bool checkPops;
    } const cases[] = {
        {"story day, mouse found", kStoryShift, true, true, false, false, "hhhv", "hhvv", false},
        {"story day lost, mouse found", kStoryShift, false, true, false, false, "hhhv", "hhhv", false},
        {"event won now", kEventShift, true, false, true, true, "hvhv", "vvhv", true},
        {"event won before", kEventShift, true, false, true, false, "vvhv", "vvhv", false},
        {"event lost", kEventShift, false, true, true, false, "hvhv", "hvhv", false},
        {"challenge", kChallengeShift, true, true, true, true, "----", "----", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scores lie on either side of star 1 at 1000, so that score and result agree: 5000
        // for a win and 500 for a loss.
        auto info = Result(c.won ? 5000 : 500, c.won, 1000, 3000, 6000, 7000);
        info->m_Shift = c.shift;
        info->m_FoundMouse = c.mouse;
        info->m_ChallengeCompleted = c.completed;
        info->m_ChallengeTokensAwarded = c.awardedNow;
        KX::SmartPtr<LevelDoneDialog> dialog = ShowDone(info);
        ASSERT_TRUE(dialog);
        // Spells the four marks in the column order of atShow and atEnd, so "vvhv" reads check,
        // its empty box, no mouse, empty mouse mark.
        const auto marks = [&] {
            std::string seen;
            for (const char* name : {"challenge_check", "challenge_check_empty", "mouse", "mouse_empty"})
                seen += Shown(*dialog, name);
            return seen;
        };
        EXPECT_EQ(marks(), c.atShow);
        Frames(LevelDoneDialog::kEntranceMs);
        while (dialog->IsCounting()) Frames(CardTest::kFrameMs);
        // Looked at right on the frame that ends the count, before the pop has had time to grow.
        // The check may be gone or hidden, as on a story day, and then there is no scale to judge.
        if (KX::Sprite* check = SpriteOf(*dialog, "challenge_check"); check && check->IsVisible()) {
            EXPECT_EQ(check->GetScaleX() < 0.5f, c.checkPops) << "the check pops from nothing when the count ends";
        }
        // Leaves the pops time to finish, so that the marks and scales below are the final ones.
        Frames(1500);
        EXPECT_EQ(marks(), c.atEnd);
        KX::Sprite* check = SpriteOf(*dialog, "challenge_check");
        if (check && check->IsVisible()) {
            EXPECT_FLOAT_EQ(check->GetScaleX(), 1.0f);
        }
        KX::Sprite* mouse = SpriteOf(*dialog, "mouse");
        KX::Sprite* empty = SpriteOf(*dialog, "mouse_empty");
        if (mouse && mouse->IsVisible()) {
            // Both axes are checked because a pop that stopped halfway would leave the mouse the
            // wrong size or squashed.
            EXPECT_FLOAT_EQ(mouse->GetScaleX(), 1.0f);
            EXPECT_FLOAT_EQ(mouse->GetScaleY(), 1.0f);
        }
        if (mouse && empty) {
            EXPECT_EQ(mouse->GetLocation(), empty->GetLocation()) << "the mouse sits on its empty mark";
            // Without the check box the mouse stands in the middle of the row.
            if (c.shift == kStoryShift) {
                // The script puts both mouse marks at x 480, so 0 shows that the card itself moved
                // them.
                EXPECT_FLOAT_EQ(mouse->GetX(), 0.0f);
            }
        }
        Active()->RemoveDialog(dialog);
    }
}

// Scores 1000, 3000 and 6000 for the stars; the rows of scoreDefinitions
// give 100/200/300 for a first time, 10/20/30 for a replay, 1/2/3 on a
// challenge and 5/6/7 on a daily challenge.
TEST_F(LevelDoneDialogTest, TheStarsAndTheirRewardBoxesFollowTheRecordAndTheKindOfShift) {
    // The challenge and daily cases depend on these tables for their reward rows, and on the
    // config made from them.
    UseShiftKinds();
    // The pictures the card can choose among. The checks compare the image on a node with the one
    // held here under the expected name.
    CardTest::NamedPictures pictures(
        {"heroine_1", "heroine_2", "heroine_3", "heroine_failed", "diamond_little:shift_start_ui"});
    struct Case {
        const char* what;
        int shift;
        int score;
        // The stars shown as the card opens and at its end; the reward
        // boxes shown ('-' for hidden) with their texts.
        const char* starsAtShow;
        const char* starsAtEnd;
        // Star 1 counts as a replay and stars 2 and 3 as new, hence 10, 200, 300 on a story day.
        // On the two challenge kinds the box of a star reached before is hidden, and the others
        // show 2, 3 or 6, 7 from their own rows.
        const char* boxes[3];
        const char* heroine;
    } const cases[] = {
        {"story day", kStoryShift, 5000, "vhh", "vvh", {"10", "200", "300"}, "heroine_2"},
        {"story day lost", kStoryShift, 500, "vhh", "vhh", {"10", "200", "300"}, "heroine_failed"},
        {"challenge", kChallengeShift, 7000, "vhh", "vvv", {"-", "2", "3"}, "heroine_3"},
        {"daily challenge", kDailyShift, 5000, "vhh", "vvh", {"-", "6", "7"}, "heroine_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Star 1 was reached before (the best score before is its
        // threshold); this record has star 2 since this play.
        player->GetShiftStatisticsFor(1, c.shift).cplv = 2;
        // The earlier best and the cleared flag below say the same thing in two ways: a passed
        // result goes by its flags, a failed one by the best score against the thresholds. Setting
        // both lets the won and the lost story day expect the same boxes.
        player->GetShiftStatisticsFor(1, c.shift).hhs = 1000;
        auto info = Result(c.score, c.score >= 1000, 1000, 3000, 6000, 7000);
        info->m_Shift = c.shift;
        info->m_FirstTimeStar1 = false;
        KX::SmartPtr<LevelDoneDialog> dialog = ShowDone(info);
        ASSERT_TRUE(dialog);
        const auto stars = [&] {
            std::string seen;
            for (const char* name : {"1star", "2star", "3star"}) seen += Shown(*dialog, name);
            return seen;
        };
        EXPECT_EQ(stars(), c.starsAtShow);
        // Takes in the daily challenge as well, which shares the look of a challenge and differs
        // in its rewards.
        const bool challenge = c.shift != kStoryShift;
        for (int n = 1; n <= 3; ++n) {
            const std::string box = "score" + std::to_string(n) + "_counter";
            const char shown = Shown(*dialog, box.c_str());
            if (std::string(c.boxes[n - 1]) == "-") {
                // A box without a reward is hidden and stays in the tree, so its width and coin
                // picture can still be checked below.
                EXPECT_EQ(shown, 'h') << box;
            } else {
                EXPECT_EQ(shown, 'v') << box;
                EXPECT_EQ(Text(*dialog, ("score" + std::to_string(n)).c_str()), c.boxes[n - 1]) << box;
            }
            if (challenge) {
                // Checked for hidden boxes too: the three share the width whether or not they are
                // shown.
                EXPECT_FLOAT_EQ(SpriteOf(*dialog, box.c_str())->GetWidth(), 150.0f) << box;
                EXPECT_EQ(SpriteOf(*dialog, ("star" + std::to_string(n) + "_coin").c_str())->GetImage(),
                          pictures["diamond_little:shift_start_ui"]);
            }
        }
        // The money row counts diamonds on a challenge and has no coin otherwise.
        KX::Sprite* coin = SpriteOf(*dialog, "money_coin");
        EXPECT_EQ(coin->IsVisible(), challenge);
        if (challenge) {
            EXPECT_EQ(coin->GetImage(), pictures["diamond_little:shift_start_ui"]);
        }
        Frames(LevelDoneDialog::kEntranceMs);
        while (dialog->IsCounting()) Frames(CardTest::kFrameMs);
        Frames(500);
        EXPECT_EQ(stars(), c.starsAtEnd);
        for (int n = 1; n <= 3; ++n) {
            KX::Sprite* star = SpriteOf(*dialog, (std::to_string(n) + "star").c_str());
            KX::Sprite* empty = SpriteOf(*dialog, (std::to_string(n) + "star_empty").c_str());
            // With a losing score no star counts as presented. Star 1 is then visible from the
            // earlier play, yet its empty mark stays, so the two are not simply opposites of each
            // other.
            const bool presented = c.score >= 1000 && c.score >= (n == 1 ? 1000 : n == 2 ? 3000 : 6000);
            EXPECT_EQ(empty->IsVisible(), !presented) << "star " << n << "'s empty mark goes as it is presented";
            // A challenge's stars are its diamonds.
            if (presented) {
                // Frame 0 is the star and frame 1 the diamond of the same sprite; a star that was
                // not presented is left unchecked.
                EXPECT_EQ(star->GetFrame(), c.shift == kStoryShift ? 0 : 1) << "star " << n;
            }
        }
        EXPECT_EQ(SpriteOf(*dialog, "maren")->GetImage(), pictures[c.heroine]);
        Active()->RemoveDialog(dialog);
    }
}

// The jingle table is looked up by episode and shift. Shift 2 names a sound and plays it, shift 3
// has an entry without a sound and stays silent, and shift 4 has no entry and falls back to the
// card's own completed sound. A level that keeps its music silences even shift 2.
TEST_F(LevelDoneDialogTest, TheResultSoundIsTheDaysJingleWhenItHasOneAndNoneWhenTheLevelKeepsItsMusic) {
    world.Run("endLevelJingle = { rest1 = { day2 = { sound = 'jingle:sound' }, day3 = {} } }");
    struct Case {
        int shift;
        bool keepsMusic;
        // Null stands for silence, where neither of the two sounds may be heard.
        const char* heard;
    } const cases[] = {
        {2, true, nullptr}, {2, false, "jingle:sound"}, {3, false, nullptr}, {4, false, "completed:sound"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shift " << c.shift << " keeps music " << c.keepsMusic);
        cards.played.clear();
        // Set before the card is shown, since the music is turned down as the card opens.
        level->playEndLevelSound = !c.keepsMusic;
        auto info = Result(2000, true, 1000, 3000, 6000, 7000);
        info->m_Shift = c.shift;
        KX::SmartPtr<LevelDoneDialog> dialog = ShowDone(info);
        ASSERT_TRUE(dialog);
        // The result sound comes half a second in, so a full second is enough both to hear it and
        // to be sure of its absence.
        Frames(1000);
        for (const char* sound : {"jingle:sound", "completed:sound"}) {
            const bool expected = c.heard && std::string(c.heard) == sound;
            EXPECT_EQ(cards.FirstPlayed(sound) >= 0, expected) << sound;
        }
        // The music dips for the result sound; a level that keeps its music
        // is left playing.
        EXPECT_FLOAT_EQ(cards.music->m_TargetVolume, c.keepsMusic ? 1.0f : 0.0f);
        Active()->RemoveDialog(dialog);
    }
}

// With nothing to count, the end is reached on the first frame after the entrance instead of after
// 2000 ms. The money sound still marks that end, once.
TEST_F(LevelDoneDialogTest, AScoreOfNothingEndsTheCountAsItStarts) {
    KX::SmartPtr<LevelDoneDialog> dialog = ShowDone(Result(0, false, 1000, 3000, 6000, 7000));
    ASSERT_TRUE(dialog);
    Frames(LevelDoneDialog::kEntranceMs);
    Frames(CardTest::kFrameMs);
    EXPECT_FALSE(dialog->IsCounting());
    EXPECT_EQ(cards.TimesPlayed("money_count:sound").size(), 1u);
}

// The two parts move at different speeds: halfway through, the header has arrived at 4000 while
// the card is still on its way to -2500.
TEST_F(LevelDoneDialogTest, LeavingSlidesTheCardOutLeftAndTheHeaderOutRight) {
    KX::SmartPtr<LevelDoneDialog> dialog = ShowDone(Result(500, false, 1000, 3000, 6000, 7000));
    ASSERT_TRUE(dialog);
    // The count-up takes 2000 ms after the entrance, so this leaves the card at rest before it is
    // told to leave.
    Frames(LevelDoneDialog::kEntranceMs + 2500);
    // Holds a strong reference so that the header can be read through the slide whatever the card
    // does with its children.
    KX::SmartPtr<KX::Sprite> header(SpriteOf(*dialog, "header"));
    ASSERT_TRUE(header);
    const float from = dialog->GetX();
    ButtonOf(*dialog, "retry")->Click();
    Frames(304);
    EXPECT_FLOAT_EQ(header->GetX(), 4000.0f);
    EXPECT_LT(dialog->GetX(), from);
    EXPECT_GT(dialog->GetX(), -2500.0f);
    Frames(304);
    EXPECT_FLOAT_EQ(dialog->GetX(), -2500.0f);
}

// Where a passed card drops retry, a failed one keeps it and makes room: continue moves from 0 to
// -230, opposite retry at 230.
TEST_F(LevelDoneDialogTest, AFailedShiftShowsBothButtonsWithOpaqueCaptionsAndRetryPlaysTheSameShiftAgain) {
    KX::SmartPtr<LevelDoneDialog> dialog = ShowDone(Result(500, false, 1000, 3000, 6000, 7000));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Text(*dialog, "header_text"), "Try again");
    KX::Button* map = ButtonOf(*dialog, "continue");
    KX::Button* retry = ButtonOf(*dialog, "retry");
    ASSERT_TRUE(map && retry);
    EXPECT_TRUE(retry->IsVisible());
    EXPECT_FALSE(retry->IsObsolete());
    EXPECT_FLOAT_EQ(map->GetX(), -230.0f);
    EXPECT_FLOAT_EQ(retry->GetX(), 230.0f);
    EXPECT_EQ(map->GetLabel()->GetText(), "Map");
    // Both layers of both captions are checked, since one transparent layer would be enough to
    // spoil the text.
    for (KX::Button* button : {map, retry}) {
        for (int layer : {0, 1}) EXPECT_FLOAT_EQ(button->GetLabel()->GetLayerColor(layer).alpha, 1.0f) << layer;
    }
    EXPECT_FLOAT_EQ(map->GetLabel()->GetLayerColor(0).red, 1.0f);
    // The layer's red is 0x92, which is 146 of 255 or about 0.573; the tolerance allows for
    // rounding in the conversion.
    EXPECT_NEAR(retry->GetLabel()->GetLayerColor(1).red, 0x92 / 255.0f, 1e-3);
    // Longer than the entrance and the 2000 ms count-up together, so the score shown below is the
    // final one.
    Frames(4000);
    EXPECT_NEAR(cards.FirstPlayed("failed:sound"), 500, CardTest::kFrameMs);
    EXPECT_EQ(Text(*dialog, "score"), "500");
    EXPECT_TRUE(cards.TimesPlayed("star1:sound").empty());

    // The second click comes before any frame has run and must change nothing: the scene is still
    // asked for with shift 2 of episode 1.
    retry->Click();
    retry->Click();
    Frames(CardTest::kFrameMs);
    KX::SceneManager* scenes = world.App().GetSceneManager().get();
    EXPECT_EQ(scenes->GetRequestedName(), "game");
    EXPECT_EQ(player->GetEpisode(), 1);
    EXPECT_EQ(player->GetShift(), 2);
    // Retry goes to the game scene directly and does not finish the day, unlike continue.
    EXPECT_EQ(Count("onWinFinishDay"), 0);
}

// Won or lost makes no difference to continue: both hand the day to the level's script.
TEST_F(LevelDoneDialogTest, ContinueHandsTheDayBackToTheLevelOnceHoweverOftenItIsClicked) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won);
        KX::SmartPtr<LevelDoneDialog> dialog = ShowDone(Result(2000, won, 1000, 3000, 6000, 7000));
        ASSERT_TRUE(dialog);
        Frames(LevelDoneDialog::kEntranceMs + 2500);
        KX::Button* next = ButtonOf(*dialog, "continue");
        ASSERT_NE(next, nullptr);
        // The log runs on through both rounds, so calls are counted from here. The same number
        // serves for both handlers because each round adds one call to either.
        const int before = Count("onWinFinishDay");
        next->Click();
        // Clicks again at once and once more while the card is on its way out, the two moments at
        // which a second call could slip through.
        next->Click();
        Frames(600);
        next->Click();
        Frames(600);
        EXPECT_EQ(Count("onWinFinishDay"), before + 1);
        EXPECT_EQ(Count("createPostShiftAnimation"), before + 1);
        EXPECT_FALSE(Active()->HasDialog(KX::utf8string("levelDone")));
        // Leaving also brings the music back, so the latest fade recorded goes to full volume.
        EXPECT_FLOAT_EQ(cards.fades.back().volume, 1.0f);
    }
}

// The rewards need the result and the definitions and not a shown card, so the card here is
// created and never opened. Star indices start at 0: GetStarReward(1) is the reward of star 2.
TEST_F(LevelDoneDialogTest, TheStarRewardFollowsTheKindOfShiftAndWhetherTheStarIsNew) {
    world.Run(R"(
        episodeLevels = episodeLevels or {}
    )");
    KX::SmartPtr<LevelDoneDialog> dialog = CreateDialogOf<LevelDoneDialog>(Active(), KX::utf8string("levelDone"));
    ASSERT_TRUE(dialog);
    // A passed story shift: row 1 for a new star, row 2 for one reached before.
    auto passed = Result(5000, true, 1000, 3000, 6000, 7000);
    // Of the three flags just this one is cleared, so star 1 pays 100 from the firstTime row and
    // star 2 pays 20 from the replay row.
    passed->m_FirstTimeStar2 = false;
    dialog->SetEndLevelInfo(passed);
    EXPECT_EQ(dialog->GetStarReward(0), 100);
    EXPECT_EQ(dialog->GetStarReward(1), 20);
    // A failed shift whose best score equals a threshold: that star is not new.
    player->GetShiftStatisticsFor(1, 2).hhs = 3000;
    auto failed = Result(500, false, 1000, 3000, 6000, 7000);
    dialog->SetEndLevelInfo(failed);
    EXPECT_EQ(dialog->GetStarReward(1), 20);
    EXPECT_EQ(dialog->GetStarReward(2), 300);
    // The card shares this result and works the reward out on each call, so the change takes
    // effect without setting the result again.
    failed->m_Episode = 2;  // no definitions: nothing
    EXPECT_EQ(dialog->GetStarReward(2), 0);
}

// The daily completion, on a fixed zone and clock: the next reset is 04:30.
TEST_F(LevelDoneDialogTest, EveryPassedShiftRecordsADailyCompletionOncePerWindow) {
    const char* savedZone = std::getenv("TZ");
    // Copied because the text getenv returns may be overwritten by setenv below; the pointer
    // itself is later used just to tell whether the variable was set.
    const std::string zone = savedZone ? savedZone : "";
    // The zone is fixed so that the local times below mean the same on any machine. tzset has to
    // follow for the C library to take up the change.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    int64_t now = 0;
    ASSERT_TRUE(KX::TryParseDateTime(KX::utf8string("2026-03-10 12:00:00"), now));
    // The clock reads now by reference, so the test moves time by assigning to it. The source must
    // be taken out again before now goes out of scope.
    KX::SetSystemTimeSource([&now] { return now; });
    MazDailyChallengesManager* daily = player->GetDailyChallengesManager();
    const int hour = daily ? daily->GetTimeForNewHour() : 0;
    const int minute = daily ? daily->GetTimeForNewMinute() : 0;
    char expected[64];
    // The start at 12:00 lies after that day's reset, so the next one falls on the 11th. Hour and
    // minute are taken from the manager, so the expected time follows its settings.
    std::snprintf(expected, sizeof expected, "2026-03-11 %02d:%02d:00", hour, minute);
    int64_t reset = 0;
    ASSERT_TRUE(KX::TryParseDateTime(KX::utf8string(expected), reset));

    KX::SmartPtr<LevelDoneDialog> dialog = CreateDialogOf<LevelDoneDialog>(Active(), KX::utf8string("levelDone"));
    ASSERT_TRUE(dialog);
    dialog->SetEndLevelInfo(Result(5000, true, 1000, 3000, 6000, 7000));
    player->SetPlayedChallengeFinishTime(KX::utf8string());
    // Called directly on a card that is never shown, so nothing else on the card can add to the
    // count.
    dialog->RecordDailyCompletion();
    EXPECT_EQ(player->GetCompletedDailyChallenge(), 1);
    int64_t stored = 0;
    ASSERT_TRUE(KX::TryParseDateTime(player->GetPlayedChallengeFinishTime(), stored));
    EXPECT_EQ(stored, reset);
    // Within the window, even through the rewards, nothing changes.
    now += 3600LL * KX::kTimeUnitsPerSecond;
    dialog->GetStarReward(0);
    dialog->GetStarReward(1);
    EXPECT_EQ(player->GetCompletedDailyChallenge(), 1);
    // After the reset one more, and the next reset is a day later.
    now = reset + KX::kTimeUnitsPerSecond;
    dialog->RecordDailyCompletion();
    EXPECT_EQ(player->GetCompletedDailyChallenge(), 2);
    ASSERT_TRUE(KX::TryParseDateTime(player->GetPlayedChallengeFinishTime(), stored));
    // One day in clock units: 86400 seconds of ten million units. No change to or from summer time
    // falls between the two resets, so a calendar day and 24 hours are the same here.
    EXPECT_EQ(stored, reset + 864000000000LL);

    // The clock and the zone belong to the whole process, so both are put back for the tests that
    // run after this one. A zone that was not set before is unset instead of being set to an empty
    // text.
    KX::SetSystemTimeSource(nullptr);
    if (savedZone)
        setenv("TZ", zone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
