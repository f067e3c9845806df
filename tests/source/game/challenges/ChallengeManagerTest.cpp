// The challenge manager: the rule made from the shift's entry of the
// challenge table, the outcome kept once, what is forwarded to the rule and
// when, the bar's text and fill, the script's methods, and a shift whose
// entry names no rule that can be made.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/cm/objects/SpriteExt.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/profile/Player.h"
#include "tests/source/game/challenges/ChallengeBarTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using ChallengeBarTest::LevelFixture;

// Writes down what reaches it; answers stars and the end as told.
class HookLog : public Challenge {
public:
    void Update(int dtMs) override { log.push_back("update " + std::to_string(dtMs)); }
    void OnTravel(float distance, KX::utf8string name) override {
        // The cast cuts the fraction, so a walk of 12.5 is logged as "travel 12" and then the
        // name.
        log.push_back("travel " + std::to_string(static_cast<int>(distance)) + " " + name.Bytes());
    }
    bool OnStarReached(int stars) override {
        log.push_back("star " + std::to_string(stars));
        // Consents from starToComplete upwards. The default of 4 refuses the one and three stars
        // sent in these tests, so a test that wants a completion lowers it first.
        return stars >= starToComplete;
    }
    bool IsCompleted() override {
        // The question itself is logged, so that a test can tell a rule asked once from one asked
        // twice or not at all.
        log.push_back("judged");
        return completed;
    }
    void OnRestock(const KX::utf8string& name, int amount) override {
        log.push_back("restock " + name.Bytes() + " " + std::to_string(amount));
    }
    void OnGrowProductsPicked(int a, int b) override {
        log.push_back("grow " + std::to_string(a) + " " + std::to_string(b));
    }
    void SetupEventChallenge(int goal, bool blinks) override {
        log.push_back("event " + std::to_string(goal) + (blinks ? " blinks" : ""));
    }
    void OnEventProgress(float fraction) override {
        // std::to_string prints six decimals, so 0.25 becomes "0.250000" and the first four
        // characters keep "0.25".
        log.push_back("progress " + std::to_string(fraction).substr(0, 4));
    }
    bool OnMouseFound(Object* mouse) override {
        log.push_back(mouse ? "mouse" : "no mouse");
        // True even without a mouse, so that the script test can see this very answer come back
        // through the manager.
        return true;
    }
    void OnDecay(const KX::utf8string& name) override { log.push_back("decay " + name.Bytes()); }
    void OnStartPreparing(const KX::utf8string& name) override { log.push_back("preparing " + name.Bytes()); }
    void OnBecomeAvailable(const KX::utf8string& name) override { log.push_back("available " + name.Bytes()); }
    void OnDeactivate(const KX::utf8string& name) override { log.push_back("deactivated " + name.Bytes()); }
    void OnEventCompleted() override { log.push_back("event won"); }
    void OnEventFailed() override { log.push_back("event lost"); }
    void OnMouseHidden() override { log.push_back("mouse hidden"); }
    // A negative displayGoal stands for unset and leaves the base's answer; 0 or more replaces it.
    int GetDisplayGoal() override { return displayGoal < 0 ? Challenge::GetDisplayGoal() : displayGoal; }
    void OnHandsBurned() override { log.push_back("burned"); }
    std::string Joined() const {
        std::string all;
        // The separator goes in front of an entry once there is text before it, so an empty log
        // gives an empty string.
        for (const std::string& entry : log) all += (all.empty() ? "" : ", ") + entry;
        return all;
    }
    int starToComplete = 4;
    int displayGoal = -1;
    bool completed = false;
    std::vector<std::string> log;
};

// Puts a HookLog into the fixture's manager. Comparing the log as a whole makes a call too many,
// or one out of order, fail a test as surely as a missing one.
class ChallengeManagerTest : public LevelFixture {
protected:
    // Setup reads the goal from a script table, as for an entry of the challenge table. The caller
    // shares the rule with the manager, so it can change the answers and read the log afterwards.
    std::shared_ptr<HookLog> Rule(int goal = 1) {
        auto rule = std::make_shared<HookLog>();
        rule->Setup(world.Run("return { goal = " + std::to_string(goal) + " }"));
        manager->SetCurrentChallenge(rule);
        return rule;
    }
    // Completions are counted by how often the bar played target_reached, so a second celebration
    // shows even if the manager's flags stay the same.
    int Completions() { return ChallengeBarTest::TimesPlayed(*bar, "target_reached"); }
};

