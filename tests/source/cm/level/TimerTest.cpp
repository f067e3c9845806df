// Timers: the countdown rules and the script's readings of them.

#include "source/cm/level/Timer.h"

#include <gtest/gtest.h>

#include "tests/support/ScriptTestState.h"

namespace {

// The time keeps growing after the end, so the answer depends on crossing the duration within the
// call: 0 to 60 stays below 100, 60 to 120 crosses it, and 120 to 180 starts beyond it.
TEST(Timer, AdvanceAnswersTrueOnlyOnTheCallThatReachesTheDuration) {
    Timer timer(100, 0, true);
    EXPECT_FALSE(timer.Advance(60));
    EXPECT_TRUE(timer.Advance(60));
    EXPECT_FALSE(timer.Advance(60));
    EXPECT_EQ(timer.GetTime(), 180);

    Timer zero(0, 0, true);  // the old time is never below the duration
    EXPECT_FALSE(zero.Advance(10));
    // A timer that is not active, or whose duration is -1, keeps the time it had.
    Timer stopped(100, 0, false);
    EXPECT_FALSE(stopped.Advance(200));
    EXPECT_EQ(stopped.GetTime(), 0);
    Timer endless(-1, 5, true);
    EXPECT_FALSE(endless.Advance(200));
    EXPECT_EQ(endless.GetTime(), 5);
}

TEST(Timer, TakeElapsedPeriodsCountsOnlyPeriodsStrictlyBelowTheTime) {
    // A period is taken while the time is above the duration: 250 goes to 150 and then 50, two
    // periods. Exactly 100 takes none, and 201 leaves 1. Durations of 0 and -1 take nothing, as no
    // number of such periods would use up the time.
    struct Case {
        int duration, time, periods, left;
    } cases[] = {{100, 250, 2, 50}, {100, 100, 0, 100}, {100, 201, 2, 1}, {0, 250, 0, 250}, {-1, 250, 0, 250}};
    for (const Case& c : cases) {
        Timer timer(c.duration, c.time, true);
        EXPECT_EQ(timer.TakeElapsedPeriods(), c.periods) << c.duration << "/" << c.time;
        EXPECT_EQ(timer.GetTime(), c.left) << c.duration << "/" << c.time;
    }
}

TEST(Timer, ScriptReadingsPastTheEndAndWhenInfinite) {
    KX::Test::ScriptTestState lua;
    Timer::RegisterLuaClass(lua.State());
    auto past = std::make_shared<Timer>(1000, 1500, true);
    auto endless = std::make_shared<Timer>(-1, 300, true);
    lua.State()->GetGlobals()["past"] = past->GetTable();
    lua.State()->GetGlobals()["endless"] = endless->GetTable();
    // table.concat accepts only strings and numbers, so the booleans go through tostring.
    const KX::LuaVar text = lua.Run(R"(
        local function row(t)
            return table.concat({ tostring(t.fraction), tostring(t.clampedFraction), t.timeLeft, t.clampedTimeLeft,
                                  t.clampedTime, tostring(t.expired), tostring(t.running), tostring(t.infinite) }, " ")
        end
        return row(past) .. " | " .. row(endless)
    )");
    // Past its end the plain readings run on, 1500 / 1000 = 1.5 and 1000 - 1500 = -500, while the
    // clamped ones stop at 1, 0 and 1000. The infinite timer reads as complete with nothing left,
    // yet neither expired nor running.
    EXPECT_EQ(text.ToString(), "1.5 1 -500 0 1000 true true false | 1 1 0 0 300 false false true");

    // active is the flag itself; running also needs a finite duration.
    const KX::LuaVar flags = lua.Run(R"(
        past.active = false
        local a = tostring(past.running)
        past:reset(); past.active = true
        local b = tostring(past:update(999)) .. tostring(past:update(1))
        endless.duration = 10
        local c = tostring(endless.running)
        endless:setInfinite()
        return a .. " " .. past.time .. " " .. b .. " " .. c .. " " .. endless.duration
    )");
    // reset puts the time back to 0, so 999 falls short and the next 1 reaches 1000. The endless
    // timer was active all along and counts as running as soon as its duration is 10; setInfinite
    // puts back -1.
    EXPECT_EQ(flags.ToString(), "false 1000 falsetrue true -1");
}

TEST(Timer, CopyKeepsValuesAndGetsATableOfItsOwn) {
    KX::Test::ScriptTestState lua;
    Timer::RegisterLuaClass(lua.State());
    Timer original(300, 120, false);
    Timer copy(original);
    EXPECT_EQ(copy.GetDuration(), 300);
    EXPECT_EQ(copy.GetTime(), 120);
    EXPECT_FALSE(copy.IsRunningFlag());
    // With a table of its own, a script that holds the original's table does not reach the copy.
    EXPECT_NE(copy.GetTable(), original.GetTable());
}

}  // namespace
