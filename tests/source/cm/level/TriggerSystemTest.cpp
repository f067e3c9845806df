/*
 * Checks how a level turns a Lua list of triggers into a timed schedule and fires it as its clock
 * advances. Reading adds each delay to the latest time so far, after the level script has had a
 * chance to refuse the entry and the level's values have had their say on the delay. The early
 * tests look at the schedule alone, written out as text. The FiringTest cases tick the world and
 * let a script function note what fired and when. The level's values and script hooks have to be
 * in place before the list is read, since the times are fixed then.
 */
#include "source/cm/level/TriggerSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/Trigger.h"
#include "source/cm/objects/Object.h"
#include "source/game/places/WaitSpot.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

// A level controller whose shift scales spawn delays by a given factor.
class ScaledLevel : public MazLevel {
public:
    explicit ScaledLevel(float factor) : m_Factor(factor) {}
    // Answers the factor under this one name; any other name reads as 0, so a lookup under a
    // different name would wipe out the delay and show in the schedule.
    float GetMetadifficultyValue(const KX::utf8string& name) override {
        return name == "metadifficultySpawnDelayMultiplier" ? m_Factor : 0.0f;
    }

private:
    float m_Factor;
};

// "name@time" of each pending trigger, in list order.
std::string Schedule(const TriggerSystem& system) {
    std::string text;
    for (const auto& trigger : system.GetTriggers())
        text += (text.empty() ? "" : " ") + std::string(trigger->GetName().c_str()) + "@" +
                std::to_string(trigger->GetTime());
    return text;
}

// The schedule a level reads from a list given in Lua.
std::string ScheduleOf(LevelWorld& world, Level& level, const std::string& list) {
    // Only the bare pointer is kept, so the level has to go on holding the system; a later check
    // reads it back with GetTriggerSystem.
    TriggerSystem* system =
        level.CreateTriggerSystem(world.Run("return { class = 'TriggerSystem', triggers = " + list + " }")).Get();
    // A missing system becomes readable text, so the comparison fails with a message and nothing
    // is dereferenced.
    return system ? Schedule(*system) : "(none)";
}

// The last entry has no delay, which counts as 0 and places it at the same time as the one before.
const char* const kThreeTriggers =
    "{ { trigger = 'spawn', delay = 5000 }, { trigger = 'spawn', delay = 3000 }, { trigger = 'end' } }";

TEST(TriggerSystem, EachTriggerIsTimedFromTheLatestBeforeItAndLaterSpawnsFollowTheShiftsDifficulty) {
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    {
        KX::SmartPtr<ScaledLevel> level(new ScaledLevel(1.0f));
        EXPECT_EQ(ScheduleOf(world, *level, kThreeTriggers), "spawn@5000 spawn@8000 end@8000");
    }
    {
        // The first spawn (at position 0) keeps its delay.
        KX::SmartPtr<ScaledLevel> level(new ScaledLevel(0.5f));
        // The second spawn's 3000 is halved to 1500 and added to 5000. The end trigger has no
        // delay to scale and follows at 6500.
        EXPECT_EQ(ScheduleOf(world, *level, kThreeTriggers), "spawn@5000 spawn@6500 end@6500");
        EXPECT_EQ(level->GetTriggerSystem()->GetTotalTime(), 6500);
    }
    {
        // Only a level controller has a difficulty.
        Level* level = world.MakeLevel();
        ASSERT_NE(level, nullptr);
        // The same list on a plain Level gives unscaled times, 5000 + 3000 = 8000.
        EXPECT_EQ(ScheduleOf(world, *level, kThreeTriggers), "spawn@5000 spawn@8000 end@8000");
        // A trigger due earlier than those before it goes ahead of them.
        EXPECT_EQ(ScheduleOf(world, *level, "{ { trigger = 'a', delay = 1000 }, { trigger = 'b', delay = -600 } }"),
                  "b@400 a@1000");
    }
}

