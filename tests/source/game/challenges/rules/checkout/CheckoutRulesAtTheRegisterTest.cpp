// The register's checkout with the rules that act on it: groups that pay
// while the register is open are collected together, the challenge hears of
// the checkout before its floaters are built, and what a rule takes off the
// payments never reaches the score; the red text of a payment that earned
// nothing, and the bar's count of the patients waiting at the counter.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/game/challenges/rules/checkout/CheckoutInTheEdgeChallenge.h"
#include "source/game/challenges/rules/checkout/ComboOnlyScoresChallenge.h"
#include "source/game/challenges/rules/checkout/MinimumMoodForScoreChallenge.h"
#include "source/game/challenges/rules/checkout/NeedMoodToPayChallenge.h"
#include "source/game/challenges/rules/checkout/TipOnlyScoresChallenge.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/places/Counter.h"
#include "source/game/products/Order.h"
#include "source/game/scoring/Checkout.h"
#include "tests/source/game/places/TableQueueTestSupport.h"

namespace {

// Writes down the checkout it hears of and the payment floaters asked of it.
class RegisterSpy : public Challenge {
public:
    // Reads the level's current checkout at the moment of the call, which shows whether it is
    // still open and already holds its payments. With no checkout the count is written as -1, to
    // tell that apart from an open one with 0 payments.
    void OnCheckout(int count) override {
        const Checkout* checkout = MazLevel::GetCurrent()->GetCurrentCheckout();
        log.push_back("checkout " + std::to_string(count) + " of " +
                      std::to_string(checkout ? checkout->GetPayments().Count() : -1));
    }
    // Logs the first bonus of the money floater, or 0 when it has none, and hands the chain back
    // unchanged so that spying does not alter the animation.
    std::shared_ptr<KX::Modifier> GetScoreFloater(FloaterSequence*, BonusFloater* money,
                                                  const std::shared_ptr<KX::Modifier>&,
                                                  const std::shared_ptr<KX::Modifier>& chain) override {
        log.push_back("floater " + std::to_string(money->GetBonuses().IsEmpty() ? 0 : money->GetBonuses()[0]));
        return chain;
    }
    // Shared by both hooks, so the order of the entries is the order in which the register called
    // them.
    std::vector<std::string> log;
};

// The floater texts are empty and the bonus is a bare %s, so a floater reads as just its number,
// such as "6". TOO_SAD holds a %d and a lone percent sign on purpose: it would come out changed if
// it were ever used as a format. The product tip of 2 and the 3000 ms are what the sums and mood
// timers below rely on.
const char* const kContent = R"(
    floaters = {
        checkout = { text = "", bonus = { text = "%s" } },
        moodTip = { text = "", bonus = { text = "%s" } },
        checkoutChoiceTip = { text = "", bonus = { text = "%s" } },
        register = { text = "", bonus = { text = "%s" } },
    }
    MoodStartShakeTimeMS = 3000
    texts.COMBO_FAILED = "No combo"
    texts.TOO_SAD = "Too sad: %d at 50%"
    level.productSettings = { ['#tea'] = { productTip = 2 } }
)";

