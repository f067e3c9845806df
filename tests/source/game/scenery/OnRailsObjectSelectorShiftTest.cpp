// A selector placed by a level description, through a whole shift stepped
// in 16 ms frames as the application ticks it: releases by the level's play
// time, none while the level is paused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/game/scenery/OnRailsObject.h"
#include "source/game/shift/ShiftState.h"
#include "tests/source/game/shift/ShiftTestSupport.h"

namespace {

using ShiftTest::kFrameMs;

const char* const kSelectorShiftLevel = R"(
levelDesc = {
    class = 'MazLevel',
    values = { closeDelay = 12000 },
    grid = { class = 'Grid', gridWidth = 20, gridHeight = 4, cellWidth = 50, cellHeight = 50 },
    objects = {
        { class = 'Character', name = 'hero', x = 25, y = 25 },
        { class = 'OnRailsObject', name = 'owl', enableMovement = false },
        { class = 'OnRailsObject', name = 'cat', enableMovement = false },
        { class = 'OnRailsObject', name = 'fox', enableMovement = false },
        { class = 'OnRailsObjectSelector', name = 'pets' },
    },
    heroId = 'hero',
    areas = { { class = 'Area', exitList = { { 925, 25 } } } },
    onShiftStartEnd = function(self)
        local pets = self:getObject('pets')
        pets.maxEnabledObjects = 2
        pets.minSpawnTime = 3000
        pets.maxSpawnTime = 3000
        pets:setupObjectsList({ 'owl', 'cat', 'fox' })
    end,
}
)";

class OnRailsObjectSelectorShiftTest : public ShiftTest::ShiftFixture {
protected:
    int Enabled() {
        int count = 0;
        for (const char* name : {"owl", "cat", "fox"}) {
            auto* rail = dynamic_cast<OnRailsObject*>(level->GetObject(KX::utf8string(name)));
            count += rail && rail->IsOnRailsObjectEnabled() ? 1 : 0;
        }
        return count;
    }
    // One frame as the application runs it: from the scene down, so a
    // paused level is left out.
    void SceneFrame() { KX::TaskTickUpdate::TickTree(scene, kFrameMs); }
};

TEST_F(OnRailsObjectSelectorShiftTest, ReleasesAtFiveAndEightSecondsOfPlayOnly) {
    ASSERT_NE(Open(kSelectorShiftLevel), nullptr);
    for (int i = 0; i < 200 && level->GetShiftState() != ShiftState::Running; ++i) SceneFrame();
    ASSERT_EQ(level->GetShiftState(), ShiftState::Running);
    EXPECT_EQ(Enabled(), 0);

    // Two seconds in, the level pauses for ten seconds of frames.
    std::vector<float> releases;
    const auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            const int before = Enabled();
            SceneFrame();
            if (Enabled() > before) releases.push_back(level->GetElapsedTime());
        }
    };
    play(2000 / kFrameMs);
    level->IncPaused();
    play(10000 / kFrameMs);
    EXPECT_TRUE(releases.empty());
    level->DecPaused();
    play(8000 / kFrameMs);
    ASSERT_EQ(releases.size(), 2u);
    // The start delay is used up in the frame ending at 5008 ms and the
    // release comes with the next one; the spawn interval counts to 3008.
    EXPECT_FLOAT_EQ(releases[0], 5024.0f);
    EXPECT_FLOAT_EQ(releases[1], 5024.0f + 3008.0f);
    EXPECT_EQ(Enabled(), 2);
}

}  // namespace
