// Path smoothing: straight runs, slanted stair steps, rounded corners and
// where the settings come from.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "source/cm/paths/Path.h"
#include "source/cm/paths/PathFinder.h"
#include "tests/support/ScriptTestState.h"

namespace {

// Runs PathFinder::SmoothPath on small hand-made paths and checks the points left behind.
// SmoothPath edits the path in place, taking its settings from a Lua value passed as the walker,
// from the global pathSettings table, or from built-in defaults. The tests switch stages off
// through those settings so that a changed point count can be traced to one stage.
Path MakePath(std::initializer_list<KX::Pointf> points) {
    Path path;
    for (const KX::Pointf& p : points) path.PushBack(p);
    return path;
}

class PathSmoothingTest : public ::testing::Test {
protected:
    // Settings that switch the later stages off, to watch one stage alone.
    KX::LuaVar Walker(const char* table) { return lua.Run(std::string("return ") + table); }

    KX::Test::ScriptTestState lua;
};

TEST_F(PathSmoothingTest, StraightRunsLoseTheirMiddlePoints) {
    Path path = MakePath({{0, 0}, {10, 0}, {20, 0}, {20, 10}});
    PathFinder::SmoothPath(path, Walker("{ doSlanting = false, doRounding = false }"));
    // ASSERT rather than EXPECT, so a wrong count stops the test before the indexing below.
    ASSERT_EQ(path.Count(), 3);
    EXPECT_EQ(path[1].x, 20.0f);
    EXPECT_EQ(path[1].y, 0.0f);

    Path two = MakePath({{0, 0}, {50, 50}});
    PathFinder::SmoothPath(two, KX::LuaVar());
    EXPECT_EQ(two.Count(), 2);
}

TEST_F(PathSmoothingTest, ACornerBecomesAQuarterCircle) {
    Path path = MakePath({{0, 0}, {100, 0}, {100, 100}});
    PathFinder::SmoothPath(path, KX::LuaVar());
    ASSERT_EQ(path.Count(), 7);  // start, five arc points, end
    // A radius of 25 at corner (100, 0) puts the arc's centre at (75, 25). The quarter turn takes
    // four steps of 22.5 degrees, hence five points.
    for (int i = 1; i <= 5; ++i) {
        const float dx = path[i].x - 75.0f;
        const float dy = path[i].y - 25.0f;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 25.0f, 1e-3f) << i;
    }
    EXPECT_NEAR(path[1].x, 75.0f, 1e-3f);
    EXPECT_NEAR(path[1].y, 0.0f, 1e-3f);
    EXPECT_NEAR(path[5].x, 100.0f, 1e-3f);
    EXPECT_NEAR(path[5].y, 25.0f, 1e-3f);
    EXPECT_EQ(path[6].y, 100.0f);

    // Legs of 30 and 100: the radius is half the shorter leg.
    Path shorter = MakePath({{0, 0}, {30, 0}, {30, 100}});
    PathFinder::SmoothPath(shorter, KX::LuaVar());
    EXPECT_NEAR(shorter[1].x, 15.0f, 1e-3f);
    // Counting back from the end finds the last arc point however many points the arc has.
    EXPECT_NEAR(shorter[shorter.Count() - 2].y, 15.0f, 1e-3f);

    // No radius: the corner stays one point.
    Path sharp = MakePath({{0, 0}, {100, 0}, {100, 100}});
    PathFinder::SmoothPath(sharp, Walker("{ roundingRadius = 0 }"));
    ASSERT_EQ(sharp.Count(), 3);
    EXPECT_NEAR(sharp[1].x, 100.0f, 1e-3f);
}

TEST_F(PathSmoothingTest, AShallowJogBecomesOneSlantAndADeeperOneStays) {
    const KX::LuaVar noRounding = Walker("{ doRounding = false }");
    // The 8-unit step between two 60-unit runs collapses into one line from (0, 0) to (120, 8).
    Path jog8 = MakePath({{0, 0}, {60, 0}, {60, 8}, {120, 8}});
    PathFinder::SmoothPath(jog8, noRounding);
    ASSERT_EQ(jog8.Count(), 2);
    EXPECT_EQ(jog8[1].x, 120.0f);

    Path jog11 = MakePath({{0, 0}, {60, 0}, {60, 11}, {120, 11}});
    PathFinder::SmoothPath(jog11, noRounding);
    EXPECT_EQ(jog11.Count(), 4);
}

TEST_F(PathSmoothingTest, TheWalkerWinsOverTheGlobalsOnlyWithTheRightType) {
    // With rounding off globally, the count alone tells the outcome: 2 means the jog was slanted,
    // 4 means it was left alone.
    lua.Run("pathSettings = { doSlanting = true, doRounding = false }");
    const auto smoothJog = [](const KX::LuaVar& walker) {
        Path path = MakePath({{0, 0}, {60, 0}, {60, 8}, {120, 8}});
        PathFinder::SmoothPath(path, walker);
        return path.Count();
    };
    EXPECT_EQ(smoothJog(Walker("{ doSlanting = false }")), 4);
    EXPECT_EQ(smoothJog(Walker("{ doSlanting = 'no' }")), 2);
    // Here the walker is not a table at all, so the globals decide.
    EXPECT_EQ(smoothJog(Walker("false")), 2);
}

TEST_F(PathSmoothingTest, AnArcAngleThatWouldNeverEndCountsAsAbsent) {
    // These are Lua expressions pasted into the script: 0/0 yields NaN and 1/0 infinity.
    for (const char* angle : {"0", "-1", "0/0", "1/0", "1e-30"}) {
        SCOPED_TRACE(angle);
        Path path = MakePath({{0, 0}, {100, 0}, {100, 100}});
        PathFinder::SmoothPath(path, Walker((std::string("{ anglePerArcPoint = ") + angle + " }").c_str()));
        // Unusable values fall back to an eighth of a half turn; a tiny one is capped.
        EXPECT_LE(path.Count(), 2 + 65);
        EXPECT_GE(path.Count(), 7);
    }
    // The loop accepts a range of counts; this pins the fallback for zero to exactly the default
    // seven.
    Path fine = MakePath({{0, 0}, {100, 0}, {100, 100}});
    PathFinder::SmoothPath(fine, Walker("{ anglePerArcPoint = 0 }"));
    EXPECT_EQ(fine.Count(), 7);
}

}  // namespace