class RegisterTest : public QueueTest::QueueFixture {
protected:
    // The floater layer must be in place before any payment, because Sequences() and Texts() read
    // it without a null check. The object's name matters too: the scripts below pass it to the
    // level as register.
    RegisterTest() {
        level->SetTopLayer(level->GetLayer(8));
        shift->SetFloaterLayer(dynamic_cast<FloaterLayer*>(shift->GetLayer(10)));
        world.Run(kContent);
        Add("{ class = 'Object', name = 'register', x = 300, y = 200 }");
    }
    // Sets the rule up from a Lua table written as text, then makes it the shift's current
    // challenge. The concrete type is returned so that tests can reach getters such as
    // GetComboSize.
    template <class Rule>
    std::shared_ptr<Rule> Made(const std::string& description) {
        auto rule = std::make_shared<Rule>();
        rule->Setup(world.Run("return " + description));
        shift->challenges.SetCurrentChallenge(rule);
        return rule;
    }
    // A group of two known to scripts by the name: 3 per product (two served)
    // at any mood, a mood tip of 1 and two teas, whose product tips are 2 each.
    CustomerGroup* Payer(const std::string& name, int mood) {
        CustomerGroup* group = Group(2);
        group->SetName(KX::utf8string(name));
        // The scripts call handleCustomerPay on the group through this global, so a group has to
        // be made here before RingUp can name it.
        world.State()->GetGlobals()[name] = group->GetTable();
        // The same price under all five mood keys makes the payment 3 * 2 = 6 whatever the mood,
        // so a mood matters only through the rule under test.
        for (const char* key : {"moneyPerProductAngry", "moneyPerProductAnnoyed", "moneyPerProductNormal",
                                "moneyPerProductHappy", "moneyPerProductEcstatic"})
            Member(group, 0)->GetTable()[key] = 3;
        Member(group, 0)->GetTable()["tip"] = 1;
        group->SetMood(mood);
        // Two teas at a tip of 2 give 4. Together with the payment of 6 and the mood tip of 1, a
        // group that pays in full brings 6 + 1 + 4 = 11, the sum used throughout these tests.
        auto order = std::make_shared<Order>();
        Step* step = order->AddStep();
        step->AddProduct("tea");
        step->AddProduct("tea");
        group->SetOrder(order);
        // Nothing is really delivered here, so the served count behind the payment is set by hand.
        group->SetServedProductCount(2);
        group->SetState(CustomerGroupState::Paying);
        return group;
    }
    // The register rings up the named groups, as the ward's register does.
    void RingUp(const std::vector<std::string>& names) {
        // For "a" and "b" the script opens the register, calls a:handleCustomerPay() and
        // b:handleCustomerPay(), then closes it with a count of 2. It all runs as one script, so
        // the payments fall between start and end.
        std::string script = "level:onCashRegisterStart(register) ";
        for (const std::string& name : names) script += name + ":handleCustomerPay() ";
        script += "level:onCashRegisterEnd(register, {}, " + std::to_string(names.size()) + ")";
        world.Run(script);
    }
    int Score() const { return shift->GetScore().GetValue(); }
    int Sequences() const { return shift->GetFloaterLayer()->GetSequences().Count(); }
    // The texts of the last sequence's floaters, in order.
    std::vector<std::string> Texts() {
        // Reads the newest sequence and gives an empty list when there is none. A floater's own
        // text comes first and its bonus label after it: a payment reads "" + "6", while a failure
        // text has its words in the first part.
        std::vector<std::string> texts;
        const auto& sequences = shift->GetFloaterLayer()->GetSequences();
        if (sequences.IsEmpty()) return texts;
        for (const auto& weak : sequences[sequences.Count() - 1].Lock()->GetFloaters()) {
            BonusFloater* floater = weak.Lock().Get();
            std::string text = floater->GetText().Bytes();
            if (KX::Label* bonus = floater->GetBonusLabel()) text += bonus->GetText().Bytes();
            texts.push_back(text);
        }
        return texts;
    }
};

TEST_F(RegisterTest, PaymentsGatherWhileTheRegisterIsOpenAndTheChallengeHearsOfThemBeforeTheirFloaters) {
    auto spy = std::make_shared<RegisterSpy>();
    shift->challenges.SetCurrentChallenge(spy);
    Payer("first", 5);
    Payer("second", 5);
    // The register is left open on purpose, so that the checks below see payments that are
    // gathered but not yet shown, scored or announced.
    world.Run("level:onCashRegisterStart(register) first:handleCustomerPay() second:handleCustomerPay()");
    ASSERT_NE(shift->GetCurrentCheckout(), nullptr) << "the register's checkout stays open";
    EXPECT_EQ(shift->GetCurrentCheckout()->GetPayments().Count(), 2);
    EXPECT_EQ(Sequences(), 0);
    EXPECT_TRUE(spy->log.empty());

    const int before = Score();
    world.Run("level:onCashRegisterEnd(register, {}, 2)");
    EXPECT_EQ(spy->log, (std::vector<std::string>{"checkout 2 of 2", "floater 6", "floater 6"}));
    // Each payment shows its money, mood tip and product tips, 6, 1 and 4; the last "2" is the
    // register's own bonus for two payments. The score grows by 2 * 11 + 2 = 24.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"6", "1", "4", "6", "1", "4", "2"}));
    EXPECT_EQ(Score() - before, 2 * (6 + 1 + 4) + 2);
    EXPECT_EQ(shift->GetCurrentCheckout(), nullptr);

    // A payment without an open register closes its own checkout at once.
    spy->log.clear();
    Payer("third", 5);
    world.Run("third:handleCustomerPay()");
    // The missing "checkout" entry is part of the check: a payment made outside the register asks
    // for its floater but does not call OnCheckout.
    EXPECT_EQ(spy->log, std::vector<std::string>{"floater 6"});
    EXPECT_EQ(shift->GetCurrentCheckout(), nullptr);
}