TEST_F(ChallengeManagerTest, AStarCompletesOnceWithTheRulesConsentAndASettledChallengeAsksNothing) {
    std::shared_ptr<HookLog> rule = Rule();
    rule->starToComplete = 3;
    EXPECT_FALSE(manager->OnStarReached(1));
    EXPECT_TRUE(manager->OnStarReached(3));
    // The challenge is settled now and the manager answers false by itself, which is why the log
    // holds "star 3" once.
    EXPECT_FALSE(manager->OnStarReached(3));
    EXPECT_TRUE(manager->IsCompleted());
    EXPECT_EQ(Completions(), 1);
    // A failure after the completion changes nothing: the first outcome stays.
    manager->Fail(0);
    EXPECT_FALSE(manager->IsFailed());
    // Answered from the outcome already kept. Had the rule been asked, "judged" would stand in the
    // log.
    EXPECT_TRUE(manager->CheckCompletedAtEnd());
    EXPECT_EQ(rule->Joined(), "star 1, star 3");
}

TEST_F(ChallengeManagerTest, TheEndJudgesOnceAFailedChallengeNeverAndTheLevelTimeFreezesAtTheOutcome) {
    std::shared_ptr<HookLog> rule = Rule();
    rule->completed = true;
    // The first argument goes on to the rule as the frame's milliseconds, the second becomes the
    // level time.
    manager->Update(10, 500.0f);
    EXPECT_FLOAT_EQ(manager->GetLevelTime(), 500.0f);
    EXPECT_TRUE(manager->CheckCompletedAtEnd());
    // The second call repeats the kept answer, so the log below has a single "judged" and the bar
    // a single completion.
    EXPECT_TRUE(manager->CheckCompletedAtEnd());
    EXPECT_TRUE(manager->IsCompletedAtEnd());
    EXPECT_EQ(Completions(), 1);
    // Completed at the end still takes a completion during the shift.
    manager->Complete();
    EXPECT_TRUE(manager->IsCompleted());
    // After the outcome neither argument gets through: the time stays at 500 and the log keeps its
    // one "update 10".
    manager->Update(10, 900.0f);
    EXPECT_FLOAT_EQ(manager->GetLevelTime(), 500.0f);
    EXPECT_EQ(rule->Joined(), "update 10, judged");

    auto failed = std::make_shared<ChallengeManager>();
    auto lost = std::make_shared<HookLog>();
    // The rule would say yes if it were asked, so the false below can only come from the manager's
    // own failed state.
    lost->completed = true;
    failed->SetCurrentChallenge(lost);
    failed->Fail(-1);
    EXPECT_FALSE(failed->CheckCompletedAtEnd());
    failed->Update(10, 100.0f);
    EXPECT_TRUE(lost->log.empty());
}

TEST_F(ChallengeManagerTest, OnlyWalksAboveNothingReachTheRule) {
    std::shared_ptr<HookLog> rule = Rule();
    // Zero and negative distances stop in the manager; of the three walks just the last is logged.
    manager->OnTravel(0.0f, KX::utf8string("nurse"));
    manager->OnTravel(-3.0f, KX::utf8string());
    manager->OnTravel(12.5f, KX::utf8string("nurse"));
    EXPECT_EQ(rule->Joined(), "travel 12 nurse");
}

TEST_F(ChallengeManagerTest, TheFillIsTheClampedShareOfTheGoal) {
    struct Case {
        int goal, progress;
        float fill;
    };
    // 4 of 10 gives 0.4, -2 is raised to 0 and 15 of 10 is cut to 1. A goal of 0 gives an empty
    // bar whatever the progress, so nothing is divided by zero.
    const Case cases[] = {{10, 4, 0.4f}, {10, -2, 0.0f}, {10, 15, 1.0f}, {0, 5, 0.0f}, {0, -5, 0.0f}};
    for (const Case& c : cases) {
        std::shared_ptr<HookLog> rule = Rule(c.goal);
        // A fresh manager starts each case unsettled. The progress of 15 reaches its goal and
        // completes the challenge, and a completed challenge lets its count move no more.
        auto copy = std::make_shared<ChallengeManager>();
        copy->SetCurrentChallenge(rule);
        rule->SetProgress(c.progress);
        EXPECT_FLOAT_EQ(copy->GetProgressFraction(), c.fill) << c.goal << " " << c.progress;
    }
}

