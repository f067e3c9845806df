// The rules that count combos, quick bonuses, tips and checkouts, and the
// score rules judged by the stars: fed their hooks in order, with what they
// count, when they win and when they lose.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "source/game/challenges/rules/checkout/CombosChainsBonusesChallenge.h"
#include "source/game/challenges/rules/checkout/DontCheckoutOnlyOneChallenge.h"
#include "source/game/challenges/rules/checkout/GetTipsChallenge.h"
#include "source/game/challenges/rules/checkout/MakeXChainCombosChallenge.h"
#include "source/game/challenges/rules/checkout/MakeXCheckoutCombosChallenge.h"
#include "source/game/challenges/rules/checkout/NeedMoodToPayChallenge.h"
#include "source/game/challenges/rules/checkout/QuickBonusesChallenge.h"
#include "source/game/challenges/rules/checkout/QuickBonusesInaRowChallenge.h"
#include "source/game/challenges/rules/checkout/ScoreChallenge.h"
#include "source/game/challenges/rules/checkout/TripleCombosChallenge.h"
#include "tests/source/game/challenges/ChallengeBarTestSupport.h"

namespace {

using Event = std::function<void(Challenge&)>;
// Wraps one hook call so that a table row can hold it and replay it later on any rule. The number
// is captured by value because the closure outlives this function's parameter.
Event Combo(int length) {
    return [length](Challenge& rule) { rule.OnDeliverCombo(length); };
}
// False stands for a bonus that was missed. The plain counter ignores it, while the in-a-row rule
// falls back to 0.
Event Quick(bool earned) {
    return [earned](Challenge& rule) { rule.OnQuickBonus(earned); };
}
Event Tips(int amount) {
    return [amount](Challenge& rule) { rule.OnTipsEarned(amount); };
}
Event Checkout(int count) {
    return [count](Challenge& rule) { rule.OnCheckout(count); };
}

class CountingRulesTest : public ChallengeBarTest::LevelFixture {
public:
    // Returns the base type, so that every instantiation has the same signature and can be stored
    // as a Maker in the case table.
    template <class Rule>
    std::shared_ptr<Challenge> Made(const std::string& description) {
        auto rule = std::make_shared<Rule>();
        rule->Setup(world.Run("return " + description));
        manager->SetCurrentChallenge(rule);
        return rule;
    }
    using Maker = std::shared_ptr<Challenge> (CountingRulesTest::*)(const std::string&);
};

TEST_F(CountingRulesTest, EachRuleCountsItsEventsAndWinsOnItsGoal) {
    // Events and progress must have the same length, since the loop reads both with one index. The
    // winning event is counted from 1, which leaves 0 free for a case that does not win.
    struct Case {
        const char* what;
        Maker make;
        const char* description;
        std::vector<Event> events;
        std::vector<int> progress;  // after each event
        int completedAt;            // the event that wins, 0 for none
    };
    // A chain combo adds its length less one: 2, 3, 1 and 5 give 1, 3, 3 and 7. A triple must be
    // exactly 3, so a combo of 4 adds nothing, and neither do tips of 0 or -2. A minimum of 3.5
    // customers is met by 3, and a word in its place leaves the default of 2. In the combined rule
    // a checkout of 1 counts although a combo of 1 does not, and only a real false turns checkouts
    // off, so 0 leaves them on.
    const Case cases[] = {
        {"chain combos of 2, 3, 5",
         &CountingRulesTest::Made<MakeXChainCombosChallenge>,
         "{ goal = 7 }",
         {Combo(2), Combo(3), Combo(1), Combo(5)},
         {1, 3, 3, 7},
         4},
        {"triple combos only",
         &CountingRulesTest::Made<TripleCombosChallenge>,
         "{ goal = 2 }",
         {Combo(3), Combo(4), Combo(2), Combo(3)},
         {1, 1, 1, 2},
         4},
        {"quick bonuses",
         &CountingRulesTest::Made<QuickBonusesChallenge>,
         "{ goal = 3 }",
         {Quick(true), Quick(false), Quick(true)},
         {1, 1, 2},
         0},
        {"quick bonuses in a row",
         &CountingRulesTest::Made<QuickBonusesInaRowChallenge>,
         "{ goal = 3 }",
         {Quick(true), Quick(true), Quick(false), Quick(true), Quick(true), Quick(true)},
         {1, 2, 0, 1, 2, 3},
         6},
        {"tips: product tips 5 and a group tip of 3 come as 8",
         &CountingRulesTest::Made<GetTipsChallenge>,
         "{ goal = 10 }",
         {Tips(8), Tips(0), Tips(-2), Tips(2)},
         {8, 8, 8, 10},
         4},
        {"checkouts of 2 or more by default",
         &CountingRulesTest::Made<MakeXCheckoutCombosChallenge>,
         "{ goal = 2 }",
         {Checkout(1), Checkout(2), Checkout(3)},
         {0, 1, 2},
         3},
        {"checkouts of at least 3",
         &CountingRulesTest::Made<MakeXCheckoutCombosChallenge>,
         "{ goal = 2, minCustomers = 3.5 }",
         {Checkout(2), Checkout(3)},
         {0, 1},
         0},
        {"a word for the least checkout keeps 2",
         &CountingRulesTest::Made<MakeXCheckoutCombosChallenge>,
         "{ goal = 1, minCustomers = 'many' }",
         {Checkout(1), Checkout(2)},
         {0, 1},
         2},
        {"combos and checkouts",
         &CountingRulesTest::Made<CombosChainsBonusesChallenge>,
         "{ goal = 3 }",
         {Combo(2), Combo(1), Checkout(3), Checkout(1)},
         {1, 1, 2, 3},
         4},
        {"combos only when checkouts are off",
         &CountingRulesTest::Made<CombosChainsBonusesChallenge>,
         "{ goal = 3, checkoutCombos = false }",
         {Combo(2), Checkout(3), Combo(4)},
         {1, 1, 2},
         0},
        {"a checkout switch that is no boolean counts",
         &CountingRulesTest::Made<CombosChainsBonusesChallenge>,
         "{ goal = 3, checkoutCombos = 0 }",
         {Checkout(2)},
         {1},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager for each case keeps a win from leaking into the next one. It has to be in
        // place before the maker runs, because Made hands the rule to the current manager.
        manager = std::make_shared<ChallengeManager>();
        level->Give(manager, bar.Get());
        std::shared_ptr<Challenge> rule = (this->*c.make)(c.description);
        for (size_t i = 0; i < c.events.size(); ++i) {
            c.events[i](*rule);
            EXPECT_EQ(rule->GetProgress(), c.progress[i]) << "after event " << i + 1;
            // Once won, the challenge has to stay completed for the rest of the events, hence >=
            // and not ==.
            EXPECT_EQ(manager->IsCompleted(), c.completedAt != 0 && static_cast<int>(i) + 1 >= c.completedAt)
                << "after event " << i + 1;
        }
        EXPECT_FALSE(manager->IsFailed());
    }
}

TEST_F(CountingRulesTest, ACheckoutOfOnePaymentLosesAndTheShiftIsOtherwiseJudgedByTheFirstStar) {
    std::shared_ptr<Challenge> rule = Made<DontCheckoutOnlyOneChallenge>("{}");
    rule->OnCheckout(2);
    EXPECT_FALSE(manager->IsFailed());
    level->star1Score = 50;
    // 49 of 50 is not enough and the next point is, so reaching the first star's score exactly
    // passes.
    level->AddScore(49, true);
    EXPECT_FALSE(rule->IsCompleted());
    level->AddScore(1, true);
    EXPECT_TRUE(rule->IsCompleted());
    // The score is already sufficient here, which shows that a checkout of one still fails the
    // challenge.
    rule->OnCheckout(1);
    EXPECT_TRUE(manager->IsFailed());
}

TEST_F(CountingRulesTest, TheScoreRuleWinsOnTheThirdStar) {
    std::shared_ptr<Challenge> rule = Made<ScoreChallenge>("{}");
    // The return value tells whether the star completed the challenge, so the first two stars must
    // give false and leave it open.
    EXPECT_FALSE(manager->OnStarReached(1));
    EXPECT_FALSE(manager->OnStarReached(2));
    EXPECT_FALSE(manager->IsCompleted());
    EXPECT_TRUE(manager->OnStarReached(3));
}

TEST_F(CountingRulesTest, AGroupPaysOnlyFromTheMoodOfTheGoalAndTheRuleAlwaysPassesAtTheEnd) {
    std::shared_ptr<Challenge> rule = Made<NeedMoodToPayChallenge>("{ goal = 7 }");
    EXPECT_FALSE(rule->MayPay(6));
    // The goal itself is high enough to pay; the limit is inclusive.
    EXPECT_TRUE(rule->MayPay(7));
    EXPECT_TRUE(rule->MayPay(8));
    // Passes with no score, payment or progress at all: the rule acts by refusing payments and
    // sets no target of its own.
    EXPECT_TRUE(rule->IsCompleted());
}

}  // namespace