TEST_F(RegisterTest, UnderTipsOnlyThePaymentsMoneyNeverReachesTheScore) {
    Made<TipOnlyScoresChallenge>("{}");
    Payer("first", 7);
    Payer("second", 2);
    const int before = Score();
    RingUp({"first", "second"});
    // Of the 11 each group would bring, the 6 and the mood tip of 1 are dropped and the 4 stays,
    // at mood 7 as at mood 2: 4 + 4 + 2 = 10.
    EXPECT_EQ(Score() - before, 2 * 4 + 2) << "the product tips and the register's count";
    EXPECT_EQ(Texts(), (std::vector<std::string>{"4", "4", "2"}));
}

TEST_F(RegisterTest, ACheckoutShortOfTheComboShowsComboFailedInRedWhereThePaymentStood) {
    auto rule = Made<ComboOnlyScoresChallenge>("{ goal = 1, combo = 3 }");
    EXPECT_EQ(rule->GetComboSize(), 3);
    // The goal of 1 from the description gives way to the combo size of 3 once the rule is
    // updated.
    rule->Update(16);
    EXPECT_EQ(rule->GetGoal(), 3) << "without a counter the goal is the combo";
    CustomerGroup* first = Payer("first", 5);
    Payer("second", 5);
    const int before = Score();
    RingUp({"first", "second"});
    // Two payments miss the combo of 3, so even the product tips are lost and just the register's
    // 2 is scored.
    EXPECT_EQ(Score() - before, 2);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"No combo", "No combo", "2"}));
    const auto& floaters = shift->GetFloaterLayer()->GetSequences()[Sequences() - 1].Lock()->GetFloaters();
    BonusFloater* failed = floaters[0].Lock().Get();
    EXPECT_FLOAT_EQ(failed->GetTextSize(), 70.0f);
    // The failure text takes the place of the money floater, so it has to stand at the main
    // customer's floater position and not at the register.
    EXPECT_EQ(failed->GetX(), first->GetMainCustomer()->GetFloaterPosition().x);
    EXPECT_EQ(failed->GetY(), first->GetMainCustomer()->GetFloaterPosition().y);

    // Three together make the combo and score as usual.
    for (const char* name : {"a", "b", "c"}) Payer(name, 5);
    const int whole = Score();
    RingUp({"a", "b", "c"});
    EXPECT_EQ(Score() - whole, 3 * (6 + 1 + 4) + 3);
}

TEST_F(RegisterTest, TheBarCountsThePatientsWaitingToPayAtTheCounterAndTheGoalGrowsWithTheLine) {
    // Three lines with two, two and one places. The counter is initialized by hand before its
    // queue lines are read.
    auto* counter = dynamic_cast<Counter*>(
        Add("{ class = 'Counter', name = 'counter', queueDesc = { class = 'Queue', positions = { "
            "{ {0, 0}, {0, 50} }, { {100, 0}, {100, 50} }, { {200, 0} } } } }"));
    ASSERT_NE(counter, nullptr);
    counter->OnLevelInitialized();
    auto rule = Made<ComboOnlyScoresChallenge>("{ combo = 3 }");
    const auto& lines = counter->GetQueue()->GetLines();
    CustomerGroup* payingPair = Payer("pair", 5);
    CustomerGroup* otherPair = Payer("other", 5);
    CustomerGroup* ordering = Payer("ordering", 5);
    ordering->SetState(CustomerGroupState::Ordering);
    Member(payingPair, 0)->SetQueuePosition(lines[0][0]);
    Member(payingPair, 1)->SetQueuePosition(lines[0][1]);
    Member(otherPair, 0)->SetQueuePosition(lines[1][0]);
    Member(ordering, 0)->SetQueuePosition(lines[2][0]);
    // The pair fills two places and the other group one, which makes 3. The group in the third
    // line has a place as well but is still Ordering, so it is left out.
    rule->Update(16);
    EXPECT_EQ(rule->GetProgress(), 3);
    EXPECT_EQ(rule->GetGoal(), 3);
    Member(otherPair, 1)->SetQueuePosition(lines[1][1]);
    rule->Update(16);
    // The fourth waiting patient lifts the goal from 3 to 4 along with the progress. The two are
    // equal in both updates, yet the challenge must not complete from that.
    EXPECT_EQ(rule->GetProgress(), 4) << "4 of 4";
    EXPECT_EQ(rule->GetGoal(), 4);
    EXPECT_FALSE(shift->challenges.IsCompleted()) << "the line alone wins nothing";
}

