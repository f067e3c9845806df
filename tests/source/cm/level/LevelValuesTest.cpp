/*
 * Checks how a level and its sprites work out named values, and how timed effects, bought upgrades
 * and player counters feed into them. A value starts from a base, is multiplied by the factors
 * found for its name and then has the addends added. The tests fill the Lua tables through
 * LevelWorld::Run and compare the outcome with numbers worked by hand. The script's global level
 * is the object MakeLevel returns, so a script that touches level has to run after that call.
 * Upgrade choices and progress live in the MazPlayer instead, which is why they can be saved apart
 * from a level.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/io/PlayerManager.h"
#include "source/cm/actors/Character.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using LevelTest::LevelWorld;

// The sprite's timedValueMultipliers (or Adders) entry of a value; nil as NaN.
double TimedEntry(SpriteExt& sprite, const char* table, const char* name) {
    // NaN equals nothing, so an equality check on a missing entry fails instead of passing by
    // accident, and a test that expects no entry asks std::isnan. Returning 0 would hide the
    // difference between no entry and a product or sum of 0.
    const KX::LuaVar entry = sprite.GetTable().Get(table).Get(name);
    return entry.IsNumber() ? entry.ToNumber() : std::nan("");
}

TEST(LevelValues, ABaseFromTheSpriteOrTheLevelIsScaledThenShifted) {
    LevelWorld world;
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    world.Run(
        "level.values = { speed = 2, off = false, zero = 0 }\n"
        "level.valueMultipliers = { speed = 3, off = 2, zero = 5 }\n"
        "level.valueAdders = { speed = 1 }");
    // speed gives 2 * 3 + 1 = 7. A false entry counts as no base, so off starts from its fallback:
    // 10 * 2 = 20. A 0 is a real base, so zero stays 0 * 5 = 0 and does not become 10 * 5 = 50.
    struct Case {
        const char* name;
        float fallback;
        float expected;
    } const cases[] = {{"speed", 10, 7}, {"off", 10, 20}, {"zero", 10, 0}, {"none", 4, 4}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(level->CalcValue(c.name, c.fallback), c.expected) << c.name;
    world.Run("level.values = nil");
    // With the values table gone the fallback is the base, and the factor and addend still apply:
    // 10 * 3 + 1 = 31.
    EXPECT_FLOAT_EQ(level->CalcValue("speed", 10), 31.0f);
    // A script passes the name and the fallback together as the two array entries of one table.
    EXPECT_FLOAT_EQ(world.Run("return level:calcValue({ 'speed', 10 })").ToNumber(), 31.0);

    // A sprite's own field is its base; its factors and addends come first.
    KX::SmartPtr<SpriteExt> sprite(new SpriteExt());
    // The level's 100 is there to lose against the sprite's own 4; taken as the base it would give
    // 301.5 instead of 13.5.
    world.Run("level.values = { speed = 100 }");
    sprite->GetTable()["speed"] = 4;
    sprite->GetTable()["valueAdders"] = world.Run("return { speed = 0.5 }");
    EXPECT_FLOAT_EQ(sprite->CalcValue("speed", 10), (4 * 3 + 0.5f) + 1);
    world.Run("level.values = { a = 2.9, b = -2.9 }");
    // Whole-number reads cut toward zero: 2.9 gives 2 and -2.9 gives -2, where rounding down would
    // give -3.
    EXPECT_EQ(level->CalcValueInt("a", 0, KX::LuaVar()), 2);
    EXPECT_EQ(level->CalcValueZero("b", KX::LuaVar()), -2);
    // This test reads no schedule and sets no closeDelay, and the duration expected is then 1, not
    // 0.
    level->ComputeLevelDuration();
    EXPECT_EQ(level->GetLevelDuration(), 1);
}

// A value's reads are the scripts' own reads: a factor the sprite's class
// holds counts, a string entry reads as its number and a table as 0, and a
// class getter that fails is reported once and counts as absent, the other
// tables still counting.
TEST(LevelValues, ReadsGoThroughTheClassAndAFailingGetterCountsAsAbsent) {
    LevelWorld world;
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    KX::SmartPtr<SpriteExt> sprite(new SpriteExt());
    world.Run(
        "getClass('SpriteExt').valueMultipliers = { speed = '2.5' }\n"
        "level.values = { speed = 4, other = {} }\n"
        "level.valueAdders = { speed = 1 }");
    // The factor is held by the class and not by the sprite, and it is a string: 4 * 2.5 + 1 = 11.
    // A read of the sprite's own fields alone would miss it and give 5.
    EXPECT_FLOAT_EQ(sprite->CalcValue("speed", 0), 11.0f);
    // The empty table is present, so it stands as a base of 0 and the fallback 7 is not used.
    EXPECT_FLOAT_EQ(sprite->CalcValue("other", 7), 0.0f);
    // The capture has to exist before the failing getter is first read, or its message would be
    // missed.
    KX::TestSupport::LogCapture log;
    world.Run("getClass('SpriteExt').__getters.valueAdders = function() error('no adders here') end");
    // The failing getter hides only the sprite's addends. The level's addend of 1 is looked up
    // separately, so the result is again 11.
    EXPECT_FLOAT_EQ(sprite->CalcValue("speed", 0), 11.0f);
    EXPECT_EQ(log.Count("no adders here"), 1) << log.Text();
}

// Timed factors are folded into one product for each value name, which is what the table shows,
// while every id keeps its own remaining time. Expiry has to take one id's factor out of that
// product without disturbing the rest.
TEST(LevelValues, TimedFactorsExpireOnePerTickAndAZeroFactorLeavesTheOthers) {
    LevelWorld world;
    ASSERT_NE(world.MakeLevel(), nullptr);
    KX::SmartPtr<SpriteExt> sprite(new SpriteExt());
    const char* kTable = "timedValueMultipliers";
    sprite->AddTimedMultiplier("a", world.Run("return { speed = 2 }"), 100);
    EXPECT_EQ(TimedEntry(*sprite, kTable, "speed"), 2);
    sprite->AddTimedMultiplier("b", world.Run("return { speed = 3 }"), 100);
    EXPECT_EQ(TimedEntry(*sprite, kTable, "speed"), 6);
    // Adding a running id again only extends it.
    sprite->AddTimedMultiplier("b", world.Run("return { speed = 7 }"), 50);
    // The new factor 7 is ignored, since 2 * 3 is still 6, and the added time joins what was left:
    // 100 + 50 = 150.
    EXPECT_EQ(TimedEntry(*sprite, kTable, "speed"), 6);
    EXPECT_EQ(sprite->GetTimedMultiplierDuration("b"), 150);

    // The map's order decides whether b was counted down in the tick a
    // expired in; either way b outlives a.
    sprite->Tick(100);
    // Taking a's factor out of the product leaves 6 / 2 = 3.
    EXPECT_EQ(TimedEntry(*sprite, kTable, "speed"), 3);
    EXPECT_FALSE(sprite->HasTimedMultiplier("a"));
    EXPECT_TRUE(sprite->HasTimedMultiplier("b"));
    // b has either 150 or 50 left here, and a tick of 150 ends it in both cases. Once the last
    // factor is gone the entry is removed, not left at 1, so it reads as NaN.
    sprite->Tick(150);
    EXPECT_TRUE(std::isnan(TimedEntry(*sprite, kTable, "speed")));
    // An id that is no longer running has a duration of 0.
    EXPECT_EQ(sprite->GetTimedMultiplierDuration("b"), 0);

    // Two that are due together expire in two ticks.
    sprite->AddTimedMultiplier("c", world.Run("return { pace = 2 }"), 10);
    sprite->AddTimedMultiplier("d", world.Run("return { pace = 5 }"), 10);
    sprite->Tick(10);
    // The two answers must differ, which means exactly one of the two has expired; which one is
    // left open because it depends on the map's order.
    EXPECT_NE(sprite->HasTimedMultiplier("c"), sprite->HasTimedMultiplier("d"));
    sprite->Tick(10);
    EXPECT_TRUE(sprite->GetTimedMultipliers().empty());

    // A factor of 0 cannot be divided out: what stays is the others' product.
    sprite->AddTimedMultiplier("z", world.Run("return { grip = 0 }"), 10);
    sprite->AddTimedMultiplier("w", world.Run("return { grip = 4 }"), 100);
    // 0 * 4 = 0, so the product alone no longer tells what w contributed. After z expires the
    // entry has to be rebuilt from the factors still running, because 0 / 0 would give NaN.
    EXPECT_EQ(TimedEntry(*sprite, kTable, "grip"), 0);
    sprite->Tick(10);
    EXPECT_EQ(TimedEntry(*sprite, kTable, "grip"), 4);
}

TEST(LevelValues, TimedAddendsExpireWithoutLosingANegativeOneStillRunning) {
    LevelWorld world;
    ASSERT_NE(world.MakeLevel(), nullptr);
    KX::SmartPtr<SpriteExt> sprite(new SpriteExt());
    const char* kTable = "timedValueAdders";
    sprite->AddTimedAdder("plus", world.Run("return { speed = 5 }"), 10);
    sprite->AddTimedAdder("minus", world.Run("return { speed = -3 }"), 20);
    EXPECT_EQ(TimedEntry(*sprite, kTable, "speed"), 2);
    // No base is set, so the fallback 10 is shifted by the timed sum 5 - 3 = 2.
    EXPECT_FLOAT_EQ(sprite->CalcValue("speed", 10), 12);
    sprite->Tick(10);
    // A sum below zero is still a live entry. Dropping sums that are not positive would lose
    // minus, which has 10 left to run.
    EXPECT_EQ(TimedEntry(*sprite, kTable, "speed"), -3);
    EXPECT_TRUE(sprite->HasTimedAdder("minus"));
    sprite->Tick(10);
    // The entry goes away with its last addend and does not stay behind as 0.
    EXPECT_TRUE(std::isnan(TimedEntry(*sprite, kTable, "speed")));
    EXPECT_FALSE(sprite->HasTimedAdder("minus"));
    EXPECT_FALSE(world.Run("return nil").ToBoolean());
}

TEST(LevelValues, SpriteCalcValueFromScriptWithAndWithoutALevel) {
    LevelWorld world;
    KX::SmartPtr<SpriteExt> sprite(new SpriteExt());
    world.State()->GetGlobals()["sprite"] = sprite->GetTable();
    // Without a level or a base the default shows through, and it depends on the form of the call:
    // a bare name falls back to 0, a table without a fallback to 1, and a table's second entry is
    // the fallback itself.
    EXPECT_EQ(world.Run("return sprite:calcValue('speed')").ToNumber(), 0);
    EXPECT_EQ(world.Run("return sprite:calcValue({ id = 'speed' })").ToNumber(), 1);
    EXPECT_EQ(world.Run("return sprite:calcValue({ 'speed', 6 })").ToNumber(), 6);
    ASSERT_NE(world.MakeLevel(), nullptr);
    world.Run("level.values = { speed = 9 }");
    // The sprite was built before the level, so the level is looked up at the time of the call and
    // not when the sprite is made.
    EXPECT_EQ(world.Run("return sprite:calcValue('speed')").ToNumber(), 9);
}

TEST(LevelValues, GoalsAndProgressComeFromTheProductGroupsAndThePlayersCounters) {
    LevelWorld world;
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    world.Run("productGroups = { { tea = { { goal = 10 }, { goal = 20 }, { goal = 30.7 }, {} } } }");
    MazPlayer* player = world.App().GetCurrentMazPlayer();
    ASSERT_NE(player, nullptr);
    player->AddProgressCount(1, "tea", 45);
    // Steps count from 1 and goals are cut to whole numbers, so the third goal 30.7 reads as 30. A
    // step without a goal, step 0 and a product group that does not exist all answer 0 without
    // failing.
    EXPECT_EQ(level->GetStepGoal(1, "tea", 3), 30);
    EXPECT_EQ(level->GetStepGoal(1, "tea", 4), 0);
    EXPECT_EQ(level->GetStepGoal(1, "tea", 0), 0);
    EXPECT_EQ(level->GetStepGoal(2, "tea", 1), 0);
    // Of the 45 counted for tea, 15 are the progress of step 3; step 0 has none.
    EXPECT_EQ(level->GetGoalProgress(1, "tea", 3), 15);
    EXPECT_EQ(level->GetGoalProgress(1, "tea", 0), 0);
}

// Episode 1's room is "ward"; its shop sells a kitchen unlocked from shift 5
// and a lobby whose upgrade changes values of the level, its own group, the
// hero and a sprite the level script resolves.
const char* const kShop = R"(
shopDesc = { ward = {
    { upgradeGroup = "kitchen", levelUnlock = 5 },
    { upgradeGroup = "lobby",
      valueMultipliers = { speed = { value = 1.5 }, { id = "grip", value = 2, object = "self" } },
      valueAdders = { patience = { value = 3, object = { "hero", "clock" } } },
      values = { tea = { value = "green" } } },
    { upgradeGroup = "garden", objectDone = true,
      valueAdders = { bloom = { value = 1, object = "self" } } },
} }
level.valueMultipliers = { speed = 2 }
function level:resolveSprite(name) if name == "clock" then return clockSprite end end
)";

TEST(LevelValues, BoughtUpgradesFoldIntoTheLevelTheirGroupTheHeroAndResolvedSprites) {
    LevelWorld world;
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    KX::SmartPtr<Character> hero(new Character());
    level->SetHero(hero);
    SpriteExt* member = new SpriteExt();
    // The group name on the sprite is what lets an entry with object = "self" in the lobby upgrade
    // reach it.
    member->GetTable()["upgradeGroup"] = "lobby";
    level->GetGameLayer()->AddChild(new SpriteExt())->AddChild(member);
    KX::SmartPtr<SpriteExt> clock(new SpriteExt());
    world.State()->GetGlobals()["clockSprite"] = clock->GetTable();
    // The shop script writes into level and defines resolveSprite on it, so it needs the level
    // made above. clockSprite is looked up only when resolveSprite is called.
    world.Run(kShop);
    MazPlayer* player = world.App().GetCurrentMazPlayer();
    ASSERT_NE(player, nullptr);
    player->SetUpgradeSelection("lobby", "upgrade", true);
    player->SetUpgradeSelection("garden", "upgrade", true);

    level->ApplyBoughtUpgradeValues();
    // An entry without an object goes to the level and multiplies what is already there: 2 * 1.5 =
    // 3.
    EXPECT_DOUBLE_EQ(world.Run("return level.valueMultipliers.speed").ToNumber(), 3.0);
    EXPECT_EQ(member->GetTable().Get("valueMultipliers").Get("grip").ToNumber(), 2);
    // A list of objects gives each of them the full addend, so the hero and the clock both get 3
    // and the amount is not shared out.
    EXPECT_EQ(hero->GetTable().Get("valueAdders").Get("patience").ToNumber(), 3);
    EXPECT_EQ(clock->GetTable().Get("valueAdders").Get("patience").ToNumber(), 3);
    EXPECT_TRUE(world.Run("return level.values.tea").EqualsString("green"));
    // Applying writes into the shop table itself: the entry handed to named objects is marked
    // objectDone, while the speed entry, which names none, stays unmarked.
    EXPECT_TRUE(world.Run("return shopDesc.ward[2].valueAdders.patience.objectDone").ToBoolean());
    EXPECT_FALSE(world.Run("return shopDesc.ward[2].valueMultipliers.speed.objectDone").ToBoolean());
    // An upgrade done as a whole sends everything to the level.
    EXPECT_EQ(world.Run("return level.valueAdders.bloom").ToNumber(), 1);
    // The member has no addends at all: patience went to the hero and the clock, and bloom to the
    // level in spite of its object = "self".
    EXPECT_TRUE(member->GetTable().Get("valueAdders").IsNil());

    // The kitchen opens with shift 5; groups the shop does not sell are open.
    EXPECT_FALSE(level->IsUpgradeUnlocked("kitchen"));
    EXPECT_TRUE(level->IsUpgradeUnlocked("attic"));
}

TEST(LevelValues, UpgradeStatesAndCountersAreSavedWithTheProfile) {
    LevelWorld world;
    MazPlayer* player = world.App().GetCurrentMazPlayer();
    ASSERT_NE(player, nullptr);
    player->SetUpgradeSelection("kitchen", "copper", false);
    player->GetUpgradeState("kitchen").ae = true;
    player->AddProgressCount(2, "tea", 7);
    // The profile is written into a table of the world's Lua state and read back by a separate
    // MazPlayer, so what matches below has passed through that table.
    KX::LuaVar saved = KX::LuaVar::NewTableOn(world.State());
    player->Save(saved);

    MazPlayer restored;
    restored.Setup(saved);
    EXPECT_EQ(restored.GetUpgradeSelection("kitchen"), "copper");
    EXPECT_EQ(restored.GetUpgradeStatus("kitchen"), 2);
    EXPECT_TRUE(restored.GetUpgradeState("kitchen").ae);
    EXPECT_EQ(restored.GetProgressCount(2, "tea"), 7);
    // Counters are kept by group number and product together, so the 7 stored under group 2 must
    // not show up under group 1.
    EXPECT_EQ(restored.GetProgressCount(1, "tea"), 0);
}

}  // namespace
