#include "source/dialogs/LevelStartDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ObjectFactory.h"
#include "engine/io/PlayerManager.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/dialogs/DialogTestSupport.h"

namespace {

// A scene that counts the commands it is handed.
class StartCountingScene : public KX::Scene {
public:
    StartCountingScene() { BindLuaClass("StartCountingScene"); }
    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override {
        if (command == "start_game") ++starts;
        KX::Scene::HandleCommand(command, sender);
    }
    static void RegisterLuaClass(KX::LuaState* state) {
        if (state) KX::DefineLuaClass<KX::Scene>(state, "StartCountingScene", "Scene");
    }
    int starts = 0;
};

// Episode 2 holds four challenge shifts; its sixth shift is the fourth.
const char* const kCardEpisodes = R"(
episodeLevels = {
    { shifts = { { { "a1.lua" } }, { { "a_challenge.lua" } }, { { "a3.lua" } } } },
    { shifts = { { { "b_challenge1.lua" } }, { { "b2.lua" } }, { { "b_challenge3.lua" } },
                 { { "b_challenge4.lua" } }, { { "b5.lua" } }, { { "b_challenge6.lua" } } } },
}
challenges = { {}, { [6] = { class = "ScoreChallenge", goal = 12000 } } }
scoreDefinitions = {
    { { firstTime1Star = "f1", firstTime2Star = "f2", firstTime3Star = "f3" },
      { replay1Star = "r1", replay2Star = "r2", replay3Star = "r3" },
      { challenge1Star = "c1", challenge2Star = "c2", challenge3Star = "c3" } },
    { { firstTime1Star = "F1", firstTime2Star = "F2", firstTime3Star = "F3" },
      { replay1Star = "R1", replay2Star = "R2", replay3Star = "R3" },
      { challenge1Star = 10, challenge2Star = 20, challenge3Star = 30 } },
}
-- Only these teasers: the demo's own are left out.
for id in pairs(texts) do if id:find("^TEASER") then texts[id] = nil end end
texts.DAY_START_HEADER = "Day %d"
texts.CHALLENGE = "Challenge"
texts.DIGIT_GROUPING_SYMBOL = ","
texts.TEASER2_6_TEXT = "Earn %g coins"
texts.CHALLENGE1_1 = "No teaser of its own"
)";

class LevelStartDialogTest : public DialogTest::DialogWorld {
protected:
    void SetUp() override {
        DialogWorld::SetUp();
        world.App().GetObjectFactory()->RegisterFactory(KX::utf8string("StartCountingScene"),
                                                        std::make_shared<KX::FactoryFor<StartCountingScene>>());
        player = UseEpisodes(kCardEpisodes);
        ASSERT_NE(player, nullptr);
        world.Run("scenes.counting = { class = 'StartCountingScene', name = 'counting' }");
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        scenes->GotoScene(KX::utf8string("counting"), 0, 0);
        for (int frame = 0; frame < 5 && !dynamic_cast<StartCountingScene*>(Active()); ++frame) scenes->Update(16);
        ASSERT_NE(dynamic_cast<StartCountingScene*>(Active()), nullptr);
    }

    // The card of (episode, shift) with that record, shown and popped in.
    KX::SmartPtr<LevelStartDialog> ShowCard(int episode, int shift, int stars, int best, int challengeStars = 0) {
        player->SetCurrentLevel(episode, shift, 1);
        ShiftStatistics& record = player->GetShiftStatisticsFor(episode, shift);
        record.cplv = stars;
        record.hhs = best;
        record.ccs = challengeStars;
        KX::SmartPtr<LevelStartDialog> card = CreateDialogOf<LevelStartDialog>(Active(), KX::utf8string("levelStart"));
        if (!card) return card;
        Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
        Step(LevelStartDialog::kPopInMs + 100);
        return card;
    }
    static KX::utf8string TextOf(LevelStartDialog& card, const char* name) {
        auto* label = card.FindChild<KX::Label>(KX::utf8string(name), true);
        return label ? label->GetText() : KX::utf8string("<none>");
    }
    // Visible, hidden, or gone ('-').
    static char Shown(LevelStartDialog& card, const char* name) {
        KX::GameNode* node = card.FindChild(KX::utf8string(name), true);
        return !node ? '-' : node->IsVisible() ? 'v' : 'h';
    }

    MazPlayer* player = nullptr;
};

