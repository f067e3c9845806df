// The rules about what may be ordered and about the stations' stock: the
// category restriction written into the level's product settings, no
// mistakes, the stock sums, a floor under marked stations, and restocks in
// time, fed by the stations' own stock changes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/cm/objects/Object.h"
#include "source/game/challenges/rules/stock/RestockWithinTime.h"
#include "tests/source/game/challenges/rules/RuleTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// Writes down both reports of a stock change.
class StockRecorder : public Challenge {
public:
    // Both hooks write to the same log, so a test can check the order in which the two reports
    // arrive as well as their numbers.
    void OnStockChanged(Object* object, int stock, int change) override {
        log.push_back("changed " + object->GetName().Bytes() + " " + std::to_string(stock) + " " +
                      std::to_string(change));
    }
    // Despite its name this one is called for withdrawals too, with a negative amount.
    void OnStockAdded(const KX::utf8string& name, int stock, int amount) override {
        log.push_back("added " + name.Bytes() + " " + std::to_string(stock) + " " + std::to_string(amount));
    }
    std::vector<std::string> log;
};

// Adds stations to the product rule fixture. The tests change their stock with DecStock and
// IncStock, and the rules hear of it from the stations, not from the test.
class StockRulesTest : public RuleTest::ProductRuleFixture {
protected:
    // The extra keys are pasted in right after the maximum, so a non-empty string has to start
    // with a comma. The result is null when the object could not be added.
    Object* Station(const std::string& name, int maxStock, int stock, const std::string& keys = "") {
        Object* station = Add("{ class = 'IngredientButton', name = '" + name +
                              "', initialMaxStock = " + std::to_string(maxStock) + keys + " }");
        if (station) {
            // The limit is refreshed first so that initialMaxStock is in force when the starting
            // stock is set.
            station->RefreshStockLimit();
            station->SetStock(stock);
        }
        return station;
    }
};

TEST_F(StockRulesTest, AStockChangeIsToldByObjectAndByNameWithTheNewStockAndTheSignedChange) {
    Object* station = Station("bandages", 5, 4);
    auto recorder = std::make_shared<StockRecorder>();
    // The recorder is set after the station has its starting stock, so that first SetStock is not
    // in the log.
    Manager().SetCurrentChallenge(recorder);
    station->DecStock(3);
    // From 1 with a maximum of 5, asking for 9 adds just 4. The reports carry the change that took
    // place, not the amount asked for.
    station->IncStock(9);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"changed bandages 1 -3", "added bandages 1 -3",
                                                       "changed bandages 5 4", "added bandages 5 4"}));
}

TEST_F(StockRulesTest, TheRestrictionHoldsBackEveryProductOutsideTheAllowedCategoriesAndLogsTheAllowed) {
    Products({"tea", "soup", "pill", "plain", "unset"},
             "{ tea = { category = 'drink', orderable = true }, soup = { category = 'food' },"
             "  pill = { category = 'drug', orderable = true }, plain = {} }");
    // The capture has to exist before the rule is made, because making the rule is what writes the
    // settings and the log lines.
    KX::TestSupport::LogCapture log;
    // The list and the id add up, so both drink and food are allowed.
    std::shared_ptr<Challenge> rule =
        ProductRuleFixture::Make("OrderOnlyProductCategoriesChallenge", "categories = { 'drink' }, id = 'food'");
    ASSERT_NE(rule, nullptr);
    // Allowed products keep what they had: true for tea and nil for soup. The others become false:
    // pill loses its true, plain has no category, and unset had no settings at all.
    EXPECT_EQ(world
                  .Run("local s = level.productSettings return tostring(s.tea.orderable) .. tostring(s.soup.orderable)"
                       " .. tostring(s.pill.orderable) .. tostring(s.plain.orderable) .. tostring(s.unset.orderable)")
                  .ToString(),
              "truenilfalsefalsefalse");
    EXPECT_TRUE(log.Contains("tea Orderable? yes")) << log.Text();
    // Soup is allowed and still logged with no, because the line tells its own orderable key,
    // which is nil. Pill is held back and gets no line.
    EXPECT_TRUE(log.Contains("soup Orderable? no")) << log.Text();
    EXPECT_FALSE(log.Contains("pill Orderable?")) << log.Text();
    EXPECT_FALSE(rule->ShowsProgress());
    EXPECT_TRUE(Manager().OnStarReached(3));

    // Neither list nor id: nothing is held back.
    world.Run("level.productSettings.pill.orderable = true");
    ProductRuleFixture::Make("NoMistakesChallenge");
    EXPECT_TRUE(world.Run("return level.productSettings.pill.orderable").ToBoolean());
}