// Both spawn values act as a floor: 600 and 2000 lift a delay of 400, while a spawnDelay of 100
// leaves it alone. They apply here to a trigger that is not named spawn. Fractions are cut off, a
// delay given as a string counts as 0, and without a floor a negative delay stays negative.
TEST(TriggerSystem, DelaysAreWholeMillisecondsRaisedByTheLevelsSpawnValues) {
    struct Case {
        const char* values;  // the level's values table
        const char* delay;
        int expected;
    };
    const Case cases[] = {
        {"{}", "400", 400},
        {"{ spawnDelayMinimum = 600 }", "400", 600},
        {"{ spawnDelay = 2000 }", "400", 2000},
        {"{ spawnDelay = 100 }", "400", 400},
        {"{}", "1500.9", 1500},
        {"{}", "'700'", 0},
        {"{}", "-250", -250},
    };
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    for (const Case& c : cases) {
        // A new level for each case starts without the schedule of the case before. Its values are
        // set before the list is read, because the delays are worked out during reading.
        Level* level = world.MakeLevel();
        ASSERT_NE(level, nullptr);
        world.Run(std::string("level.values = ") + c.values);
        // A second entry shows the position the first one left behind.
        const std::string list = std::string("{ { trigger = 'open', delay = ") + c.delay + " }, { trigger = 'next' } }";
        const std::string expected = "open@" + std::to_string(c.expected);
        // Only the start of the schedule is compared, which leaves the time of the second trigger
        // out of the check.
        EXPECT_EQ(ScheduleOf(world, *level, list).substr(0, expected.size()), expected) << c.values << " " << c.delay;
    }
}

TEST(TriggerSystem, TheLevelScriptCanSkipAnEntryWhichThenMovesNothing) {
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    // The hook refuses an entry by returning false. Returning nil must not count as a refusal, and
    // this script does so for the entries that are kept.
    world.Run(R"(
        asked = {}
        level.shouldCreateTrigger = function(self, name, entry)
            asked[#asked + 1] = tostring(name) .. ":" .. tostring(entry.delay)
            if entry.skip then return false end
            return nil
        end
    )");
    // c is timed from a, 1000 + 500 = 1500. Had the skipped b moved the position, c would be at
    // 5500.
    EXPECT_EQ(ScheduleOf(world, *level,
                         "{ { trigger = 'a', delay = 1000 }, { trigger = 'b', delay = 4000, skip = true },"
                         "  { trigger = 'c', delay = 500 } }"),
              "a@1000 c@1500");
    // The script is asked once for each entry, in list order, and sees the delay as written in the
    // list, not the summed time.
    EXPECT_EQ(world.Run("return table.concat(asked, ' ')").ToString(), "a:1000 b:4000 c:500");
}

// A level built with its layers and a schedule, whose script's fireTrigger
// notes each firing with the level clock.
class FiringTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use level
    // without checking it again.
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        level = world.MakeLevel();
        ASSERT_NE(level, nullptr);
        // The note holds the level's clock at the firing, not the scheduled time, so a late frame
        // shows: a trigger due at 1000 is noted as 1100 when the frame ends there.
        world.Run(R"(
            fired = {}
            level.fireTrigger = function(self, name, entry)
                fired[#fired + 1] = name .. "@" .. level.elapsedTime .. (entry.note and (":" .. entry.note) or "")
            end
        )");
    }
    TriggerSystem* Read(const std::string& list) {
        return level->CreateTriggerSystem(world.Run("return { class = 'TriggerSystem', triggers = " + list + " }"))
            .Get();
    }
    std::string Fired() { return world.Run("return table.concat(fired, ' ')").ToString().c_str(); }

    LevelWorld world;
    Level* level = nullptr;
};