TEST_F(RegisterTest, AGroupBelowTheMoodShowsTheRulesFailTextAsItStands) {
    Made<MinimumMoodForScoreChallenge>("{ goal = 7, fail = 'TOO_SAD' }");
    Payer("sad", 5);
    Payer("glad", 6);
    const int before = Score();
    RingUp({"sad", "glad"});
    // With a goal of 7 the group at mood 5 fails while the one at mood 6 pays in full. This
    // differs from NeedMoodToPayChallenge below, where a goal of 7 turns mood 6 away.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Too sad: %d at 50%", "6", "1", "4", "2"}));
    EXPECT_EQ(Score() - before, 6 + 1 + 4 + 2);
}

TEST_F(RegisterTest, GroupsWhoseNextHeartIsAboutToGoCountAtTheRegister) {
    auto rule = Made<CheckoutInTheEdgeChallenge>("{ goal = 2 }");
    CustomerGroup* edgy = Payer("edgy", 5);
    CustomerGroup* calm = Payer("calm", 5);
    // The timers leave 2000 ms for the first group and 9000 ms for the second, against a
    // MoodStartShakeTimeMS of 3000, so one of the two counts.
    edgy->GetMoodTimer().SetDuration(10000);
    edgy->GetMoodTimer().SetTime(8000);
    calm->GetMoodTimer().SetDuration(10000);
    calm->GetMoodTimer().SetTime(1000);
    RingUp({"edgy", "calm"});
    EXPECT_EQ(rule->GetProgress(), 1);
    CustomerGroup* next = Payer("next", 5);
    next->GetMoodTimer().SetDuration(10000);
    // Exactly 3000 ms are left, which still counts. Progress carries over from the earlier
    // checkout, so this one payment reaches the goal of 2.
    next->GetMoodTimer().SetTime(7000);
    RingUp({"next"});
    EXPECT_TRUE(shift->challenges.IsCompleted());
}

TEST_F(RegisterTest, AGroupBelowTheMoodToPayLeavesWithoutPayingOrTips) {
    struct Case {
        int mood;
        bool pays;
    };
    Made<NeedMoodToPayChallenge>("{ goal = 7 }");
    // The moods stand on either side of the goal, 7 itself being enough to pay. The group that may
    // not pay is marked as having left served straight away, while the paying one has not left yet
    // when the script returns.
    for (const Case c : {Case{6, false}, Case{7, true}}) {
        CustomerGroup* group = Payer("g" + std::to_string(c.mood), c.mood);
        const int before = Score();
        world.Run("g" + std::to_string(c.mood) + ":handleCustomerPay()");
        EXPECT_EQ(group->HasLeftServed(), !c.pays) << c.mood;
        EXPECT_EQ(Score() > before, c.pays) << c.mood;
    }
}

// A group that never pays books nothing of its own: no amount below 0 and no
// mood tip, only the tips of its products.
TEST_F(RegisterTest, AGroupThatNeverPaysShowsOnlyItsProductTips) {
    CustomerGroup* group = Payer("free", 8);
    group->SetPaysMoney(false);
    const int before = Score();
    world.Run("free:handleCustomerPay()");
    // The 6 and the mood tip of 1 are missing altogether, not shown as 0; what is left is 2 * 2
    // for the two teas.
    EXPECT_EQ(Texts(), std::vector<std::string>{"4"});
    EXPECT_EQ(Score() - before, 4);
}

}  // namespace