TEST_F(StockRulesTest, NoMistakesFailsOnAnUndeliveredProductAndPassesWithAnEmptyTray) {
    Tray* tray = HeroTray();
    ASSERT_NE(tray, nullptr);
    std::shared_ptr<Challenge> rule = ProductRuleFixture::Make("NoMistakesChallenge");
    std::shared_ptr<ChallengeManager> manager = OwnManager(rule);
    KX::Sprite* tea = tray->AddProduct(KX::utf8string("tea"), KX::LuaVar());
    // A product still on the tray keeps the rule from being completed.
    EXPECT_FALSE(rule->IsCompleted());
    KX::KXVector<KX::SmartPtr<KX::Sprite>> delivered;
    // The smart pointer in the list holds a reference to the sprite while the tray lets go of it.
    delivered.PushBack(KX::SmartPtr<KX::Sprite>(tea));
    // Leaving the tray this way is a delivery and no mistake. The plain RemoveProduct further down
    // takes the same product off undelivered and fails the rule at once.
    tray->RemoveProductsToTarget(delivered, nullptr);
    EXPECT_FALSE(manager->IsFailed());
    EXPECT_TRUE(manager->CheckCompletedAtEnd());

    rule = ProductRuleFixture::Make("NoMistakesChallenge");
    manager = OwnManager(rule);
    tray->RemoveProduct(tray->AddProduct(KX::utf8string("tea"), KX::LuaVar()));
    EXPECT_TRUE(manager->IsFailed());
}

TEST_F(StockRulesTest, FullyStockedSumsTheUsedStationsAndCompletesOnceTheyAreFull) {
    Object* first = Station("first", 5, 2);
    Object* second = Station("second", 3, 3);
    Station("spare", 4, 0, ", dontUseInLevel = true");
    Station("empty", 0, 0);
    std::shared_ptr<Challenge> rule = ProductRuleFixture::Make("FullyStockedChallenge", "goal = 1");
    // The given goal of 1 is ignored. The maximums 5 and 3 make 8; spare is left out by its key,
    // and empty adds 0.
    EXPECT_EQ(rule->GetGoal(), 8);
    EXPECT_EQ(rule->GetProgress(), 5);
    second->DecStock(2);
    EXPECT_EQ(rule->GetProgress(), 3);
    second->IncStock(2);
    // Second is full again, but the sum is 2 + 3 = 5, so the rule waits for the three that first
    // still lacks.
    EXPECT_FALSE(Manager().IsCompleted());
    first->IncStock(3);
    EXPECT_EQ(rule->GetProgress(), 8);
    EXPECT_TRUE(Manager().IsCompleted());
}

TEST_F(StockRulesTest, AMarkedStationMayNotFallBelowTheGoal) {
    struct Case {
        bool marked;
        int from, to;
        bool fails;
    };
    // The goal is 2, so going from 3 to 2 is still allowed and going from 2 to 1 fails. An
    // unmarked station may fall. Going from 0 to 1 stays under the floor but is a rise, and a rise
    // does not fail.
    const Case cases[] = {{true, 3, 2, false}, {true, 2, 1, true}, {false, 2, 1, false}, {true, 0, 1, false}};
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + (c.marked ? " marked" : ""));
        // Stations of earlier cases stay in the level, so each new one gets its own name.
        Object* station =
            Station("s" + std::to_string(++made), 5, c.from, c.marked ? ", failChallengeOnStockEmpty = true" : "");
        // The rule is made after the station has its starting stock, so what it hears is the one
        // change below.
        std::shared_ptr<Challenge> rule = ProductRuleFixture::Make("MinimumStockChallenge", "goal = 2");
        std::shared_ptr<ChallengeManager> manager = OwnManager(rule);
        if (c.to < c.from)
            station->DecStock(c.from - c.to);
        else
            station->IncStock(c.to - c.from);
        EXPECT_EQ(manager->IsFailed(), c.fails);
        EXPECT_EQ(manager->CheckCompletedAtEnd(), !c.fails);
    }
    std::shared_ptr<Challenge> restocks = ProductRuleFixture::Make("RestockProductsChallenge", "goal = 2");
    CallManager("onRestock('s1', 3)");
    // The same station twice is enough for the goal of 2; the restocks need not come from
    // different stations.
    CallManager("onRestock('s1', 3)");
    EXPECT_TRUE(Manager().IsCompleted());
}