TEST_F(FiringTest, TwoTriggersDueTogetherFireOnConsecutiveFramesInListOrder) {
    TriggerSystem* system = Read("{ { trigger = 'spawn', delay = 1000, note = 'x' }, { trigger = 'bell' } }");
    ASSERT_NE(system, nullptr);
    // The tests tick the world and not the system, so it has to sit in the layer tree to be
    // advanced.
    ASSERT_EQ(system->GetParent(), level->GetSystemLayer());
    world.Tick(500);
    EXPECT_EQ(Fired(), "");
    world.Tick(600);
    // Both triggers are due at 1000 and the clock is at 1100, yet one frame fires just the first
    // of them. The total stays 1000 because bell is still pending, and it drops to 0 once the list
    // is empty.
    EXPECT_EQ(Fired(), "spawn@1100:x");
    EXPECT_EQ(system->GetTotalTime(), 1000);
    world.Tick(16);
    EXPECT_EQ(Fired(), "spawn@1100:x bell@1116");
    EXPECT_EQ(system->GetTotalTime(), 0);
    // One more frame shows that fired triggers are gone from the list and do not fire twice.
    world.Tick(16);
    EXPECT_EQ(Fired(), "spawn@1100:x bell@1116");
}

TEST_F(FiringTest, AnOffsetMovesTheFiringButNotTheScheduleAndAStoryHoldsEverything) {
    TriggerSystem* system =
        Read("{ { trigger = 'early', delay = 3000, offset = -1000 }, { trigger = 'late', delay = 100 } }");
    ASSERT_NE(system, nullptr);
    // The schedule keeps early at 3000, and late counts from there: 3000 + 100 = 3100. The offset
    // is applied only when firing, at 3000 - 1000 = 2000.
    EXPECT_EQ(Schedule(*system), "early@3000 late@3100");
    world.Tick(2000);
    EXPECT_EQ(Fired(), "early@2000");

    level->StartStory(false, false, false);
    // The 5000 spent in the story is longer than late's wait, but it does not reach the level's
    // clock. After the story the clock goes from 2000 to 4000, which is the time noted for late.
    world.Tick(5000);
    EXPECT_EQ(Fired(), "early@2000");
    level->EndStory(false, false);
    world.Tick(2000);
    EXPECT_EQ(Fired(), "early@2000 late@4000");
}

TEST_F(FiringTest, AClosedWaitZoneDropsSpawnsUnfiredWhileAnyOtherObjectOfThatNameLetsThemThrough) {
    KX::SmartPtr<WaitSpot> spot(new WaitSpot());
    level->AddNode(spot);
    spot->SetOpen(false);
    TriggerSystem* system =
        Read("{ { trigger = 'spawn', delay = 100 }, { trigger = 'bell' }, { trigger = 'spawn', delay = 100 } }");
    ASSERT_NE(system, nullptr);
    // The spawn due at 100 is removed without firing and still uses up its frame, so bell waits
    // for the next one at 110. The spawn at 200 is not due yet and stays in the list.
    world.Tick(100);
    world.Tick(10);
    EXPECT_EQ(Fired(), "bell@110");
    EXPECT_EQ(Schedule(*system), "spawn@200");

    // A plain object named "waitzone" has no door to close.
    spot->SetObsolete(true);
    // The spot is both retired and renamed, so a search for "waitzone" has just the plain object
    // to find.
    spot->SetName("gone");
    KX::SmartPtr<Object> other(new Object());
    other->SetName("waitzone");
    level->AddNode(other);
    world.Tick(100);
    EXPECT_EQ(Fired(), "bell@110 spawn@210");
}

TEST_F(FiringTest, TheLevelLastsItsCloseDelayPastTheLatestTrigger) {
    world.Run("level.values = { closeDelay = 1500 }");
    Read(kThreeTriggers);
    level->ComputeLevelDuration();
    // The latest trigger is at 8000, and 8000 + 1500 = 9500.
    EXPECT_EQ(level->GetLevelDuration(), 9500);
}

}  // namespace
