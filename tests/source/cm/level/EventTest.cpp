/*
 * Checks a level event built from a Lua description: its watch for low progress, and the hooks a
 * script may put in place of the class defaults. Make builds the event through the object factory
 * and publishes it to Lua as ev; the event's Tick then goes by the level's clock and calls back
 * into the script. The script's functions append to the global calls, so a test must set up that
 * list before it ticks, and then compares the joined text to see which hooks ran and in what
 * order.
 */
#include "source/cm/level/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ObjectFactory.h"
#include "source/cm/level/Level.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

// A level whose clock the test sets.
class ClockedLevel : public Level {
public:
    void SetClock(float elapsedMs, int durationMs) {
        m_ElapsedTime = elapsedMs;
        m_LevelDuration = durationMs;
    }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.Started()); }

    // An event made as the level makes it, from a description in Lua.
    std::shared_ptr<Event> Make(const std::string& description) {
        const KX::LuaVar desc = world.Run("return " + description);
        event =
            std::dynamic_pointer_cast<Event>(world.App().GetObjectFactory()->CreateSharedObjectFromDescription(desc));
        // The global ev is replaced together with the member, so scripts and C++ checks address
        // the same event. A description that yields something other than an Event leaves ev as it
        // was and returns null.
        if (event) world.State()->GetGlobals()["ev"] = event->GetTable();
        return event;
    }
    std::string Calls() { return world.Run("return table.concat(calls, ' ')").ToString().Bytes(); }

    LevelWorld world;
    KX::SmartPtr<ClockedLevel> level{new ClockedLevel()};
    std::shared_ptr<Event> event;
};

// The script's progress and its answer to a warning are globals the test
// changes between ticks; every call is noted.
constexpr const char* kWatchedEvent = R"({
    class = 'Event', inactivityWarningFraction = 0.5, inactivityWarningProgress = 0.2,
    onTick = function(self, ms) calls[#calls + 1] = 'tick' .. ms end,
    getProgress = function(self) calls[#calls + 1] = 'progress'; return progress end,
    onInactivity = function(self, f) calls[#calls + 1] = 'warn' .. f; return answer end,
})";

TEST_F(EventTest, WarnsFromItsShareOfTheLevelTimeWhileProgressIsLowUntilTheWarningIsTaken) {
    ASSERT_TRUE(Make(kWatchedEvent));
    EXPECT_FLOAT_EQ(event->GetInactivityWarningFraction(), 0.5f);
    struct Step {
        float elapsed;
        const char* progress;
        const char* answer;
        const char* calls;
    } const steps[] = {
        {400, "0", "nil", "tick16"},                     // before half the level time
        {500, "0.3", "nil", "tick16 progress"},          // enough progress
        {500, "0.2", "nil", "tick16 progress warn0.5"},  // not taken: asked again
        {625, "0.1", "false", "tick16 progress warn0.625"},
        {750, "0.1", "true", "tick16 progress warn0.75"},  // taken: the watch ends
        {800, "0", "nil", "tick16"},
    };
    // One event goes through the steps in order, so what a step leaves behind counts in the next:
    // after the answer true, the last step hears no warning although 800 of 1000 ms have passed
    // and progress is 0. The share handed to the script is elapsed over duration, as in 625 / 1000
    // = 0.625.
    for (const Step& step : steps) {
        level->SetClock(step.elapsed, 1000);
        world.Run(std::string("calls = {} progress = ") + step.progress + " answer = " + step.answer);
        event->Tick(16);
        EXPECT_EQ(Calls(), step.calls) << step.elapsed;
    }
    EXPECT_LT(event->GetInactivityWarningFraction(), 0.0f);
}

TEST_F(EventTest, WithoutAShareTheWatchNeverAsksEvenWhenTheLevelHasNoLength) {
    ASSERT_TRUE(
        Make("{ class = 'Event', inactivityWarningFraction = '0.5', inactivityWarningProgress = 1,"
             "  getProgress = function() calls[#calls + 1] = 'progress' return 0 end,"
             "  onInactivity = function() calls[#calls + 1] = 'warn' end }"));
    // A numeric string is no number: the watch stays off.
    EXPECT_FLOAT_EQ(event->GetInactivityWarningFraction(), -1.0f);
    // With length 0 the next test gets a warning at once, so here the missing share alone keeps
    // the watch quiet.
    level->SetClock(5000, 0);
    world.Run("calls = {}");
    event->Tick(16);
    EXPECT_EQ(Calls(), "");
}

TEST_F(EventTest, ALevelWithoutLengthStartsTheWatchAtOnce) {
    ASSERT_TRUE(Make(kWatchedEvent));
    level->SetClock(0, 0);
    world.Run("calls = {} progress = 0 answer = true");
    event->Tick(5);
    // A length of 0 counts as a share of 1, which is past the 0.5 asked for, instead of dividing 0
    // by 0.
    EXPECT_EQ(Calls(), "tick5 progress warn1");
}

TEST_F(EventTest, TheClassDefaultsDeclineAndTheScriptsHooksHideThem) {
    ASSERT_TRUE(Make("{ class = 'Event' }"));
    world.Run("calls = {}");
    EXPECT_EQ(world.Run("return tostring(ev:onClick(nil))").ToString(), "false");
    EXPECT_TRUE(world
                    .Run("ev:onShiftStart() ev:onShiftClose() ev:onShiftFinish() ev:onShiftPendingFinish() "
                         "ev:onStep() ev:getProductNames() return true")
                    .ToBoolean());
    EXPECT_FALSE(event->OnMouseMoved(1, 2, true));
    event->SetupChallenge();
    event->Tick(10);

    ASSERT_TRUE(
        Make("{ class = 'Event',"
             "  onClick = function(self, object) return 'taken' end,"
             "  onMouseMoved = function(self, x, y, held) calls[#calls + 1] = x .. ',' .. y .. ',' .. "
             "      tostring(held) return held end,"
             "  setupChallenge = function(self) calls[#calls + 1] = 'challenge' end }"));
    EXPECT_EQ(world.Run("return ev:onClick(nil)").ToString(), "taken");
    EXPECT_TRUE(event->OnMouseMoved(3, 4, true));
    EXPECT_FALSE(event->OnMouseMoved(5, 6, false));
    event->SetupChallenge();
    // The list still dates from before the second Make; the defaults wrote nothing into it, so
    // these three entries are the hooks' own.
    EXPECT_EQ(Calls(), "3,4,true 5,6,false challenge");
}

}  // namespace
