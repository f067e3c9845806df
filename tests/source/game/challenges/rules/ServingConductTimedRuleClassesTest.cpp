// The serving, conduct, timed and order rules are made by their class names
// through the game's object factory, each a challenge whose Lua class is its
// own name based on "Challenge".

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/ObjectFactory.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/Sprite.h"
#include "source/game/app/ClassRegistry.h"
#include "source/game/challenges/Challenge.h"
#include "tests/support/ScriptTestState.h"

namespace {

// Feeds one data-driven test: for each name the factory builds a rule from a small Lua
// description, and the Lua class of the result is compared with that same name. A rule class joins
// the check by having its string added here; the order plays no part, since a fresh description is
// made on each pass.
const char* const kServingConductTimedClasses[] = {
    "AssistDifferentCustomersChallenge",
    "OnlyTablesGiveScore",
    "ServeAngryTotalChallenge",
    "ServeCustomerOfTypeChallenge",
    "ServeCustomerOfTypeInaRowChallenge",
    "ServeEcstaticEachTypeChallenge",
    "ServeEcstaticTablesChallenge",
    "ServeEcstaticTotalChallenge",
    "ServeFullOrderOnlyChallenge",
    "ServeProductOfCategoryChallenge",
    "ServeTwoTablesFromSingleTrayChallenge",
    "AlternateTableAndCounterChallenge",
    "FirstComeFirstServeChallenge",
    "VIPChallenge",
    "DontServeCategoryToCustomerTypeChallenge",
    "DontServeForSecondsChallenge",
    "ServeCustomersInAMinuteChallenge",
    "ServeNextCustomerWithinSeconds",
    "CustomersChangeOrdersChallenge",
    "DeliverXProductsAlreadyOnTrayChallenge",
    "FullOrderOnTrayBeforeOrderChallenge",
    "AllYouCanEatPartyChallenge",
};

TEST(ServingConductTimedRuleClasses, EachIsMadeByItsNameAsAChallengeWithItsOwnLuaClassBasedOnChallenge) {
    KX::Test::ScriptTestState lua;
    KX::ObjectFactory objects(lua.State());
    KX::Sprite::RegisterLuaClass(lua.State());
    RegisterGameClasses(objects);
    for (const char* name : kServingConductTimedClasses) {
        SCOPED_TRACE(name);
        KX::LuaVar description = lua.State()->NewTable();
        description["class"] = name;
        description["goal"] = 3;
        // The cast gives null both when nothing was made and when the object is no Challenge. The
        // ASSERT below then ends the whole test, so names further down the list are not tried.
        auto rule = std::dynamic_pointer_cast<Challenge>(objects.CreateSharedObjectFromDescription(description));
        ASSERT_NE(rule, nullptr);
        EXPECT_TRUE(rule->GetTable().Get("__className").EqualsString(name));
        const KX::LuaVar cls = lua.State()->GetClass(KX::utf8string(name));
        ASSERT_TRUE(cls.IsTable());
        // Looks one level up, so a rule whose Lua class had another rule as its direct base would
        // fail here.
        EXPECT_TRUE(cls.Get("__base").Get("__className").EqualsString("Challenge"));
    }
}

}  // namespace