TEST_F(ChallengeManagerTest, TheBarTextIsTheLocalisedDescriptionWithTheSuffixAndTheGroupedGoal) {
    // The text is looked up under description plus suffix, here CH_SERVE and -2. Both %g are
    // filled, and the grouping symbol comes from the texts as well.
    world.Run("texts = texts or {} texts.DIGIT_GROUPING_SYMBOL = ',' texts['CH_SERVE-2'] = 'Serve %g now, %g!'");
    // Asked before the test sets its rule, the manager answers with an empty text.
    EXPECT_TRUE(manager->GetDescriptionText(KX::utf8string("-2")).IsEmpty());
    auto rule = std::make_shared<HookLog>();
    rule->Setup(world.Run("return { goal = 12000, description = 'CH_SERVE' }"));
    manager->SetCurrentChallenge(rule);
    EXPECT_EQ(manager->GetDescriptionText(KX::utf8string("-2")), "Serve 12,000 now, 12,000!");
    // The rule's goal is still 12000; the text follows GetDisplayGoal instead.
    rule->displayGoal = 1500;
    EXPECT_EQ(manager->GetDescriptionText(KX::utf8string("-2")), "Serve 1,500 now, 1,500!")
        << "the goal the rule shows";
}

TEST_F(ChallengeManagerTest, TheScriptsMethodsReachTheRuleWithTheirArgumentsConverted) {
    std::shared_ptr<HookLog> rule = Rule();
    // Publishes the manager's own script table, so that the calls below take the path a level's
    // script would take.
    world.State()->GetGlobals()["manager"] = manager->GetTable();
    // Numbers are cut to whole ones (2.9 to 2, 3.5 to 3), a table as a name becomes an empty text
    // and 'x' as an amount becomes 0. A number as a name is written out, and 'yes' counts as true.
    // The stranger borrows the method but is no manager, so its call reaches no rule and "burned"
    // is logged once.
    const KX::LuaVar found = world.Run(R"(
        manager:onRestock('flour', 2.9)
        manager:onRestock({}, 'x')
        manager:onGrowProductsPicked(3.5, 4)
        manager:setupEventChallenge(5, 'yes')
        manager:setupEventChallenge(6, false)
        manager:onEventProgress(0.25)
        manager:onDecay(7)
        manager:onStartPreparing('tea')
        manager:onBecomeAvailable('tea')
        manager:onDeactivate('kettle')
        manager:onEventCompleted()
        manager:onEventFailed()
        manager:onMouseHidden()
        manager:onHandsBurned()
        local stranger = { onHandsBurned = manager.onHandsBurned }
        stranger:onHandsBurned()
        return manager:onMouseFound({})
    )");
    // This is HookLog's answer, carried back to the script. The empty table is no object, so the
    // rule got a null mouse.
    EXPECT_TRUE(found.ToBoolean());
    // The two spaces in "restock  0" enclose the empty name that the table argument turned into.
    EXPECT_EQ(rule->Joined(),
              "restock flour 2, restock  0, grow 3 4, event 5 blinks, event 6, progress 0.25, decay 7, preparing tea, "
              "available tea, deactivated kettle, event won, event lost, mouse hidden, burned, no mouse");
}

TEST_F(ChallengeManagerTest, AnEntryNamingNoMakeableClassLogsOneErrorAndLeavesAShiftWithoutAChallenge) {
    Player* player = GetCurrentGamePlayer();
    ASSERT_NE(player, nullptr);
    // The table is indexed by episode and then by shift, so this is the entry for shift 1 of
    // episode 1.
    world.Run("challenges = { [1] = { [1] = { class = 'NoSuchChallenge', goal = 2 } } }");
    // The manager picks its entry in the constructor, so the table and the player's level must
    // both be in place before one is made.
    player->SetCurrentLevel(1, 1, 1);
    std::shared_ptr<ChallengeManager> empty;
    {
        // Opened just before the constructor and closed right after it, so that the counts cover
        // nothing but the making of the rule.
        KX::TestSupport::LogCapture log;
        empty = std::make_shared<ChallengeManager>();
        // The factory's own report is the one error entry; the manager adds none.
        EXPECT_EQ(log.Count("ObjectFactory.cpp("), 1) << log.Text();
        EXPECT_EQ(log.Count("ChallengeManager.cpp("), 0) << log.Text();
    }
    EXPECT_EQ(empty->GetCurrentChallenge(), nullptr);
    // The manager without a rule now takes the place of the fixture's, so that the bar too has to
    // cope with it.
    level->Give(empty, bar.Get());
    EXPECT_FALSE(empty->OnStarReached(3));
    EXPECT_FALSE(empty->CheckCompletedAtEnd());
    EXPECT_EQ(empty->GetBarIcon(KX::utf8string()), nullptr);
    EXPECT_TRUE(empty->GetDescriptionText(KX::utf8string()).IsEmpty());
    EXPECT_FLOAT_EQ(empty->GetProgressFraction(), 0.0f);
    empty->Update(10, 10.0f);
    empty->OnTravel(5.0f, KX::utf8string());
    empty->OnTrayProductShown(nullptr);
    world.State()->GetGlobals()["manager"] = empty->GetTable();
    // With no rule to forward to, the script's calls must still return without an error, a nil
    // mouse included.
    world.Run("manager:onHandsBurned() manager:onMouseFound(nil) manager:onRestock('a', 1)");
    bar->UpdateProgressRing();
    EXPECT_EQ(Completions(), 0);

    // No entry at all is reported by the manager, once.
    world.Run("challenges[1][1] = nil");
    {
        KX::TestSupport::LogCapture log;
        // Nothing is left to hand to the factory here, so the one report has to be the manager's.
        ChallengeManager none;
        EXPECT_EQ(none.GetCurrentChallenge(), nullptr);
        EXPECT_EQ(log.Count("ChallengeManager.cpp("), 1) << log.Text();
    }

    // A known class makes the rule with the manager as its owner.
    world.Run("challenges[1][1] = { class = 'Challenge', goal = 2 }");
    ChallengeManager made;
    ASSERT_NE(made.GetCurrentChallenge(), nullptr);
    EXPECT_EQ(made.GetCurrentChallenge()->GetGoal(), 2);
    EXPECT_EQ(made.GetCurrentChallenge()->GetManager(), &made);
}

