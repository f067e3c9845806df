// The built program through the story that opens the second week, end to
// end: the cut-scene's line is typed where nothing of the hall lies under it,
// and the heroine's balloons in the ward leave its windows, the room's items,
// the stations and the staff in view.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

class SecondWeekStory : public KX::Test::GameCopyTest {
protected:
    SecondWeekStory() : GameCopyTest("maz_second_week_story") {}
};

struct Box {
    std::string name;
    double left, top, right, bottom;
    bool Overlaps(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// The boxes on the record's lines that start with `key`: a name, then left,
// top, width and height.
std::vector<Box> Boxes(const std::string& record, const std::string& key) {
    std::vector<Box> boxes;
    std::istringstream in(record);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        Box box;
        double width = 0, height = 0;
        if (!(words >> word) || word != key || !(words >> box.name >> box.left >> box.top >> width >> height)) continue;
        box.right = box.left + width;
        box.bottom = box.top + height;
        boxes.push_back(box);
    }
    return boxes;
}

TEST_F(SecondWeekStory, ItsLineAndHerBalloonsCoverNothingOfTheHallOrTheWard) {
    // The run plays the cut-scene to its end. Once its line has been typed
    // whole, the hook writes the line's box in the hall's units. In the
    // ward it writes each balloon's box on the screen and those of the
    // things around her, then clicks the balloon away; at the choice it
    // takes the first branch. After her third balloon it quits.
    const fs::path record = folder.Path() / "story.txt";
    std::ofstream(game.content / "Personal.lua") << "if storyHooked then return end\n"
                                                    "storyHooked = true\n"
                                                 << KX::Test::ShiftFirst("ward_metagameroom_story.lua") << R"lua(
local lines, typedMs, balloons, shown, chosen = {}, 0, 0, nil, false
-- A character stands on its feet, the middle of its picture's foot.
local function box(kind, name, node)
    local left, top, width, height = node.screenX, node.screenY, node:getWidth(), node:getHeight()
    if node.className == 'StationaryCharacter' then left, top = left - width / 2, top - height end
    lines[#lines + 1] = string.format('%s %s %.1f %.1f %.1f %.1f', kind, name, left, top, width, height)
end
local things = { 'ward_window', 'street_window', 's1', 's2', 's3', 's4', 's5', 's6', 'cleaner', 'pill_cabinet',
                 'water_dispenser', 'plant', 'counter', 'register', 'desk', 'bed', 'table1', 'table2' }
gameTree:newChild({ class = 'GameNode', name = 'second_week_story', onTick = function(self, ms)
    if not scene or written then return end
    if scene.name == 'map' then
        local day = scene:getChild('day_1')
        if day and not scene:getDialog('levelStart') then day.onClick(day) end
        local card = scene:getDialog('levelStart')
        local play = card and card:getChild('play')
        if play then play.onClick(play) end
        return
    end
    local window = scene.getDialog and scene:getDialog('cinematic')
    if window then
        local week = window:getChild('week', true)
        if week and week.visible and not typed then
            typedMs = typedMs + ms
            if typedMs >= 2000 then
                typed = true
                lines[#lines + 1] = string.format('line week %.1f %.1f %.1f %.1f', week.x - week:getWidth() / 2,
                                                  week.y - week:getHeight() / 2, week:getWidth(), week:getHeight())
            end
        end
        return
    end
    if not level then return end
    if scene:getChild('story_choice') and not chosen then
        chosen = true
        KX.postClick(KX.getUnitWidth() * 0.25, KX.getUnitHeight() * 0.5)
        return
    end
    local balloon = level.topLayer and level.topLayer:getChild('story_balloon')
    if not balloon then return end
    if balloon ~= shown then
        shown = balloon
        balloons = balloons + 1
        box('balloon', tostring(balloons), balloon)
        for _, name in ipairs(things) do
            local node = level:getObject(name) or level:getSpriteExt(name)
            if node and node.visible then box('thing', name, node) end
        end
        if balloons == 3 then
)lua" << KX::Test::WriteLinesAndQuit(record) << R"lua(
        end
        return
    end
    KX.postClick(balloon.screenX + 20, balloon.screenY + 20)
end })
)lua";
    // The hook ends the run; the time is a safety net for a busy machine.
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "story.png", "240", 300, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);

    // The hall as content/tools/make_cinematics.py draws it: its doors, its
    // windows in their frames, and the plant that grows in by the door.
    const std::vector<Box> hall = {{"first door", 300, 520, 680, 1160},    {"second door", 1100, 520, 1480, 1160},
                                   {"first window", 1876, 136, 2444, 944}, {"second window", 2676, 136, 3244, 944},
                                   {"plant", 1570, 900, 1830, 1320},       {"sign", 620, 300, 1180, 420}};
    const std::vector<Box> line = Boxes(text, "line");
    ASSERT_EQ(line.size(), 1u) << text << run.output;
    EXPECT_GT(line[0].right - line[0].left, 400) << text;
    for (const Box& part : hall) EXPECT_FALSE(line[0].Overlaps(part)) << part.name << "\n" << text;

    const std::vector<Box> balloons = Boxes(text, "balloon");
    const std::vector<Box> things = Boxes(text, "thing");
    ASSERT_EQ(balloons.size(), 3u) << text << run.output;
    EXPECT_GE(things.size(), 3 * 12u) << text;
    for (const Box& balloon : balloons)
        for (const Box& thing : things)
            EXPECT_FALSE(balloon.Overlaps(thing)) << balloon.name << " over " << thing.name << "\n" << text;
}

}  // namespace
