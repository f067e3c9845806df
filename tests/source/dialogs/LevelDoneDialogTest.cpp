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
#include "engine/platform/Time.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "tests/source/dialogs/CardTestSupport.h"
#include "tests/source/dialogs/DayEndTestSupport.h"

namespace {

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
            { class = 'Sprite', name = 'mouse', mouseSound = 'mouse:sound' }, { class = 'Sprite', name = 'mouse_empty' },
            button('continue', 0), button('retry', 230), button('share', 0),
            { class = 'Sprite', name = 'challenge_check' }, { class = 'Sprite', name = 'challenge_check_empty' },
            { class = 'Sprite', name = 'maren' },
          } },
    },
}
)";

class LevelDoneDialogTest : public DayEndTest::DayEndFixture {
protected:
    void SetUp() override {
        DayEndTest::DayEndFixture::SetUp();
        if (HasFatalFailure()) return;
        world.Run(kDoneCard);
        ASSERT_NE(Open(kDoneLevel), nullptr);
        ASSERT_TRUE(cards.Install(world));
    }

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
    KX::SmartPtr<LevelDoneDialog> ShowDone(const std::shared_ptr<EndLevelInfo>& info) {
        KX::SmartPtr<LevelDoneDialog> dialog = CreateDialogOf<LevelDoneDialog>(Active(), KX::utf8string("levelDone"));
        if (!dialog) return dialog;
        dialog->SetEndLevelInfo(info);
        Active()->ShowDialog(dialog);
        cards.NoteFade();
        return dialog;
    }
    void Frames(int ms, int step = CardTest::kFrameMs) {
        for (int done = 0; done < ms; done += step) {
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
    static int Number(const std::string& grouped) {
        std::string digits;
        for (char c : grouped)
            if (c >= '0' && c <= '9') digits += c;
        return digits.empty() ? -1 : std::atoi(digits.c_str());
    }
    static KX::Button* ButtonOf(LevelDoneDialog& dialog, const char* name) {
        return dialog.FindChild<KX::Button>(KX::utf8string(name), true);
    }

    // The count-up at the step: the score shown after every frame, and
    // what each star's sound and the frames tell about its presentation.
    struct CountUp {
        std::vector<int> shown;
        std::vector<int> times;
    };
    CountUp RunCount(LevelDoneDialog& dialog, int step) {
        CountUp run;
        Frames(LevelDoneDialog::kEntranceMs);
        EXPECT_TRUE(dialog.IsCounting());
        for (int i = 0; i < 10000 && dialog.IsCounting(); ++i) {
            Frames(step, step);
            run.shown.push_back(Number(Text(dialog, "score")));
            run.times.push_back(cards.now);
        }
        return run;
    }

    CardTest::CardRecorder cards;
};

TEST_F(LevelDoneDialogTest, ThePassedCardCountsUpPresentsEachStarOnceAndAddsUpTheirMoney) {
    KX::SmartPtr<LevelDoneDialog> dialog = ShowDone(Result(5000, true, 1000, 3000, 6000, 7000));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Text(*dialog, "header_text"), "Passed");
    EXPECT_TRUE(ButtonOf(*dialog, "retry") == nullptr || ButtonOf(*dialog, "retry")->IsObsolete());
    EXPECT_FALSE(ButtonOf(*dialog, "share")->IsVisible());
    // The entrance: no input and no counting for 1250 ms.
    Frames(LevelDoneDialog::kEntranceMs - CardTest::kFrameMs);
    EXPECT_FALSE(dialog->IsCounting());
    EXPECT_FALSE(dialog->IsSelfInputActive());
    EXPECT_EQ(Text(*dialog, "score"), "0");
    Frames(CardTest::kFrameMs);
    EXPECT_TRUE(dialog->IsCounting());
    EXPECT_TRUE(dialog->IsSelfInputActive());
    // The result sound half a second in, the music down from the start.
    EXPECT_NEAR(cards.FirstPlayed("completed:sound"), 500, CardTest::kFrameMs);
    ASSERT_GE(cards.fades.size(), 1u);
    EXPECT_FLOAT_EQ(cards.fades[0].volume, 0.0f);
    EXPECT_EQ(cards.fades[0].ms, 500);

    int last = 0;
    for (int i = 0; i < 300 && dialog->IsCounting(); ++i) {
        Frames(CardTest::kFrameMs);
        const int shown = Number(Text(*dialog, "score"));
        EXPECT_GE(shown, last);
        for (int star = 0; star < 2; ++star) {
            const std::vector<int> times = cards.TimesPlayed("star" + std::to_string(star + 1) + ":sound");
            const int threshold = star == 0 ? 1000 : 3000;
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
    EXPECT_EQ(cards.TimesPlayed("money_count:sound").size(), 1u);
    EXPECT_EQ(dialog->GetMoneyShown(), dialog->GetStarReward(0) + dialog->GetStarReward(1));
    EXPECT_EQ(dialog->GetMoneyShown(), 300);
    EXPECT_EQ(Text(*dialog, "money"), "+300");
    // Back to full volume at 4750 ms.
    Frames(4800 - cards.now);
    ASSERT_GE(cards.fades.size(), 2u);
    EXPECT_FLOAT_EQ(cards.fades.back().volume, 1.0f);
    EXPECT_EQ(cards.fades.back().ms, 1500);
    EXPECT_NEAR(cards.fades.back().atMs, 4750, CardTest::kFrameMs);
}

TEST_F(LevelDoneDialogTest, AtAnyStepTheCountRisesToTheScoreAndEveryStarReachedIsPresentedOnceOnItsFrame) {
    std::mt19937 random(20261215);
    for (int round = 0; round < 4; ++round) {
        std::uniform_int_distribution<int> pick(1, 9000);
        int t[3] = {pick(random), pick(random), pick(random)};
        std::sort(t, t + 3);
        const int cap = t[2] + pick(random);
        const int score = std::uniform_int_distribution<int>(1, cap + 500)(random);
        for (int step : {1, 16, 33, 100, 500}) {
            SCOPED_TRACE(testing::Message() << "thresholds " << t[0] << "/" << t[1] << "/" << t[2] << " cap " << cap
                                            << " score " << score << " step " << step);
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
                if (score < t[star]) {
                    EXPECT_TRUE(times.empty()) << star;
                    continue;
                }
                ASSERT_EQ(times.size(), 1u) << star;
                money += dialog->GetStarReward(star);
                size_t frame = 0;
                while (frame < run.times.size() && run.times[frame] != times[0]) ++frame;
                ASSERT_LT(frame, run.times.size()) << star;
                // The frame the shown score (before the final one) reached the threshold.
                if (frame + 1 < run.shown.size()) {
                    EXPECT_GE(run.shown[frame], t[star]) << star;
                }
                if (frame > 0) {
                    EXPECT_LT(run.shown[frame - 1], t[star]) << star;
                }
            }
            EXPECT_EQ(dialog->GetMoneyShown(), money);
            Active()->RemoveDialog(dialog);
        }
    }
}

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
    for (KX::Button* button : {map, retry}) {
        for (int layer : {0, 1}) EXPECT_FLOAT_EQ(button->GetLabel()->GetLayerColor(layer).alpha, 1.0f) << layer;
    }
    EXPECT_FLOAT_EQ(map->GetLabel()->GetLayerColor(0).red, 1.0f);
    EXPECT_NEAR(retry->GetLabel()->GetLayerColor(1).red, 0x92 / 255.0f, 1e-3);
    Frames(4000);
    EXPECT_NEAR(cards.FirstPlayed("failed:sound"), 500, CardTest::kFrameMs);
    EXPECT_EQ(Text(*dialog, "score"), "500");
    EXPECT_TRUE(cards.TimesPlayed("star1:sound").empty());

    retry->Click();
    retry->Click();
    Frames(CardTest::kFrameMs);
    KX::SceneManager* scenes = world.App().GetSceneManager().get();
    EXPECT_EQ(scenes->GetRequestedName(), "game");
    EXPECT_EQ(player->GetEpisode(), 1);
    EXPECT_EQ(player->GetShift(), 2);
    EXPECT_EQ(Count("onWinFinishDay"), 0);
}

TEST_F(LevelDoneDialogTest, ContinueHandsTheDayBackToTheLevelOnceHoweverOftenItIsClicked) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won);
        KX::SmartPtr<LevelDoneDialog> dialog = ShowDone(Result(2000, won, 1000, 3000, 6000, 7000));
        ASSERT_TRUE(dialog);
        Frames(LevelDoneDialog::kEntranceMs + 2500);
        KX::Button* next = ButtonOf(*dialog, "continue");
        ASSERT_NE(next, nullptr);
        const int before = Count("onWinFinishDay");
        next->Click();
        next->Click();
        Frames(600);
        next->Click();
        Frames(600);
        EXPECT_EQ(Count("onWinFinishDay"), before + 1);
        EXPECT_EQ(Count("createPostShiftAnimation"), before + 1);
        EXPECT_FALSE(Active()->HasDialog(KX::utf8string("levelDone")));
        EXPECT_FLOAT_EQ(cards.fades.back().volume, 1.0f);
    }
}