// The bar's icon in a game that draws, so that the pictures load.
class ChallengeIconTest : public ChallengeBarTest::DrawingFixture {
protected:
    // The keys are pasted into the table after the class; with none the trailing comma is still
    // valid Lua. The result is null when the factory makes no Challenge, and callers check for
    // that.
    std::shared_ptr<Challenge> Made(const std::string& keys) {
        KX::LuaVar table = world.Run("return { class = 'Challenge', " + keys + " }");
        auto rule = std::dynamic_pointer_cast<Challenge>(
            world.App().GetObjectFactory()->CreateSharedObjectFromDescription(table));
        // A rule that could not be made leaves the manager's current one in place.
        if (rule) manager->SetCurrentChallenge(rule);
        return rule;
    }
};

TEST_F(ChallengeIconTest, TheBarShowsTheShiftsIconFromItsEpisodesRoomWithTheOptionUnlessTheRuleNamesItsOwn) {
    Player* player = GetCurrentGamePlayer();
    ASSERT_NE(player, nullptr);
    // A sprite in the game layer for spriteName to find. Its name is set apart from its picture,
    // because the lookup goes by name.
    KX::SmartPtr<SpriteExt> badge(new SpriteExt(0.0f, 0.0f, Picture("badge:gamescene")));
    badge->SetName("badge");
    // The layers must exist before one can be chosen as the game layer and take the badge.
    level->CreateLayers(Level::kLayerCount);
    level->SetGameLayer(level->GetLayer(0));
    level->GetGameLayer()->AddChild(badge.Get());
    // Without keys the icon is built from the shift, the suffix and the episode's room: shift 2 of
    // episode 1 with "-red" gives challenge-icon2-red:ward, while episode 2 takes its pictures
    // from lab. An icon the rule names is used without the suffix, and one that does not exist
    // falls back to the shift's. A sprite that is found wins over both.
    struct Case {
        int episode, shift;
        const char* suffix;
        const char* keys;
        const char* icon;
    } const cases[] = {
        {1, 2, "", "", "challenge-icon2:ward"},
        {1, 4, "", "", "challenge-icon4:ward"},
        {2, 1, "", "", "challenge-icon1:lab"},
        {1, 2, "-red", "", "challenge-icon2-red:ward"},
        {1, 2, "-red", "challengeBarIcon = 'own_icon:gamescene'", "own_icon:gamescene"},
        {1, 2, "", "challengeBarIcon = 'no_such_icon:gamescene'", "challenge-icon2:ward"},
        {1, 2, "", "spriteName = 'badge', challengeBarIcon = 'own_icon:gamescene'", "badge:gamescene"},
        // A sprite name that finds nothing still keeps the named icon from being read.
        {1, 2, "", "spriteName = 'nobody', challengeBarIcon = 'own_icon:gamescene'", "challenge-icon2:ward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " " + c.suffix + " in shift " + std::to_string(c.shift));
        player->SetCurrentLevel(c.episode, c.shift, 1);
        // The expected picture depends on the shift, so a level the player did not take would make
        // the comparison below meaningless.
        ASSERT_EQ(player->GetShift(), c.shift);
        ASSERT_NE(Made(c.keys), nullptr);
        const std::shared_ptr<KX::Image> expected = Picture(c.icon);
        // Without this check a missing picture on both sides would compare equal and the case
        // would pass.
        ASSERT_TRUE(expected);
        bar->SetIcon(manager->GetBarIcon(KX::utf8string(c.suffix)));
        EXPECT_EQ(bar->GetIconSprite()->GetImage(), expected);
    }
}

}  // namespace
