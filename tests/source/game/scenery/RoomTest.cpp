// A room is an area under its own class name, made from the level's areas.

#include "source/game/scenery/Room.h"

#include <gtest/gtest.h>

#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

// Has the level build its areas from a Lua list that holds a plain Area and a Room, then checks
// that only the second is a Room and that its entrance and exits can be read from C++ and from
// Lua.
class RoomTest : public CmTest::ObjectFixture {};

TEST_F(RoomTest, TheLevelMakesARoomThatActsAsAnArea) {
    level->CreateAreas(
        world.Run("return { { class = 'Area', entranceList = { { x = 9, y = 9 } } }, "
                  "{ class = 'Room', name = 'ward', entranceList = { { x = 1, y = 2 } }, exitList = { { x = 3, y = 4 "
                  "}, { x = 5, y = 6 } } } }"));
    ASSERT_EQ(level->GetAreas().Count(), 2);
    auto* room = dynamic_cast<Room*>(level->GetAreas()[1].Get());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(dynamic_cast<Room*>(level->GetAreas()[0].Get()), nullptr);
    EXPECT_EQ(room->GetEntrance(), KX::Pointf(1.0f, 2.0f));
    EXPECT_EQ(room->GetExitList().Count(), 2);

    world.State()->GetGlobals()["ward"] = room->GetTable();
    EXPECT_STREQ(world.Run("return ward.className").ToString().c_str(), "Room");
    // Lua lists start at 1, so exits[2] is the second exit: 3 from the first exit plus 6 from the
    // second makes 9.
    EXPECT_EQ(world.Run("return ward.exit.x + ward.exits[2].y").ToNumber(), 9.0);
}

}  // namespace
