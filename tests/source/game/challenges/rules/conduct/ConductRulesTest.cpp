// The serving conduct rules: alternating places, first come first served,
// VIPs first (and the count of waiting VIPs that falls only with a shown
// alert), and categories kept from listed customer types.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/widgets/Sprite.h"
#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/game/challenges/rules/conduct/AlternateTableAndCounterChallenge.h"
#include "source/game/challenges/rules/conduct/DontServeCategoryToCustomerTypeChallenge.h"
#include "source/game/challenges/rules/conduct/FirstComeFirstServeChallenge.h"
#include "source/game/challenges/rules/conduct/VIPChallenge.h"
#include "source/game/places/Table.h"
#include "source/game/products/Step.h"
#include "tests/source/game/challenges/rules/RuleFixture.h"

namespace {

using ConductRules = RuleTest::RuleFixture;

// Place names in the form the delivery hook receives them. They live for the whole run, so Place
// can hand out references to them.
const KX::utf8string kAtTable("table");
const KX::utf8string kAtCounter("counter");
const KX::utf8string kAtQueue("queue");

// Any letter other than T or C stands for the queue.
const KX::utf8string& Place(char c) { return c == 'T' ? kAtTable : c == 'C' ? kAtCounter : kAtQueue; }

// Places served in order ("T", "C", "Q") and whether the rule failed.
TEST_F(ConductRules, AlternatingPlacesFailsOnTwoCounterOrTableServesInARowAtOnePlace) {
    struct Case {
        const char* keys;
        const char* places;
        bool failed;
    };
    // The queue is passed over and does not break a run: in "CQC" the two counter serves still
    // count as in a row, and "QQ" is harmless. An id acts as the place served before the first
    // order, so with 'table' a first "T" already fails, while "CTQC" alternates properly.
    const Case cases[] = {
        {"", "CTC", false}, {"", "CQC", true},           {"", "TT", true},
        {"", "QQ", false},  {"id = 'table'", "T", true}, {"id = 'table'", "CTQC", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " " + c.places);
        auto rule = std::make_shared<AlternateTableAndCounterChallenge>();
        rule->Setup(world.Run(std::string("return { ") + c.keys + " }"));
        // A manager of its own for each case, so that one failure does not carry into the next.
        ChallengeManager manager;
        manager.SetCurrentChallenge(rule);
        CustomerGroup* group = Group(1);
        for (const char* p = c.places; *p; ++p) rule->OnOrderDelivered(group, 5, Place(*p));
        EXPECT_EQ(manager.IsFailed(), c.failed);
    }
}

TEST_F(ConductRules, AlternatingPlacesCompletesOnTheThirdStarAndOtherwiseNeedsTheFirstStarsScore) {
    auto rule = Make<AlternateTableAndCounterChallenge>();
    EXPECT_FALSE(Manager().OnStarReached(2));
    // The same rule is asked twice with only the threshold moved: a million is out of reach, and 0
    // is met without any score. Reaching the third star then completes the challenge outright.
    shift->star1Score = 1000000;
    EXPECT_FALSE(rule->IsCompleted());
    shift->star1Score = 0;
    EXPECT_TRUE(rule->IsCompleted());
    EXPECT_TRUE(Manager().OnStarReached(3));
    EXPECT_TRUE(Manager().IsCompleted());
}

TEST_F(ConductRules, TheFailureTextShowsOverTheOffendingGroupsTable) {
    PrepareVisit();
    // The failure text is looked up by its key in texts and put into the generic floater's %s, so
    // both must exist before the rule fails.
    world.Run("texts.ALT_FAIL = 'Not twice!' floaters.generic = { text = '%s' }");
    auto rule = Make<AlternateTableAndCounterChallenge>("fail = 'ALT_FAIL'");
    CustomerGroup* group = Seated("g");
    const auto& shown = shift->GetFloaterLayer()->GetSequences();
    // The first serve at the table is allowed and must show nothing; the second one in a row
    // brings up the text.
    rule->OnOrderDelivered(group, 5, kAtTable);
    EXPECT_EQ(shown.Count(), 0);
    rule->OnOrderDelivered(group, 5, kAtTable);
    ASSERT_EQ(shown.Count(), 1);
    KX::SmartPtr<FloaterSequence> sequence = shown[0].Lock();
    ASSERT_TRUE(sequence);
    ASSERT_FALSE(sequence->GetFloaters().IsEmpty());
    KX::SmartPtr<BonusFloater> floater = sequence->GetFloaters()[0].Lock();
    ASSERT_TRUE(floater);
    EXPECT_EQ(floater->GetText(), "Not twice!");
    // The floater belongs over the table the group was assigned, not over the group's members.
    const KX::Pointf over = group->GetAssignedTable()->GetFloaterPosition();
    EXPECT_FLOAT_EQ(floater->GetX(), over.x);
    EXPECT_FLOAT_EQ(floater->GetY(), over.y);
}

TEST_F(ConductRules, FirstComeFirstServeFailsWhenAGroupIsServedBeforeAnEarlierOne) {
    for (bool inOrder : {true, false}) {
        SCOPED_TRACE(inOrder);
        auto rule = std::make_shared<FirstComeFirstServeChallenge>();
        ChallengeManager manager;
        manager.SetCurrentChallenge(rule);
        CustomerGroup* a = Group(1);
        CustomerGroup* b = Group(1);
        rule->OnGroupArrived(a);
        rule->OnGroupArrived(b);
        // The second arrival gets 1, so numbering starts at 0. The number is kept in the group's
        // own Lua table.
        EXPECT_EQ(b->GetTable().Get("challengeOrder").ToNumber(), 1);
        rule->OnOrderDelivered(inOrder ? a : b, 5, kAtTable);
        EXPECT_EQ(manager.IsFailed(), !inOrder);
        rule->OnOrderDelivered(inOrder ? b : a, 5, kAtTable);
        // The second delivery changes nothing: a failure stays, and serving the rest in order
        // stays allowed.
        EXPECT_EQ(manager.IsFailed(), !inOrder);
    }
}

class VIPRule : public ConductRules {
protected:
    // The flag is set before any hook runs, as the rule has to know the group for a VIP when its
    // order is created.
    CustomerGroup* Vip(const std::string& name) {
        CustomerGroup* group = Seated(name);
        group->GetTable()["vip"] = true;
        return group;
    }
    // Gives null when the group has no alert, so a test can use it to check that none was made.
    KX::Sprite* Alert(CustomerGroup* group) {
        KX::Sprite* alert = nullptr;
        group->GetTable().Get("alert").TryToObject(alert);
        return alert;
    }
    // The order, the delivery of it and the served group's leaving.
    void ServeAndLeave(VIPChallenge& rule, CustomerGroup* group) {
        // Passes through every hook that may hide the alert, in the order of a visit. The order
        // itself is null, as these tests need just the group.
        rule.OnOrderCreated(group, nullptr);
        rule.OnOrderDelivered(group, 5, kAtTable);
        rule.OnDeliveredToGroup(group);
        rule.OnGroupLeave(group, true);
    }
};

TEST_F(VIPRule, AnAlertHiddenOnServingAndAgainOnLeavingLowersTheCountOnceSoTheNextVipStillCounts) {
    auto rule = Make<VIPChallenge>("servedWrong = 'VIP_FIRST'");
    CustomerGroup* first = Vip("vip1");
    CustomerGroup* second = Vip("vip2");
    CustomerGroup* other = Seated("other");
    rule->OnOrderCreated(second, nullptr);
    // Two VIPs are waiting, and one is served and leaves. Its alert is hidden on serving and again
    // on leaving, but the count may drop just once, from 2 to 1. If it dropped twice, the second
    // VIP would no longer hold others up.
    ServeAndLeave(*rule, first);
    EXPECT_EQ(rule->GetVipCount(), 1);
    EXPECT_FALSE(Manager().IsFailed());

    KX::Sprite* alert = Alert(second);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->GetParent(), second->GetAssignedTable());
    // Moves time on so that the alert has faded in fully before its alpha is read.
    AdvanceTo(400);
    EXPECT_FLOAT_EQ(alert->GetColor().alpha, 1.0f);
    // Someone else is served while the second VIP waits, which fails because the servedWrong text
    // was given.
    rule->OnOrderDelivered(other, 5, kAtTable);
    rule->OnDeliveredToGroup(other);
    EXPECT_TRUE(Manager().IsFailed());
    rule->OnOrderDelivered(second, 5, kAtTable);
    rule->OnGroupLeave(second, true);
    // A repeated leave must not take the count below 0.
    rule->OnGroupLeave(second, true);
    EXPECT_EQ(rule->GetVipCount(), 0);
}

