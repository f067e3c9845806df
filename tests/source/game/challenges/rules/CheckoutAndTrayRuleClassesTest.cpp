// The checkout, combo, tip, score and tray rules are made by their class
// names through the game's registry, each with its Lua class based on
// "Challenge", and set up from their descriptions even outside a shift.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ObjectFactory.h"
#include "engine/widgets/Sprite.h"
#include "source/game/app/ClassRegistry.h"
#include "source/game/challenges/rules/checkout/CheckoutInTheEdgeChallenge.h"
#include "source/game/challenges/rules/checkout/ComboOnlyScoresChallenge.h"
#include "source/game/challenges/rules/checkout/CombosChainsBonusesChallenge.h"
#include "source/game/challenges/rules/checkout/DontCheckoutOnlyOneChallenge.h"
#include "source/game/challenges/rules/checkout/GetTipsChallenge.h"
#include "source/game/challenges/rules/checkout/MakeXChainCombosChallenge.h"
#include "source/game/challenges/rules/checkout/MakeXCheckoutCombosChallenge.h"
#include "source/game/challenges/rules/checkout/MinimumMoodForScoreChallenge.h"
#include "source/game/challenges/rules/checkout/NeedMoodToPayChallenge.h"
#include "source/game/challenges/rules/checkout/QuickBonusesChallenge.h"
#include "source/game/challenges/rules/checkout/QuickBonusesInaRowChallenge.h"
#include "source/game/challenges/rules/checkout/ScoreChallenge.h"
#include "source/game/challenges/rules/checkout/TipOnlyScoresChallenge.h"
#include "source/game/challenges/rules/checkout/TripleCombosChallenge.h"
#include "source/game/challenges/rules/tray/BlockedTraySlotsChallenge.h"
#include "source/game/challenges/rules/tray/BrokenTrayChallenge.h"
#include "source/game/challenges/rules/tray/LimitedTrayChallenge.h"
#include "source/game/challenges/rules/tray/MysteryTrayChallenge.h"
#include "source/game/challenges/rules/tray/NrOfCategoryOnTrayChallenge.h"
#include "source/game/challenges/rules/tray/ProductsFallFromTrayChallenge.h"
#include "source/game/challenges/rules/tray/ServeFullTraysChallenge.h"
#include "tests/support/ScriptTestState.h"

namespace {

// Runs each row of a table of class names through the game's object registry and checks the object
// that comes back from both sides. On the C++ side it must be of the row's own type and carry the
// goal and text of its description; on the Lua side its class must carry the same name and sit
// directly on "Challenge". The fixture registers the classes in a bare Lua state, with no level or
// shift, before the test body asks for the first object.
template <class Rule>
bool IsA(Challenge* rule) {
    return dynamic_cast<Rule*>(rule) != nullptr;
}

// Pairs a registered name with a check for the C++ type it must yield. A plain function pointer is
// enough, since each IsA instance has its type built in and keeps no state.
struct RuleClass {
    const char* name;
    bool (*isIt)(Challenge*);
};

// A name and its type must stay matched within a row: a name paired with another rule's type fails
// at the isIt check. A rule missing from this table is not tested here.
const RuleClass kRules[] = {
    {"CheckoutInTheEdgeChallenge", IsA<CheckoutInTheEdgeChallenge>},
    {"ComboOnlyScoresChallenge", IsA<ComboOnlyScoresChallenge>},
    {"CombosChainsBonusesChallenge", IsA<CombosChainsBonusesChallenge>},
    {"DontCheckoutOnlyOneChallenge", IsA<DontCheckoutOnlyOneChallenge>},
    {"GetTipsChallenge", IsA<GetTipsChallenge>},
    {"MakeXChainCombosChallenge", IsA<MakeXChainCombosChallenge>},
    {"MakeXCheckoutCombosChallenge", IsA<MakeXCheckoutCombosChallenge>},
    {"MinimumMoodForScoreChallenge", IsA<MinimumMoodForScoreChallenge>},
    {"NeedMoodToPayChallenge", IsA<NeedMoodToPayChallenge>},
    {"QuickBonusesChallenge", IsA<QuickBonusesChallenge>},
    {"QuickBonusesInaRowChallenge", IsA<QuickBonusesInaRowChallenge>},
    {"ScoreChallenge", IsA<ScoreChallenge>},
    {"TipOnlyScoresChallenge", IsA<TipOnlyScoresChallenge>},
    {"TripleCombosChallenge", IsA<TripleCombosChallenge>},
    {"BlockedTraySlotsChallenge", IsA<BlockedTraySlotsChallenge>},
    {"BrokenTrayChallenge", IsA<BrokenTrayChallenge>},
    {"LimitedTrayChallenge", IsA<LimitedTrayChallenge>},
    {"MysteryTrayChallenge", IsA<MysteryTrayChallenge>},
    {"ProductsFallFromTrayChallenge", IsA<ProductsFallFromTrayChallenge>},
    {"ServeFullTraysChallenge", IsA<ServeFullTraysChallenge>},
    {"NrOfCategoryOnTrayChallenge", IsA<NrOfCategoryOnTrayChallenge>},
};

class CheckoutAndTrayRuleClasses : public ::testing::Test {
protected:
    // The sprite class is registered with Lua first, then the game's classes are added to the
    // factory, which works on the same Lua state.
    CheckoutAndTrayRuleClasses() : objects(lua.State()) {
        KX::Sprite::RegisterLuaClass(lua.State());
        RegisterGameClasses(objects);
    }
    // Declared before the factory because members are built in this order and destroyed in
    // reverse: the factory's constructor takes this state, which therefore also outlives it.
    KX::Test::ScriptTestState lua;
    KX::ObjectFactory objects;
};

TEST_F(CheckoutAndTrayRuleClasses, EachIsMadeByItsNameWithItsLuaClassBasedOnChallenge) {
    for (const RuleClass& expected : kRules) {
        SCOPED_TRACE(expected.name);
        const KX::utf8string name(expected.name);
        // One description serves every row, so it gathers keys for different kinds of rule, such
        // as blockedSlots and categories. It has no class key; the name is passed to the factory
        // separately.
        const KX::LuaVar description = lua.Run(
            "return { goal = 3, combo = 2, minCustomers = 2, blockedSlots = { 1 }, categories = { 'drink' }, "
            "fallDurationMin = 100, fallDurationMax = 200, fail = 'SAD', description = 'CH' }");
        // The cast gives null both when nothing was made and when the object is not a Challenge.
        // The assert then ends the whole test, so later rows are not tried, while a failed EXPECT
        // lets the loop go on.
        auto made = std::dynamic_pointer_cast<Challenge>(objects.CreateSharedObject(name, description));
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(expected.isIt(made.get()));
        EXPECT_EQ(made->GetGoal(), 3);
        EXPECT_EQ(made->GetDescription(), "CH");
        const KX::LuaVar cls = lua.State()->GetClass(name);
        ASSERT_TRUE(cls.IsTable());
        EXPECT_TRUE(cls.Get("__className").EqualsString(expected.name));
        EXPECT_TRUE(cls.Get("__base").Get("__className").EqualsString("Challenge"));
        // The object's own table must lead to its class too. This also tells a rule from a
        // subclass of it, which the dynamic_cast in isIt would accept.
        EXPECT_TRUE(made->GetTable().Get("__className").EqualsString(expected.name));
    }
}

}  // namespace