TEST_F(LevelDoneDialogTest, TheStarRewardFollowsTheKindOfShiftAndWhetherTheStarIsNew) {
    world.Run(R"(
        episodeLevels = episodeLevels or {}
    )");
    KX::SmartPtr<LevelDoneDialog> dialog = CreateDialogOf<LevelDoneDialog>(Active(), KX::utf8string("levelDone"));
    ASSERT_TRUE(dialog);
    // A passed story shift: row 1 for a new star, row 2 for one reached before.
    auto passed = Result(5000, true, 1000, 3000, 6000, 7000);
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
    failed->m_Episode = 2;  // no definitions: nothing
    EXPECT_EQ(dialog->GetStarReward(2), 0);
}

// The daily completion, on a fixed zone and clock: the next reset is 04:30.
TEST_F(LevelDoneDialogTest, EveryPassedShiftRecordsADailyCompletionOncePerWindow) {
    const char* savedZone = std::getenv("TZ");
    const std::string zone = savedZone ? savedZone : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    int64_t now = 0;
    ASSERT_TRUE(KX::TryParseDateTime(KX::utf8string("2026-03-10 12:00:00"), now));
    KX::SetSystemTimeSource([&now] { return now; });
    MazDailyChallengesManager* daily = player->GetDailyChallengesManager();
    const int hour = daily ? daily->GetTimeForNewHour() : 0;
    const int minute = daily ? daily->GetTimeForNewMinute() : 0;
    char expected[64];
    std::snprintf(expected, sizeof expected, "2026-03-11 %02d:%02d:00", hour, minute);
    int64_t reset = 0;
    ASSERT_TRUE(KX::TryParseDateTime(KX::utf8string(expected), reset));

    KX::SmartPtr<LevelDoneDialog> dialog = CreateDialogOf<LevelDoneDialog>(Active(), KX::utf8string("levelDone"));
    ASSERT_TRUE(dialog);
    dialog->SetEndLevelInfo(Result(5000, true, 1000, 3000, 6000, 7000));
    player->SetPlayedChallengeFinishTime(KX::utf8string());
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
    EXPECT_EQ(stored, reset + 864000000000LL);

    KX::SetSystemTimeSource(nullptr);
    if (savedZone) setenv("TZ", zone.c_str(), 1); else unsetenv("TZ");
    tzset();
}

}  // namespace