TEST_F(VIPRule, WithoutTheServedWrongTextServingOthersFirstNeverFailsButAVipLeavingUnservedDoes) {
    auto rule = Make<VIPChallenge>();
    CustomerGroup* vip = Vip("vip");
    CustomerGroup* other = Seated("other");
    rule->OnOrderCreated(vip, nullptr);
    // A second order of the same waiting VIP shows the same alert.
    rule->OnOrderCreated(vip, nullptr);
    EXPECT_EQ(rule->GetVipCount(), 1);
    // The same wrong serving as in the test above, but without a servedWrong text it is tolerated.
    rule->OnDeliveredToGroup(other);
    EXPECT_FALSE(Manager().IsFailed());
    // False means the group left unserved; this loses the challenge even though the count falls
    // back to 0.
    rule->OnGroupLeave(vip, false);
    EXPECT_EQ(rule->GetVipCount(), 0);
    EXPECT_TRUE(Manager().IsFailed());
}

TEST_F(VIPRule, AVipWithoutATableGetsNoAlertAndDoesNotHoldOthersUp) {
    auto rule = Make<VIPChallenge>("servedWrong = 'VIP_FIRST'");
    // The group is a VIP but was given no table, and the alert hangs on the table. Without an
    // alert it is not counted, so serving another group first is no offence even though
    // servedWrong is set.
    CustomerGroup* standing = Typed("standing", "adult");
    standing->GetTable()["vip"] = true;
    rule->OnOrderCreated(standing, nullptr);
    EXPECT_EQ(rule->GetVipCount(), 0);
    EXPECT_EQ(Alert(standing), nullptr);
    rule->OnDeliveredToGroup(Seated("other"));
    EXPECT_FALSE(Manager().IsFailed());
    rule->OnGroupLeave(standing, true);
    EXPECT_FALSE(Manager().IsFailed());
    EXPECT_TRUE(Manager().CheckCompletedAtEnd());
}