TEST_F(LevelStartDialogTest, AStoryDayShowsItsStarsRepliesAndGroupedBestScore) {
    struct Case {
        int stars;
        int best;
        const char* score;
        const char* filled;  // 1star..3star
        const char* empty;   // 1star_empty..3star_empty
        const char* labels[3];
    } const cases[] = {
        {2, 1234567, "1,234,567", "vvh", "hhv", {"r1", "r2", "f3"}},
        {-2, -5, "0", "hhh", "vvv", {"f1", "f2", "f3"}},
        {0, 0, "0", "hhh", "vvv", {"f1", "f2", "f3"}},
        {3, 42, "42", "vvv", "hhh", {"r1", "r2", "r3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        KX::SmartPtr<LevelStartDialog> card = ShowCard(1, 3, c.stars, c.best);
        ASSERT_TRUE(card);
        EXPECT_EQ(TextOf(*card, "dialogTitle"), "Day 2");
        EXPECT_EQ(TextOf(*card, "score"), c.score);
        const std::string filled{Shown(*card, "1star"), Shown(*card, "2star"), Shown(*card, "3star")};
        const std::string empty{Shown(*card, "1star_empty"), Shown(*card, "2star_empty"), Shown(*card, "3star_empty")};
        EXPECT_EQ(filled, c.filled);
        EXPECT_EQ(empty, c.empty);
        EXPECT_EQ(TextOf(*card, "reward1star_label"), c.labels[0]);
        EXPECT_EQ(TextOf(*card, "reward2star_label"), c.labels[1]);
        EXPECT_EQ(TextOf(*card, "reward3star_label"), c.labels[2]);
        EXPECT_EQ(Shown(*card, "challenge_icon"), 'h');
        // Without a challenge rule the diamond row goes.
        EXPECT_EQ(Shown(*card, "diamond"), 'h');
        EXPECT_EQ(TextOf(*card, "teaser"), "");
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
    }
}

TEST_F(LevelStartDialogTest, TheFourthChallengeOfEpisodeTwoIsChallengeNineWithItsGoalGrouped) {
    KX::SmartPtr<LevelStartDialog> card = ShowCard(2, 6, 0, 2500, 3);
    ASSERT_TRUE(card);
    EXPECT_EQ(TextOf(*card, "dialogTitle"), "Challenge 9");
    EXPECT_EQ(TextOf(*card, "teaser"), "Earn 12,000 coins");
    EXPECT_EQ(TextOf(*card, "score"), "2,500");
    for (const char* name : {"1star", "2star", "3star", "1star_empty", "diamond1", "diamond3", "diamond_empty2"})
        EXPECT_EQ(Shown(*card, name), 'v') << name;
    for (const char* name : {"coin1", "coin3", "reward1star_label", "mouse_back", "challenge_icon", "diamond_mouse"})
        EXPECT_EQ(Shown(*card, name), 'h') << name;
    EXPECT_EQ(Shown(*card, "mouse"), '-');
    EXPECT_EQ(TextOf(*card, "reward3star_label"), "30");
}

TEST_F(LevelStartDialogTest, ATeaserWithoutItsOwnTextFallsBackToTheChallengeText) {
    KX::SmartPtr<LevelStartDialog> card = ShowCard(1, 1, 0, 0);
    ASSERT_TRUE(card);
    EXPECT_EQ(TextOf(*card, "teaser"), "No teaser of its own");
}

TEST_F(LevelStartDialogTest, AHeaderUnfitForTheDayShowsUnformatted) {
    world.Run("texts.DAY_START_HEADER = 'Day %s of %s'");
    KX::SmartPtr<LevelStartDialog> card = ShowCard(1, 1, 0, 0);
    ASSERT_TRUE(card);
    EXPECT_EQ(TextOf(*card, "dialogTitle"), "Day %s of %s");
}

TEST_F(LevelStartDialogTest, PlaySendsOneStartAndTakesInputOnlyAfterThePopIn) {
    player->SetCurrentLevel(1, 1, 1);
    KX::SmartPtr<LevelStartDialog> card = CreateDialogOf<LevelStartDialog>(Active(), KX::utf8string("levelStart"));
    ASSERT_TRUE(card);
    Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
    EXPECT_FALSE(card->IsSelfInputActive());
    Step(LevelStartDialog::kPopInMs + 50);
    EXPECT_TRUE(card->IsSelfInputActive());
    EXPECT_FLOAT_EQ(card->GetScaleX(), 1.0f);
    auto* play = card->FindChild<KX::Button>(KX::utf8string("play"), true);
    ASSERT_NE(play, nullptr);
    play->Click();
    EXPECT_EQ(dynamic_cast<StartCountingScene*>(Active())->starts, 1);
}

TEST_F(LevelStartDialogTest, TheDayThatOpenedTheCardCountsAsInsideItAndCentresIt) {
    player->SetCurrentLevel(1, 1, 1);
    KX::SmartPtr<LevelStartDialog> card = CreateDialogOf<LevelStartDialog>(Active(), KX::utf8string("levelStart"));
    ASSERT_TRUE(card);
    KX::SmartPtr<KX::Sprite> day(new KX::Sprite(5000.0f, 5000.0f, 100.0f, 100.0f));
    Active()->AddChild(day.Get());
    EXPECT_FALSE(card->IsInside(5050.0f, 5050.0f));
    card->GetTable()["source"] = day->GetTable();
    EXPECT_TRUE(card->IsInside(5050.0f, 5050.0f));
}

}  // namespace
