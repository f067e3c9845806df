// On-rails objects through the end of a whole shift, stepped in 16 ms
// frames: the shift closes although their tasks never end, and one sent
// backstage gets there although the shift's finish cancels every
// character's tasks on the way.

#include <gtest/gtest.h>

#include "source/game/scenery/OnRailsObject.h"
#include "source/game/shift/ShiftState.h"
#include "tests/source/game/shift/ShiftTestSupport.h"

namespace {

// A cat that naps ten minutes at each of its two waypoints, for good, and
// does not say whether the shift waits for it; and a slow raccoon that flies
// off backstage (300 units away, some six seconds) when the shift finishes
// and, as the demo's does, tells the shift not to wait for it.
const char* const kOnRailsShiftLevel = R"(
local rails = { defaultMinIdleDuration = 100, defaultMaxIdleDuration = 100, homeMode = 'Never',
                defaultOccasionalSoundEnabled = false }
local function rail(name, extra)
    local description = { class = 'OnRailsObject', name = name, x = 100, y = 100 }
    for k, v in pairs(rails) do description[k] = v end
    for k, v in pairs(extra) do description[k] = v end
    return description
end
levelDesc = {
    class = 'MazLevel',
    values = { closeDelay = 2000 },
    objects = {
        { class = 'Character', name = 'hero', x = 25, y = 25 },
        { class = 'OnRailsWaypoint', name = 'a', x = 100, y = 100 },
        { class = 'OnRailsWaypoint', name = 'b', x = 300, y = 100 },
        rail('cat', { defaultMinIdleDuration = 600000, defaultMaxIdleDuration = 600000 }),
        rail('raccoon', { defaultFlySpeed = 5, moveObjectAfterGameplay = true,
                          objectBackstagePosition = { x = 600, y = 100 } }),
    },
    heroId = 'hero',
    onLevelInitialized = function(self)
        for _, name in ipairs({ 'cat', 'raccoon' }) do self:getObject(name):setupPathWaypoints({ 'a', 'b' }) end
        self:getObject('raccoon').needsToExitForLevelEnd = false
    end,
    finishShift = function(self) log('finishShift') end,
}
)";

class OnRailsObjectShiftTest : public ShiftTest::ShiftFixture {};

TEST_F(OnRailsObjectShiftTest, TheShiftFinishesAroundThemAndTheOneSentBackstageGetsThere) {
    ASSERT_NE(Open(kOnRailsShiftLevel), nullptr);
    auto* cat = dynamic_cast<OnRailsObject*>(level->GetObject(KX::utf8string("cat")));
    auto* raccoon = dynamic_cast<OnRailsObject*>(level->GetObject(KX::utf8string("raccoon")));
    ASSERT_TRUE(cat && raccoon);
    FramesUntil(ShiftState::Running, 200);
    Frames(50);
    ASSERT_TRUE(cat->IsStarted());

    FramesUntil(ShiftState::FinishCheck, 2000);
    Frames(5);
    ASSERT_EQ(Count("finishShift"), 1) << "the shift's finish waited for scenery";
    // The finish check cancelled the raccoon's tasks with everyone's, well
    // short of backstage.
    EXPECT_TRUE(raccoon->IsVisible());
    EXPECT_LT(raccoon->GetX(), 500.0f);

    for (int i = 0; i < 1000 && raccoon->IsVisible(); ++i) Frame();
    EXPECT_FALSE(raccoon->IsVisible());
    EXPECT_FLOAT_EQ(raccoon->GetX(), 600.0f);
    EXPECT_FLOAT_EQ(raccoon->GetY(), 100.0f);
}

}  // namespace