TEST_F(StockRulesTest, ATakenStockMustComeBackInTimeAndTheRingCountsTheSecondsLeft) {
    Object* station = Station("gauze", 5, 5);
    Station("other", 5, 5);
    auto rule = ProductRuleFixture::Make<RestockWithinTime>("RestockWithinTime", "duration = 10000, goal = 3");
    ASSERT_NE(rule, nullptr);
    // The ring counts whole seconds, so its goal is 10000 ms / 1000 = 10, and the given goal of 3
    // is not used.
    EXPECT_EQ(rule->GetGoal(), 10);
    Manager().Update(16, 16.0f);
    // Time alone costs nothing: the ring stays full until stock is taken.
    EXPECT_EQ(rule->GetProgress(), 10);

    station->DecStock(1);
    struct Step {
        int atMs;
        int shows;
        bool alert;
    };
    // Times are counted from the withdrawal. After 7000 ms 3 of 10 seconds are left without an
    // alert, and after 8000 ms 2 are left and the alert is on.
    const Step steps[] = {{4000, 6, false}, {7000, 3, false}, {8000, 2, true}};
    int now = 0;
    for (const Step& step : steps) {
        // Update takes the time since the last call first, so the steps pass 4000, 3000 and 1000
        // ms.
        Manager().Update(step.atMs - now, static_cast<float>(step.atMs));
        now = step.atMs;
        EXPECT_EQ(rule->GetProgress(), step.shows) << step.atMs;
        EXPECT_EQ(rule->IsInAlert(), step.alert) << step.atMs;
    }
    // Restocked: the countdown stops and the ring fills.
    station->IncStock(1);
    Manager().Update(1000, 9000.0f);
    EXPECT_EQ(rule->GetProgress(), 10);
    EXPECT_FALSE(Manager().IsFailed());

    // Two withdrawals, one restock: the second countdown runs out.
    station->DecStock(1);
    Manager().Update(1000, 10000.0f);
    station->DecStock(1);
    // One restock ends the older countdown. Had it ended the newer one, the older would stand at
    // 1000 + 9999 ms after the next update and the rule would have failed there.
    station->IncStock(1);
    Manager().Update(9999, 19999.0f);
    // One millisecond is left, which shows as 0 whole seconds without being a failure yet.
    EXPECT_EQ(rule->GetProgress(), 0);
    EXPECT_FALSE(Manager().IsFailed());
    // The countdown is lost on reaching the full 10000 ms, not on passing it.
    Manager().Update(1, 20000.0f);
    EXPECT_TRUE(Manager().IsFailed());
    EXPECT_FALSE(Manager().CheckCompletedAtEnd());
}

TEST_F(StockRulesTest, OneWatchedStationLeavesTheOthersUntimedAndTheStockRuleCountsWhatIsAdded) {
    Object* watched = Station("gauze", 5, 5);
    Object* other = Station("other", 5, 5);
    auto rule = ProductRuleFixture::Make<RestockWithinTime>("RestockWithinTime",
                                                            "duration = 1000, doStockIngredient = 'gauze'");
    other->DecStock(1);
    // Twice the duration goes by with other one short, and nothing fails because gauze alone is
    // watched.
    Manager().Update(2000, 2000.0f);
    EXPECT_FALSE(Manager().IsFailed());
    watched->DecStock(1);
    Manager().Update(1000, 3000.0f);
    EXPECT_TRUE(Manager().IsFailed());

    Products({}, "{}");
    std::shared_ptr<Challenge> stock =
        ProductRuleFixture::Make("OrderOnlyStockProductsChallenge", "categories = { 'drink' }");
    // Goal and progress are sums over both stations: maximums 5 + 5, and 4 + 4 in stock after the
    // two withdrawals above.
    EXPECT_EQ(stock->GetGoal(), 10);
    EXPECT_EQ(stock->GetProgress(), 8);
    watched->IncStock(1);
    other->IncStock(1);
    EXPECT_EQ(stock->GetProgress(), 10);
    // A full stock of 10 shows on the ring but does not complete this rule by itself.
    EXPECT_FALSE(stock->CompletesOnGoal());
    EXPECT_TRUE(stock->ShowsProgress());
}

}  // namespace
