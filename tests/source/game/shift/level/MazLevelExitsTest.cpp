// The level's counter by name and the random exit of its first area.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "source/cm/level/Area.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

// Builds a bare level through the object fixture, fills it with named objects and areas written as
// Lua text, then asks it for its counter's name and for random exit indexes. Each test gets its
// own fixture, so its objects and areas start from none.
class MazLevelExits : public CmTest::ObjectFixture {
protected:
    MazLevelExits() : CmTest::ObjectFixture("MazLevel") {
        maz = dynamic_cast<MazLevel*>(level);
        // A fixed seed keeps the random draws the same from run to run.
        KX::Random::Seed(99);
    }
    void AddObject(const std::string& name) { Add("{ class = 'Object', name = '" + name + "' }"); }
    void AddArea(const std::string& exits) {
        level->CreateArea(world.Run("return { class = 'Area', exitList = { " + exits + " } }"));
    }

    MazLevel* maz = nullptr;
};

TEST_F(MazLevelExits, TheCounterIsThePlainNameOrTheFirstNumberedOne) {
    EXPECT_EQ(maz->GetCounterName(), "");
    AddObject("counter10");  // only one digit counts
    AddObject("counters");
    EXPECT_EQ(maz->GetCounterName(), "");
    AddObject("counter5");
    AddObject("counter2");
    // The lowest digit wins, not the order of adding: counter5 came first.
    EXPECT_EQ(maz->GetCounterName(), "counter2");
    AddObject("counter");
    EXPECT_EQ(maz->GetCounterName(), "counter");
}

TEST_F(MazLevelExits, ARandomExitIsOneOfTheFirstAreasAndZeroWithoutAny) {
    EXPECT_EQ(maz->GetRandomExitIndex(), 0);  // no area
    AddArea("");
    EXPECT_EQ(maz->GetRandomExitIndex(), 0);  // no exits
    level->RemoveAreas();
    AddArea("{0, 0}");
    AddArea("{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}");  // not the first area
    // With one exit only 0 is possible; drawing from the second area's five would soon give
    // another index.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(maz->GetRandomExitIndex(), 0);

    level->RemoveAreas();
    AddArea("{0, 0}, {1, 1}, {2, 2}");
    std::set<int> drawn;
    for (int i = 0; i < 300; ++i) drawn.insert(maz->GetRandomExitIndex());
    // Equality also rules out an index past the end, such as 3.
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
}

}  // namespace
