// The story room as a player reaches it: the map's book button opens the
// story room, where the decoration book is open on its first page (its wall
// shown, the arrow to the next page offered), and its back button returns
// to the map.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

class StoryRoom : public KX::Test::GameCopyTest {
protected:
    StoryRoom() : GameCopyTest("maz_story_room") {}
};

TEST_F(StoryRoom, TheMapsBookButtonOpensTheStoryRoomWithItsBookOpenAndBackLeadsToTheMap) {
    const fs::path record = folder.Path() / "steps.txt";
    // A new player is handed to the first shift, which the hook leaves for
    // the map at once. Clicks land inside a node, whatever its anchor.
    std::ofstream(game.content / "Personal.lua") << R"lua(
if storyHooked then return end
storyHooked = true
local frames, step, waitUntil, leftGame = 0, 'map', 0, false
local out = io.open(')lua" + record.string() + R"lua(', 'w')
local function note(text) out:write(text, '\n') out:flush() end
local function shown(node) return node and node:isVisible() and not node.obsolete end
local function press(node)
    local w, h = node:getWidth(), node:getHeight()
    for _, c in ipairs({ { 0, 0 }, { -0.5, 0.5 }, { 0.5, 0.5 }, { -1, 1 } }) do
        local x, y = node.screenX + w * c[1], node.screenY + h * c[2]
        if node:isInside(x, y) then KX.postClick(x, y) return end
    end
    KX.postClick(node.screenX, node.screenY)
end
gameTree:newChild({ class = 'GameNode', name = 'story_room', onTick = function(self, ms)
    frames = frames + 1
    if frames < waitUntil or not scene then return end
    waitUntil = frames + 15
    if scene.name == 'game' and not leftGame then leftGame = true gotoScene('map') return end
    if step == 'map' and scene.name == 'map' then
        press(scene:getChild('storyroom'))
    elseif step == 'map' and scene.name == 'storyroom' then
        local wall = level and level:getObject('book_wall1')
        local nextPage = scene:getChild('scrollRight')
        note('story room: book open ' .. tostring(shown(wall) and shown(nextPage) and nextPage:isEnabled()))
        press(scene:getChild('back'))
        step = 'back'
    elseif step == 'back' and scene.name == 'map' then
        note('back on the map')
        out:close()
        KX.exitApp()
        step = 'done'
    end
end })
)lua";
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "room.png", "120", 180, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(KX::Test::ReadFile(record), "story room: book open true\nback on the map\n") << run.output;
}

}  // namespace
