// The rules about what the player makes: runs of one product, counts per
// product and category with their goals, products that expire on the tray,
// one preparation at a time, and decay of a category.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/game/challenges/rules/products/FreshProductsChallenge.h"
#include "tests/source/game/challenges/rules/RuleTestSupport.h"

namespace {

// Puts products on the hero's tray, or calls the shift's hooks by script, and then reads what a
// rule counted and what its manager decided. SetUp fetches the tray before each test, and Make
// adds one product to it, which is how the run, count and expiry rules hear of new products. A
// rule is built first and fed afterwards. Where a test needs a verdict of its own it wraps the
// rule with OwnManager; otherwise it asks the fixture's Manager(). Time passes in the expiry test
// through explicit Update calls, so ages are exact to the millisecond.
class ProductRulesTest : public RuleTest::ProductRuleFixture {
protected:
    void SetUp() override {
        tray = HeroTray();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use tray
        // without checking it again.
        ASSERT_NE(tray, nullptr);
    }
    // This name hides the inherited Make that builds rules, which is why the tests write
    // ProductRuleFixture::Make for a rule and plain Make for a product.
    KX::Sprite* Make(const std::string& product) { return tray->AddProduct(KX::utf8string(product), KX::LuaVar()); }

    Tray* tray = nullptr;
};

TEST_F(ProductRulesTest, RunRulesFailOnTheProductThatBreaksOrOverrunsTheRun) {
    struct Case {
        const char* rule;
        int goal;
        std::vector<std::string> products;
        int failsAt;  // index of the product that fails; -1 never
    };
    // With goal 3, a, a, b fails at index 2 because the run of a stops at 2, and b, a, a, a fails
    // at index 1 because the run of b stops at 1. A last run still open when the products end,
    // like the single d, is no failure. For the opposite rule a, a, b, a, a passes, as b ends the
    // first run before it reaches 3.
    const Case cases[] = {
        {"MakeXSameProductsInARowChallenge", 3, {"a", "a", "a", "b", "b", "b", "d"}, -1},
        {"MakeXSameProductsInARowChallenge", 3, {"a", "a", "b"}, 2},
        {"MakeXSameProductsInARowChallenge", 3, {"b", "a", "a", "a"}, 1},
        {"MakeXSameProductsInARowChallenge", 1, {"a", "b", "d", "a"}, -1},
        {"DontMakeXSameProductsInARow", 3, {"a", "a", "b", "a", "a"}, -1},
        {"DontMakeXSameProductsInARow", 3, {"a", "a", "a"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " goal " + std::to_string(c.goal) + " fails at " +
                     std::to_string(c.failsAt));
        std::shared_ptr<Challenge> rule = ProductRuleFixture::Make(c.rule, "goal = " + std::to_string(c.goal));
        ASSERT_NE(rule, nullptr);
        // Each case gets a new manager, so a failure in one case cannot show up in the next.
        std::shared_ptr<ChallengeManager> manager = OwnManager(rule);
        int failedAt = -1;
        for (size_t i = 0; i < c.products.size(); ++i) {
            Make(c.products[i]);
            // The first failing index is kept. Without the check on failedAt, a manager that stays
            // failed would move the index on to the last product.
            if (failedAt < 0 && manager->IsFailed()) failedAt = static_cast<int>(i);
        }
        EXPECT_EQ(failedAt, c.failsAt);
        EXPECT_FALSE(rule->ShowsProgress());
        EXPECT_EQ(manager->CheckCompletedAtEnd(), c.failsAt < 0);
        // Going from the back keeps the remaining indexes valid while the list shrinks. The tray
        // is shared by all cases, so it has to be empty before the next one starts.
        for (int i = tray->GetProducts().Count() - 1; i >= 0; --i) tray->RemoveProduct(tray->GetProducts()[i].Get());
    }
}

TEST_F(ProductRulesTest, PerProductCountsStopAtTheAmountAndTheGoalsComeFromTheShiftsProducts) {
    Products({"tea", "soup", "tea", "pill", "salve", "gauze"},
             "{ tea = { category = 'drink' }, soup = { category = 'food' }, pill = { category = 'drug' },"
             "  salve = { category = 'drug', orderable = true }, gauze = { category = 'drug', orderable = false } }");
    // Four distinct orderable products, tea listed twice.
    std::shared_ptr<Challenge> all = ProductRuleFixture::Make("MakeAllProductsChallenge", "amount = 2, goal = 99");
    // The goal is worked out and the given 99 is ignored: tea, soup, pill and salve times the
    // amount of 2 make 8. A missing orderable key counts as orderable; gauze is left out because
    // its key is false.
    EXPECT_EQ(all->GetGoal(), 8);
    for (const char* product : {"tea", "tea", "tea", "gauze", "gauze", "gauze"}) Make(product);
    // Three teas count as 2 and three gauzes as 2, which makes 4. Gauze adds to the progress
    // although it added nothing to the goal.
    EXPECT_EQ(all->GetProgress(), 4);
    // An amount that is not a number acts as 1, so the four products give a goal of 4.
    EXPECT_EQ(ProductRuleFixture::Make("MakeAllProductsChallenge", "amount = 'two'")->GetGoal(), 4);

    // Tea counts twice as listed; the description shows the amount.
    std::shared_ptr<Challenge> some =
        ProductRuleFixture::Make("MakeNumProductsOfCategoryChallenge", "categories = { 'drink', 'food' }, amount = 2");
    // Tea, soup and tea again are three listed entries of the two categories, times 2 makes 6.
    EXPECT_EQ(some->GetGoal(), 6);
    EXPECT_EQ(some->GetDisplayGoal(), 2);
    for (const char* product : {"tea", "pill", "tea", "tea", "soup"}) Make(product);
    // Tea is capped at 2 although three were made, soup adds 1, and pill is in neither category.
    EXPECT_EQ(some->GetProgress(), 3);

    // Without an amount the goal is 0: the first counted product completes.
    std::shared_ptr<Challenge> none =
        ProductRuleFixture::Make("MakeNumProductsOfCategoryChallenge", "categories = { 'drug' }");
    std::shared_ptr<ChallengeManager> manager = OwnManager(none);
    EXPECT_EQ(none->GetGoal(), 0);
    // A goal of 0 does not complete the rule by itself, and a product of another category does not
    // trigger the check either.
    Make("tea");
    EXPECT_FALSE(manager->IsCompleted());
    Make("pill");
    EXPECT_TRUE(manager->IsCompleted());

    std::shared_ptr<Challenge> drinks =
        ProductRuleFixture::Make("CreateProductOfCategoryChallenge", "categories = { 'drink' }, goal = 2");
    manager = OwnManager(drinks);
    for (const char* product : {"tea", "soup", "pill"}) Make(product);
    EXPECT_EQ(drinks->GetProgress(), 1);
    // A second tea counts again, since this rule adds up products of the category with no cap per
    // product.
    Make("tea");
    EXPECT_TRUE(manager->IsCompleted());
}

TEST_F(ProductRulesTest, AProductLongerOnTheTrayThanTheGoalExpiresWithItsFloaterAndTheRingShowsTheOldest) {
    Products({"tea", "soup"}, "{ tea = { category = 'drink' }, soup = { category = 'food' } }");
    auto fresh = ProductRuleFixture::Make<FreshProductsChallenge>("FreshProductsChallenge", "goal = 20000");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetAlertFraction(), 0.3f);
    KX::Sprite* tea = Make("tea");
    Manager().Update(5000, 5000.0f);
    KX::Sprite* soup = Make("soup");
    // A product that may not be taken off is no one's to expire.
    Make("pill")->SetTag(TrayProductTag::Fixed);
    // The ring follows the oldest product that can expire: tea is 5000 ms old, so 15000 of 20000
    // are left. The new soup does not change that.
    EXPECT_EQ(fresh->GetProgress(), 15000);
    // Fifteen ticks of 1000 ms bring tea to exactly 20000 ms. Reaching the goal is still allowed,
    // so all three products stay and no floater appears until one more millisecond passes.
    for (int ms = 5000; ms < 20000; ms += 1000) Manager().Update(1000, static_cast<float>(ms));
    EXPECT_EQ(fresh->GetProgress(), 0);
    EXPECT_TRUE(fresh->IsInAlert());
    EXPECT_EQ(tray->GetProducts().Count(), 3);
    EXPECT_TRUE(Floaters().empty());

    Manager().Update(1, 20001.0f);
    ASSERT_EQ(tray->GetProducts().Count(), 2);
    // The tea sprite may be gone by now, so its pointer is compared and not followed.
    EXPECT_NE(tray->GetProducts()[0].Get(), tea);
    const std::vector<BonusFloater*> floaters = Floaters();
    ASSERT_EQ(floaters.size(), 1u);
    EXPECT_EQ(floaters[0]->GetTextSize(), 30.0f);
    // The tick that expires a product still shows its age; the next the soup's.
    EXPECT_EQ(fresh->GetProgress(), -1);
    Manager().Update(1, 20002.0f);
    // Soup was added 5000 ms after tea, so it has aged 15000 + 1 + 1 ms by this tick.
    EXPECT_EQ(fresh->GetProgress(), 20000 - 15002);

    // Now the Fixed pill is the one product left. It is not timed, so the ring goes back to the
    // full goal and the alert ends.
    tray->RemoveProduct(soup);
    Manager().Update(16, 20018.0f);
    EXPECT_EQ(fresh->GetProgress(), 20000);
    EXPECT_FALSE(fresh->IsInAlert());
    EXPECT_FALSE(Manager().IsCompleted());
    EXPECT_TRUE(Manager().OnStarReached(3));

    // Watching one category leaves the others be.
    auto drinks =
        ProductRuleFixture::Make<FreshProductsChallenge>("FreshProductsChallenge", "goal = 100, fresh = { 'food' }");
    Make("tea");
    Make("soup");
    std::shared_ptr<ChallengeManager> manager = OwnManager(drinks);
    manager->Update(150, 150.0f);
    // The Fixed pill is still at index 0 from before. Soup passes its 100 ms and goes, and tea,
    // just as old, moves to no other place than index 1.
    ASSERT_EQ(tray->GetProducts().Count(), 2);
    EXPECT_EQ(tray->GetProducts()[1]->GetName(), "tea");
}

TEST_F(ProductRulesTest, OnlyOneIngredientOfTheWatchedCategoryIsPreparedAtATime) {
    Products({},
             "{ a = { category = 'hot' }, b = { category = 'hot' }, d = { category = 'hot' },"
             "  x = { category = 'cold' } }");
    struct Case {
        const char* calls;
        bool fails;
    };
    // S starts preparing an ingredient and A makes it available. Only the ingredient's own A ends
    // its preparation, so after S a, A b the start of d still overlaps with a. The cold x may
    // overlap with anything.
    const Case cases[] = {
        {"S a, S b", true},
        {"S a, A a, S b", false},
        {"S a, A b, S d", true},
        {"S x, S a, S x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        std::shared_ptr<Challenge> rule = ProductRuleFixture::Make("OnlyOnePrepareOfIngredients", "id = 'hot'");
        std::shared_ptr<ChallengeManager> manager = OwnManager(rule);
        const std::string calls = c.calls;
        // A call takes three characters and its separator two, hence the step of 5. The kind is at
        // offset 0 and the name at offset 2, so "S a" becomes onStartPreparing('a').
        for (size_t at = 0; at < calls.size(); at += 5) {
            const std::string name(1, calls[at + 2]);
            CallManager((calls[at] == 'S' ? "onStartPreparing('" : "onBecomeAvailable('") + name + "')");
        }
        EXPECT_EQ(manager->IsFailed(), c.fails);
        EXPECT_EQ(manager->CheckCompletedAtEnd(), !c.fails);
    }
}

TEST_F(ProductRulesTest, OnlyADecayOfANamedCategoryFailsAndBurnedHandsFailAtOnce) {
    Products({}, "{ a = { category = 'hot' }, x = { category = 'cold' } }");
    std::shared_ptr<Challenge> decay = ProductRuleFixture::Make("NoDecayOfCategoryChallenge", "categories = { 'hot' }");
    std::shared_ptr<ChallengeManager> manager = OwnManager(decay);
    decay->OnProductDecayed(KX::utf8string("x"));
    EXPECT_FALSE(manager->IsFailed());
    decay->OnProductDecayed(KX::utf8string("a"));
    EXPECT_TRUE(manager->IsFailed());

    std::shared_ptr<Challenge> tool = ProductRuleFixture::Make("AlwaysUseTool");
    // This rule counts as completed from the start and can only be lost, here through the burned
    // hands.
    EXPECT_TRUE(tool->IsCompleted());
    CallManager("onHandsBurned()");
    // The tool rule was not given a manager of its own, so its failure is read from the fixture's
    // manager and not from the one that decay already failed.
    EXPECT_TRUE(Manager().IsFailed());
}

}  // namespace
