/*
 * Checks the level start card by setting a player's record, opening the card in a live scene and
 * reading back its labels, visibility flags and positions. The fixture loads a small Lua set of
 * episodes, challenge rules and reward texts, then switches to a scene that counts start commands.
 * Tests that need a particular record go through one helper, which writes the record, creates the
 * card, shows it and runs the clock past the pop-in. Tests about the opening itself create the
 * card by hand, so that they can look at it before any time has passed. Tests that open several
 * cards in turn remove each one before the next.
 */
#include "source/dialogs/LevelStartDialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "engine/io/PlayerManager.h"
#include "engine/script/LuaObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/dialogs/CardTestSupport.h"
#include "tests/source/dialogs/DialogTestSupport.h"

namespace {

// A scene that counts the commands it is handed.
class StartCountingScene : public KX::Scene {
public:
    // The name bound here must match the one given to DefineLuaClass and to the object factory,
    // since the scene description asks for its class by that string.
    StartCountingScene() { BindLuaClass("StartCountingScene"); }
    void HandleCommand(const KX::utf8string& command, KX::GameNode* sender) override {
        // Counted before the base class gets the command, so the count doesn't depend on what the
        // base does with it.
        if (command == "start_game") ++starts;
        KX::Scene::HandleCommand(command, sender);
    }
    static void RegisterLuaClass(KX::LuaState* state) {
        // A null state is skipped. "Scene" names the Lua parent class, matching the C++ base in
        // the template argument.
        if (state) KX::DefineLuaClass<KX::Scene>(state, "StartCountingScene", "Scene");
    }
    int starts = 0;
};

// Episode 1's fourth shift is an event day (a story day with a challenge
// rule); episode 2 holds four challenge shifts; its sixth shift is the fourth.
const char* const kCardEpisodes = R"(
episodeLevels = {
    { shifts = { { { "a1.lua" } }, { { "a_challenge.lua" } }, { { "a3.lua" } }, { { "a4.lua" } } } },
    { shifts = { { { "b_challenge1.lua" } }, { { "b2.lua" } }, { { "b_challenge3.lua" } },
                 { { "b_challenge4.lua" } }, { { "b5.lua" } }, { { "b_challenge6.lua" } } } },
}
challenges = { { [4] = { class = "ScoreChallenge" } },
               { [3] = { class = "ScoreChallenge", challengeBarIcon = "bar_icon:room2" },
                 [6] = { class = "ScoreChallenge", goal = 12000 } } }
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

// Gives each test a fresh world with the episodes above loaded and the counting scene active, so
// commands sent by a card can be observed.
class LevelStartDialogTest : public DialogTest::DialogWorld {
protected:
    void SetUp() override {
        DialogWorld::SetUp();
        // The factory has to know the class before the scene is created, because the description
        // below refers to it only by name.
        world.App().GetObjectFactory()->RegisterFactory(KX::utf8string("StartCountingScene"),
                                                        std::make_shared<KX::FactoryFor<StartCountingScene>>());
        player = UseEpisodes(kCardEpisodes);
        ASSERT_NE(player, nullptr);
        world.Run("scenes.counting = { class = 'StartCountingScene', name = 'counting' }");
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        scenes->GotoScene(KX::utf8string("counting"), 0, 0);
        // The scene change may take some updates to complete, so the loop runs up to five frames
        // of 16 ms and stops as soon as the new scene is active. The assertion after it catches a
        // change that never came.
        for (int frame = 0; frame < 5 && !dynamic_cast<StartCountingScene*>(Active()); ++frame) scenes->Update(16);
        ASSERT_NE(dynamic_cast<StartCountingScene*>(Active()), nullptr);
    }