class CategoryRule : public ConductRules {
protected:
    // Gives two products of one category and one of another, so that a step can be left with
    // different forbidden items as well as with an allowed one. Settings are keyed with a leading
    // '#', while the orders below name the products without it.
    void SetUp() override {
        world.Run(
            "level.productSettings = { ['#candy'] = { category = 'sweets' }, ['#cake'] = { category = 'sweets' },"
            " ['#water'] = { category = 'drink' } }");
    }
    const KX::utf8string child{"child"};
};

TEST_F(CategoryRule, AForbiddenCategoryDeliveredToAListedTypeFails) {
    // The child comes from id and the toddler from the list, so both sources have to be put
    // together. The next test swaps the forms, with a plain string for the types and a table for
    // the categories.
    auto rule = Make<DontServeCategoryToCustomerTypeChallenge>(
        "customerTypes = { 'toddler' }, id = 'child', "
        "forbidden = 'sweets'");
    CustomerGroup* group = Typed("c", "child");
    GiveOrder(group, "'candy', 'water'");
    // The same candy given to an adult is fine, which shows that the type and the category must
    // both match.
    rule->OnProductDelivered(Typed("a", "adult"), KX::utf8string("adult"), KX::utf8string("#candy"));
    EXPECT_FALSE(Manager().IsFailed());
    rule->OnProductDelivered(group, child, KX::utf8string("#candy"));
    EXPECT_TRUE(Manager().IsFailed());
}

TEST_F(CategoryRule, AnAllowedDeliveryLeavingOnlyForbiddenItemsCompletesTheStep) {
    auto rule = Make<DontServeCategoryToCustomerTypeChallenge>("customerTypes = 'child', forbidden = { 'sweets' }");
    CustomerGroup* group = Typed("c", "child");
    Step* step = GiveOrder(group, "'water', 'candy', 'cake'")->GetCurrentStep();
    // The step has to record the delivery before the rule is told of it, because the rule looks at
    // what is still left.
    step->Deliver(KX::utf8string("#water"), false);
    rule->OnProductDelivered(group, child, KX::utf8string("#water"));
    // Candy and cake remain and are both forbidden, so the rule clears them; otherwise the group
    // would wait for items that may not be served.
    EXPECT_EQ(step->GetItemsToDeliver().Count(), 0);
    EXPECT_FALSE(Manager().IsFailed());

    Step* mixed = GiveOrder(group, "'water', 'water', 'candy'")->GetCurrentStep();
    mixed->Deliver(KX::utf8string("#water"), false);
    rule->OnProductDelivered(group, child, KX::utf8string("#water"));
    // One water is still due beside the candy, so nothing is cleared and both items stay.
    EXPECT_EQ(mixed->GetItemsToDeliver().Count(), 2);
}

TEST_F(CategoryRule, LeavingListedGroupsCountOnlyShownWithAGoalAndTheRuleIsJudgedAtTheEnd) {
    // Without a goal there is nothing to show progress against.
    auto hidden = Make<DontServeCategoryToCustomerTypeChallenge>("id = 'child'");
    EXPECT_FALSE(hidden->ShowsProgress());
    auto rule = Make<DontServeCategoryToCustomerTypeChallenge>("id = 'child', goal = 1");
    EXPECT_TRUE(rule->ShowsProgress());
    // Both children count, whether they left served or not, and the adult does not. Progress thus
    // reaches 2 against a goal of 1 without completing anything; the win is given when the end is
    // checked.
    rule->OnGroupLeave(Typed("c1", "child"), false);
    rule->OnGroupLeave(Typed("a", "adult"), true);
    rule->OnGroupLeave(Typed("c2", "child"), true);
    EXPECT_EQ(rule->GetProgress(), 2);
    EXPECT_FALSE(Manager().IsCompleted());
    EXPECT_TRUE(Manager().CheckCompletedAtEnd());
}

}  // namespace
