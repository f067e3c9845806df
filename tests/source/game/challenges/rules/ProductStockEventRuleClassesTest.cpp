// Every product, stock and event rule is made by its class name, as the
// challenge table names it, and is known to scripts with its base class.

#include <gtest/gtest.h>

#include <string>

#include "engine/script/LuaState.h"
#include "tests/source/game/challenges/rules/RuleTestSupport.h"

namespace {

using ProductStockEventRuleClassesTest = RuleTest::RuleFixture;

// Makes each rule by name, reads its description text back, then checks its script class twice:
// the direct base must be the one in the row, and the walk up the bases must reach "Challenge".
// The second check matters for rules built on another rule, such as those on "EventChallenge".
TEST_F(ProductStockEventRuleClassesTest, EveryClassIsMadeByNameWithItsScriptClassBasedOnChallenge) {
    // Each row holds the class name and its direct Lua base, not the root of the chain.
    const char* const rules[][2] = {
        {"CreateProductOfCategoryChallenge", "Challenge"},
        {"MakeNumProductsOfCategoryChallenge", "Challenge"},
        {"MakeAllProductsChallenge", "Challenge"},
        {"MakeXSameProductsInARowChallenge", "Challenge"},
        {"DontMakeXSameProductsInARow", "Challenge"},
        {"FreshProductsChallenge", "Challenge"},
        {"DontLetProductsMelt", "Challenge"},
        {"NoDecayOfCategoryChallenge", "Challenge"},
        {"OnlyOnePrepareOfIngredients", "Challenge"},
        {"AlwaysUseTool", "Challenge"},
        {"OrderOnlyProductCategoriesChallenge", "Challenge"},
        {"NoMistakesChallenge", "OrderOnlyProductCategoriesChallenge"},
        {"OrderOnlyStockProductsChallenge", "OrderOnlyProductCategoriesChallenge"},
        {"FullyStockedChallenge", "Challenge"},
        {"MinimumStockChallenge", "Challenge"},
        {"RestockProductsChallenge", "Challenge"},
        {"RestockWithinTime", "Challenge"},
        {"EventChallenge", "Challenge"},
        {"BreakingTablesChallenge", "EventChallenge"},
        {"BreakingAppliancesChallenge", "EventChallenge"},
    };
    for (const auto& [name, base] : rules) {
        SCOPED_TRACE(name);
        std::shared_ptr<Challenge> rule = Make(name, "description = 'CH_X', goal = 3");
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->GetDescription(), "CH_X");
        const KX::LuaVar cls = world.State()->GetClass(KX::utf8string(name));
        ASSERT_TRUE(cls.IsTable());
        // For NoMistakesChallenge this expects OrderOnlyProductCategoriesChallenge; the loop below
        // then climbs one step more to Challenge.
        EXPECT_TRUE(cls.Get("__base").Get("__className").EqualsString(base));
        // The chain of bases ends at the rule base.
        KX::LuaVar up = cls;
        while (up.IsTable() && !up.Get("__className").EqualsString("Challenge")) up = up.Get("__base");
        // The loop stops either at "Challenge", still a table, or past the last base, where the
        // value is no table and this fails.
        EXPECT_TRUE(up.IsTable());
    }
}

}  // namespace