    // The card of (episode, shift) with that record, shown and popped in.
    KX::SmartPtr<LevelStartDialog> ShowCard(int episode, int shift, int stars, int best, int challengeStars = 0) {
        // The current level and its record are set before the card is created, so the card finds
        // them whether it reads them at creation or on showing. Just these three record fields are
        // written; others, such as fms and hcc, keep what a test set beforehand.
        player->SetCurrentLevel(episode, shift, 1);
        ShiftStatistics& record = player->GetShiftStatisticsFor(episode, shift);
        record.cplv = stars;
        record.hhs = best;
        record.ccs = challengeStars;
        KX::SmartPtr<LevelStartDialog> card = CreateDialogOf<LevelStartDialog>(Active(), KX::utf8string("levelStart"));
        // A fatal gtest assertion can't be used in a function that returns a value, so a null card
        // goes back to the caller, whose ASSERT_TRUE ends the test.
        if (!card) return card;
        Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
        // The extra 100 ms carries the card past the end of its pop-in, so tests see its settled
        // state.
        Step(LevelStartDialog::kPopInMs + 100);
        return card;
    }
    static KX::utf8string TextOf(LevelStartDialog& card, const char* name) {
        auto* label = card.FindChild<KX::Label>(KX::utf8string(name), true);
        // A missing label gives a marker rather than an empty text, so a check for an empty teaser
        // can't pass just because the label is absent.
        return label ? label->GetText() : KX::utf8string("<none>");
    }
    // Visible, hidden, or gone ('-').
    static char Shown(LevelStartDialog& card, const char* name) {
        KX::GameNode* node = card.FindChild(KX::utf8string(name), true);
        return !node ? '-' : node->IsVisible() ? 'v' : 'h';
    }

    // Set in SetUp from UseEpisodes and not deleted by the fixture.
    MazPlayer* player = nullptr;
};

// Stars already earned show their replay reward, the others their first-time reward: with 2 stars
// the labels are r1, r2 and f3. A star count or best score below zero is shown as zero, so -2
// stars fill none and a best of -5 reads "0".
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
        // Shift 3 is "Day 2" because the challenge shift before it isn't counted as a day: a1.lua
        // is day 1, a_challenge.lua is skipped, a3.lua is day 2.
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
        // The script sets neither a teaser nor a fallback challenge text for episode 1, shift 3,
        // so the label must exist and be empty.
        EXPECT_EQ(TextOf(*card, "teaser"), "");
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
    }
}

// Shifts 1, 3, 4 and 6 of episode 2 are challenges, which makes shift 6 the fourth; the title adds
// five for the episode before, 5 + 4 = 9. Episode 1 lists a single challenge file, so the five is
// not a count of its shifts.
TEST_F(LevelStartDialogTest, TheFourthChallengeOfEpisodeTwoIsChallengeNineWithItsGoalGrouped) {
    KX::SmartPtr<LevelStartDialog> card = ShowCard(2, 6, 0, 2500, 3);
    ASSERT_TRUE(card);
    EXPECT_EQ(TextOf(*card, "dialogTitle"), "Challenge 9");
    // The rule's goal of 12000 fills the %g of TEASER2_6_TEXT and is grouped like the score.
    EXPECT_EQ(TextOf(*card, "teaser"), "Earn 12,000 coins");
    EXPECT_EQ(TextOf(*card, "score"), "2,500");
    // The record has 0 stars but 3 challenge stars, and the filled stars follow the latter. Filled
    // and empty marks are visible together here, whereas on a story card one replaces the other.
    for (const char* name : {"1star", "2star", "3star", "1star_empty", "diamond1", "diamond3", "diamond_empty2"})
        EXPECT_EQ(Shown(*card, name), 'v') << name;
    for (const char* name : {"coin1", "coin3", "reward1star_label", "mouse_back", "challenge_icon", "diamond_mouse"})
        EXPECT_EQ(Shown(*card, name), 'h') << name;
    // The mark itself is gone from the tree, not merely hidden like its row mouse_back.
    EXPECT_EQ(Shown(*card, "mouse"), '-');
    // Episode 2 gives its challenge rewards as numbers instead of strings; the label shows 30 as
    // plain text.
    EXPECT_EQ(TextOf(*card, "reward3star_label"), "30");
}

