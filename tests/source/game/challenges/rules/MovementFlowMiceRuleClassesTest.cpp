// The movement, flow, mouse and clean-table rules are made by class name
// through the object factory, each with its Lua class based on "Challenge".

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ObjectFactory.h"
#include "engine/script/LuaState.h"
#include "source/game/challenges/Challenge.h"
#include "tests/source/game/challenges/ChallengeBarTestSupport.h"

namespace {

// Makes each listed rule from a Lua description and checks that the result is a Challenge whose
// Lua class sits directly on "Challenge". The names go into the description's class key, from
// which the factory picks the type, so the C++ rule types are not needed here. A rule whose Lua
// class has another direct base would fail in this list.
const char* const kMovementFlowMiceClasses[] = {
    "TravelDistanceChallenge",
    "DontTravelDistanceChallenge",
    "HeroWalkSpeedChallenge",
    "TiredHeroWalkingChallenge",
    "DontStandStill",
    "DontDoAnythingForSecondsChallenge",
    "GetFirstStarInFirstHalfOfTheDayChallenge",
    "EarlyStarScoreChallenge",
    "StartMoodChallenge",
    "KeepAllCustomersHappyChallenge",
    "NoOneShouldLeaveAngry",
    "MaxCustomersAtCounterChallenge",
    "CustomerWavesChallenge",
    "LimitedQueueLinesChallenge",
    "EntertainTotalChallenge",
    "EntertainerFrenzyChallenge",
    "CatchMiceChallenge",
    "FirstMouseFoundChallenge",
    "KeepTablesCleanChallenge",
    "CleanXTablesInARowChallenge",
};

using MovementFlowMiceRuleClasses = ChallengeBarTest::LevelFixture;

TEST_F(MovementFlowMiceRuleClasses, EachIsMadeByNameAsAChallengeWhoseLuaClassIsBasedOnChallenge) {
    for (const char* name : kMovementFlowMiceClasses) {
        SCOPED_TRACE(name);
        // Built per name, for example { class = 'StartMoodChallenge', goal = 3 }.
        KX::LuaVar description = world.Run(std::string("return { class = '") + name + "', goal = 3 }");
        auto rule = std::dynamic_pointer_cast<Challenge>(
            world.App().GetObjectFactory()->CreateSharedObjectFromDescription(description));
        // Null means that the name made nothing or made something other than a Challenge; the
        // trace above tells which name it was.
        ASSERT_NE(rule, nullptr);
        const KX::LuaVar cls = world.State()->GetClass(KX::utf8string(name));
        ASSERT_TRUE(cls.IsTable());
        EXPECT_TRUE(cls.Get("__base").Get("__className").EqualsString("Challenge"));
    }
}

}  // namespace
