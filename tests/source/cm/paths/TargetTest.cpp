/*
 * Checks how a Target is built from script values, points, queue positions and bare addresses, and
 * what it then answers: its kind, validity, position, grid cell and the value it hands back to
 * Lua. Each test starts its own LevelWorld and makes a level before it builds a target. Values
 * travel from a script through world.Run into a Target and back through Pushed. Three tests also
 * take away what a target refers to and expect it to turn invalid instead of keeping hold of
 * something that is gone.
 */
#include "source/cm/paths/Target.h"

#include <memory>

#include <lua5.1/lua.hpp>

#include <gtest/gtest.h>

#include "engine/script/LuaStackGuard.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/QueuePosition.h"
#include "source/cm/paths/Grid.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

// What a target pushes, as a var.
KX::LuaVar Pushed(KX::LuaState* state, const Target& target) {
    lua_State* L = state->GetL();
    // PopFromStack takes one value, so PushToLua has to leave exactly one, a nil included, for the
    // stack to end at the height it had here.
    KX::LuaStackGuard guard(L);
    target.PushToLua(state);
    KX::LuaVar value(state);
    value.PopFromStack();
    return value;
}

TEST(Target, PointsAndOtherValuesFromScripts) {
    LevelWorld world;
    ASSERT_NE(world.MakeLevel(), nullptr);
    // Halves round to the even neighbour: 100.5 gives 100 but 101.5 gives 102, and -2.5 gives -2.
    // An empty table is still a point, at 0, 0, while a number, an unknown name and nil make no
    // target.
    struct Case {
        const char* value;
        Target::Kind kind;
        float roundedX, roundedY;
    } const cases[] = {
        {"{ 100.5, 200.5 }", Target::Point, 100, 200},
        {"{ 101.5, 3 }", Target::Point, 102, 3},
        {"{ x = 7, y = -2.5 }", Target::Point, 7, -2},
        {"{}", Target::Point, 0, 0},
        {"12", Target::None, 0, 0},
        {"'nobody'", Target::None, 0, 0},
        {"nil", Target::None, 0, 0},
    };
    for (const Case& c : cases) {
        const Target target(world.Run(std::string("return ") + c.value));
        EXPECT_EQ(target.GetKind(), c.kind) << c.value;
        EXPECT_EQ(target.IsValid(), c.kind == Target::Point) << c.value;
        EXPECT_FLOAT_EQ(target.GetRoundedPosition().x, c.roundedX) << c.value;
        EXPECT_FLOAT_EQ(target.GetRoundedPosition().y, c.roundedY) << c.value;
    }
    EXPECT_TRUE(Pushed(world.State(), Target(world.Run("return 12"))).IsNil());
    // A point given by position comes back with named fields: { 4, 5 } is pushed with x = 4 and y
    // = 5.
    const KX::LuaVar point = Pushed(world.State(), Target(world.Run("return { 4, 5 }")));
    EXPECT_EQ(point.Get("x").ToNumber(), 4);
    EXPECT_EQ(point.Get("y").ToNumber(), 5);
}

TEST(Target, NamedObjectsAreActorsAtTheirWorkPlaceAndDestroyedOnesAreInvalid) {
    LevelWorld world;
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    Object* desk = new Object();
    desk->SetName("desk");
    desk->SetX(30.0f);
    desk->SetY(40.0f);
    // Differs from the object's own x of 30, so the 35 expected below can only come from the work
    // position.
    desk->SetWorkPos(KX::Pointf(35.0f, 40.0f));
    level->GetGameLayer()->AddChild(desk);

    const Target byName(world.Run("return 'desk'"));
    EXPECT_EQ(byName.GetKind(), Target::Actor);
    EXPECT_EQ(byName.GetObject(), desk);
    EXPECT_FLOAT_EQ(byName.GetPosition().x, 35.0f);
    world.State()->GetGlobals()["desk"] = desk->GetTable();
    // The object behind "__cpp" wins over the table's own coordinates.
    const Target byTable(world.Run("return { __cpp = rawget(desk, '__cpp'), x = 1, y = 2 }"));
    EXPECT_EQ(byTable.GetObject(), desk);
    // What goes back to Lua is the object's own table, not the one the target was built from.
    EXPECT_TRUE(Pushed(world.State(), byTable) == desk->GetTable());

    // Kept before the purge, so that the last case can offer an address whose object is gone.
    world.Run("deskPointer = rawget(desk, '__cpp')");
    desk->SetObsolete(true);
    // From here on desk must not be used; the checks below go through the targets alone.
    KX::GameNode::PurgeObsolete(level->GetGameLayer());
    EXPECT_FALSE(byName.IsValid());
    EXPECT_FLOAT_EQ(byName.GetPosition().x, 0.0f);
    EXPECT_EQ(byName.GetGridNode(), nullptr);
    EXPECT_TRUE(Pushed(world.State(), byName).IsNil());
    const Target stale(world.Run("return { __cpp = deskPointer }"));
    EXPECT_FALSE(stale.IsValid());
}