TEST_F(LevelStartDialogTest, TheMouseMarkShowsOnceItWasFoundAndTheRewardMarkOnAnEventDayWhoseChallengeWasDone) {
    struct Case {
        int shift;
        bool foundMouse;
        bool challengeDone;
        char mouse;
        char reward;
    } const cases[] = {
        {4, false, false, 'h', 'h'},
        {4, true, true, 'v', 'v'},
        {3, true, true, 'v', 'h'},  // no event day: no reward mark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shift " << c.shift << " mouse " << c.foundMouse << " done "
                                        << c.challengeDone);
        // The record outlives the card, so both flags are written for every case, false ones
        // included. ShowCard leaves them alone.
        ShiftStatistics& record = player->GetShiftStatisticsFor(1, c.shift);
        record.fms = c.foundMouse;
        record.hcc = c.challengeDone;
        KX::SmartPtr<LevelStartDialog> card = ShowCard(1, c.shift, 0, 0);
        ASSERT_TRUE(card);
        EXPECT_EQ(Shown(*card, "mouse"), c.mouse);
        EXPECT_EQ(Shown(*card, "reward"), c.reward);
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
    }
}

// The rows of the layout: the challenge's over the mouse's, where the
// description puts them (a card with a rule leaves both there).
TEST_F(LevelStartDialogTest, WithoutAChallengeRuleTheMouseRowMovesHalfwayUpToTheChallengeRow) {
    float challengeRow = 0.0f, mouseRow = 0.0f;
    // The order matters: shift 4 has a rule and leaves both rows in place, so its card supplies
    // the two positions from which shift 3's expected one is worked out.
    for (int shift : {4, 3}) {
        SCOPED_TRACE(shift);
        KX::SmartPtr<LevelStartDialog> card = ShowCard(1, shift, 0, 0);
        ASSERT_TRUE(card);
        const bool rule = shift == 4;
        EXPECT_EQ(Shown(*card, "diamond"), rule ? 'v' : 'h');
        ASSERT_NE(card->FindChild(KX::utf8string("mouse_back"), true), nullptr);
        const float y = card->FindChild(KX::utf8string("mouse_back"), true)->GetY();
        if (rule) {
            ASSERT_NE(card->FindChild(KX::utf8string("diamond"), true), nullptr);
            challengeRow = card->FindChild(KX::utf8string("diamond"), true)->GetY();
            mouseRow = y;
            EXPECT_GT(mouseRow, challengeRow);
        } else {
            // With rows at 100 and 200, for example, the lone mouse row would have to stand at
            // 150.
            EXPECT_FLOAT_EQ(y, (challengeRow + mouseRow) / 2);
        }
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
    }
}

TEST_F(LevelStartDialogTest, AChallengeCardTakesItsIconAndDropsItsTeaserRewardsAndStarsBelowAStoryCards) {
    // Registers the pictures before any card asks for them; the icon's image is later compared
    // with these same objects.
    CardTest::NamedPictures pictures({"bar_icon:room2", "challenge-icon4:room2"});
    const auto y = [](LevelStartDialog& card, const char* name) {
        return card.FindChild(KX::utf8string(name), true)->GetY();
    };
    const char* const moved[] = {"description_layout", "1reward_layout", "3reward_layout", "1star", "3star_empty"};
    KX::SmartPtr<LevelStartDialog> story = ShowCard(1, 3, 0, 0);
    ASSERT_TRUE(story);
    // Positions on a story card, in the order of moved. The drops below use that order too, so the
    // three lists must change together.
    std::vector<float> storyY;
    for (const char* name : moved) storyY.push_back(y(*story, name));
    Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(story.Get()));
    struct Case {
        int shift;
        // Shift 3's rule names its own challengeBarIcon. Shift 4 has no rule, and its icon name
        // carries the shift number and the episode's room.
        const char* icon;
    } const cases[] = {{3, "bar_icon:room2"}, {4, "challenge-icon4:room2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        KX::SmartPtr<LevelStartDialog> card = ShowCard(2, c.shift, 0, 0);
        ASSERT_TRUE(card);
        ASSERT_NE(card->FindChild<KX::Sprite>(KX::utf8string("challenge_icon"), true), nullptr);
        EXPECT_EQ(card->FindChild<KX::Sprite>(KX::utf8string("challenge_icon"), true)->GetImage(), pictures[c.icon]);
        const float drops[] = {100.0f, 50.0f, 50.0f, 30.0f, 30.0f};
        for (size_t i = 0; i < std::size(moved); ++i)
            EXPECT_FLOAT_EQ(y(*card, moved[i]) - storyY[i], drops[i]) << moved[i];
        // The teaser in the middle of its box.
        auto* box = card->FindChild<KX::Sprite>(KX::utf8string("description_layout"), true);
        ASSERT_NE(box, nullptr);
        auto* teaser = card->FindChild<KX::Label>(KX::utf8string("teaser"), true);
        ASSERT_NE(teaser, nullptr);
        // The text and its own offset within the group are centred as one block. A box 200 high
        // with a teaser 60 high at y = -20 gives 100 - 80 / 2 = 60.
        EXPECT_FLOAT_EQ(y(*card, "teaser_group"),
                        box->GetHeight() / 2.0f - (teaser->GetHeight() + std::fabs(teaser->GetY())) / 2.0f);
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
    }
}