TEST(Target, CellsAreTakenOnlyFromTheCurrentGridAndLapseWhenItIsRebuilt) {
    LevelWorld world;
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    const char* description =
        "return { class = 'Grid', gridWidth = 4, gridHeight = 4, cellWidth = 10, cellHeight = 20 }";
    Grid* grid = level->CreateGrid(world.Run(description)).Get();
    ASSERT_NE(grid, nullptr);
    world.State()->GetGlobals()["grid"] = grid->GetTable();

    const Target cell(world.Run("return grid:getNode(2, 1)"));
    EXPECT_EQ(cell.GetKind(), Target::GridNodeKind);
    EXPECT_EQ(cell.GetGridNode(), grid->GetNode(2, 1));
    // The centre of the cell: (2 + 0.5) * 10 = 25 across and (1 + 0.5) * 20 = 30 down.
    EXPECT_FLOAT_EQ(cell.GetPosition().x, 25.0f);
    EXPECT_FLOAT_EQ(cell.GetPosition().y, 30.0f);
    const KX::LuaVar pushed = Pushed(world.State(), cell);
    // The pushed cell has the GridNode class as its metatable, and the next check turns it back
    // into the same cell.
    EXPECT_TRUE(world.State()->GetGlobals().Get("getClass").Call(KX::LuaVar::FromString(world.State(), "GridNode")) ==
                pushed.GetMetatable());
    EXPECT_EQ(Target(pushed).GetGridNode(), grid->GetNode(2, 1));
    // A point target's cell is the one under it, clamped onto the grid.
    EXPECT_EQ(Target(KX::Pointf(-30.0f, 500.0f)).GetGridNode(), grid->GetNode(0, 3));

    // Only an address of one of the grid's own cells is a cell: not one
    // inside a cell, nor a node elsewhere that claims the grid.
    GridNode outsider;
    outsider.Init(grid, 1, 1);
    lua_State* L = world.State()->GetL();
    // Eight bytes into cell 0, 0 is still the grid's own memory, so a check of the range alone
    // would let it through.
    for (const void* address : {static_cast<const void*>(reinterpret_cast<char*>(grid->GetNode(0, 0)) + 8),
                                static_cast<const void*>(&outsider)}) {
        KX::LuaStackGuard guard(L);
        lua_pushlightuserdata(L, const_cast<void*>(address));
        KX::LuaVar forged(world.State());
        forged.PopFromStack();
        EXPECT_FALSE(Target(forged).IsValid());
    }

    // The new grid has a cell 2, 1 too, yet the old target lapses: it belongs to the grid it was
    // taken from, not to the coordinates.
    level->CreateGrid(world.Run(description));
    EXPECT_FALSE(cell.IsValid());
    EXPECT_EQ(cell.GetGridNode(), nullptr);
}

TEST(Target, AQueuePositionStandsWhereItsOwnTargetIs) {
    LevelWorld world;
    ASSERT_NE(world.MakeLevel(), nullptr);
    auto position = std::make_shared<QueuePosition>(Target(KX::Pointf(12.0f, 34.0f)));
    const Target target(position);
    EXPECT_TRUE(target.IsValid());
    EXPECT_FLOAT_EQ(target.GetPosition().y, 34.0f);
    EXPECT_EQ(Pushed(world.State(), target).Get("x").ToNumber(), 12);
    // The target does not keep the position alive: once this owner lets go, it has nothing to
    // stand on.
    position.reset();
    EXPECT_FALSE(target.IsValid());
}

}  // namespace