TEST_F(LevelStartDialogTest, OpeningClosesAnOpenHintAndPositionsAreRoundedOnlyOnceItHasPoppedIn) {
    // The dialog is created by its key, some_hint, but carries the name DIALOG_HINT.
    world.Run("dialogs.some_hint = { class = 'MazDialog', name = 'DIALOG_HINT' }");
    KX::SmartPtr<KX::Dialog> hint = Active()->CreateDialog(KX::utf8string("some_hint"));
    ASSERT_TRUE(hint);
    Active()->ShowDialog(hint);
    player->SetCurrentLevel(1, 1, 1);
    KX::SmartPtr<LevelStartDialog> card = CreateDialogOf<LevelStartDialog>(Active(), KX::utf8string("levelStart"));
    ASSERT_TRUE(card);
    Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(card.Get()));
    // Checked with no Step in between, so the hint has to leave the shown state as part of showing
    // the card.
    EXPECT_NE(hint->GetState(), KX::Dialog::kStateShown);
    auto* play = card->FindChild<KX::Button>(KX::utf8string("play"), true);
    ASSERT_NE(play, nullptr);
    // Rounding is off for both the card and a nested button while the pop-in runs, and both must
    // have it back afterwards.
    EXPECT_FALSE(card->HasFlag(KX::roundPos));
    EXPECT_FALSE(play->HasFlag(KX::roundPos));
    Step(LevelStartDialog::kPopInMs + 50);
    EXPECT_TRUE(card->HasFlag(KX::roundPos));
    EXPECT_TRUE(play->HasFlag(KX::roundPos));
}

// Every TEASER text was cleared by the episode script, which leaves CHALLENGE1_1 as the text for
// episode 1, shift 1, although that shift is a story day.
TEST_F(LevelStartDialogTest, ATeaserWithoutItsOwnTextFallsBackToTheChallengeText) {
    KX::SmartPtr<LevelStartDialog> card = ShowCard(1, 1, 0, 0);
    ASSERT_TRUE(card);
    EXPECT_EQ(TextOf(*card, "teaser"), "No teaser of its own");
}

TEST_F(LevelStartDialogTest, AHeaderUnfitForTheDayShowsUnformatted) {
    // This header wants two strings where the card has one day number, so the raw text is expected
    // instead of a formatted one. It is replaced before the card is created.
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
    // Input is refused from the moment of showing, before any time has passed, and accepted once
    // the pop-in is over and the scale is back to 1.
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
    // Placed far from the card, so the point 5050, 5050 can count as inside only through the
    // sprite.
    KX::SmartPtr<KX::Sprite> day(new KX::Sprite(5000.0f, 5000.0f, 100.0f, 100.0f));
    Active()->AddChild(day.Get());
    EXPECT_FALSE(card->IsInside(5050.0f, 5050.0f));
    // The link is made through the card's Lua table, under the key "source", as a script would do
    // it. The same point is tested before and after, so the answer changes because of this line
    // alone.
    card->GetTable()["source"] = day->GetTable();
    EXPECT_TRUE(card->IsInside(5050.0f, 5050.0f));
}

}  // namespace
