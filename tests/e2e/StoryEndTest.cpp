// The end of the story in the built program: the ward's open day, the last
// shift of the last episode, played to its end (cut short, its first star
// set at 0 so that it passes), then its result's continue. After the walk
// out the end card shows; its continue starts the end credits over the
// ward, which scroll to their end and lead back to the map. Runs that stop
// on the card and on the credits keep their last frame, which shows them as
// a player sees them.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

class StoryEnd : public KX::Test::GameCopyTest {
protected:
    StoryEnd() : GameCopyTest("maz_story_end") {}

    // The open day first, closing 3 s after it starts and passing with any
    // score; the hook notes each step of the ending and ends the run at
    // `stopAt` ("card", "credits" or "map").
    KX::Test::RunResult Play(const std::string& stopAt, const fs::path& record, const fs::path& picture) {
        const std::string prelude = KX::Test::ShiftFirst("ward_event_1.lua") + R"(
            local zeroStars = setmetatable({}, { __index = function()
                return setmetatable({}, { __index = function() return { 0, 0, 0 } end })
            end })
            local firstIndex, firstNewIndex = getmetatable(_G).__index, getmetatable(_G).__newindex
            setmetatable(_G, { __index = function(globals, key)
                if key == 'storyStarScores' then return zeroStars end
                return firstIndex(globals, key)
            end, __newindex = function(globals, key, value)
                if key == 'storyStarScores' then return end
                -- The open day sets its closing time after its base day's:
                -- it is taken short whenever it is set.
                if key == 'levelDesc' and type(value) == 'table' and type(value.values) == 'table' then
                    value.values.closeDelay = nil
                    setmetatable(value.values, { __newindex = function(values, name, setting)
                        rawset(values, name, name == 'closeDelay' and 3000 or setting)
                    end })
                end
                firstNewIndex(globals, key, value)
            end })
            stopAt = ')" + stopAt + R"('
            lines = {}
            local recordPath = ')" + record.string() +
                                    R"('
            -- Written at every step, so that a run that stalls shows how far it came.
            local function note(line)
                lines[#lines + 1] = line
                local out = io.open(recordPath, 'w')
                out:write(table.concat(lines, '\n'), '\n')
                out:close()
            end
            local endingFrames = 0
            gameTree:newChild({ class = 'GameNode', name = 'story_end', onTick = function(self, ms)
                if written or not scene then return end
                local function press(button)
                    KX.postClick(button.screenX, button.screenY)
                end
                if scene.name == 'game' then
                    local result = scene:getDialog('levelDone')
                    local window = result and result:getChild('score_window')
                    local continue = window and window:getChild('continue')
                    -- Pressed again now and then: the card takes it once
                    -- its count-up is over.
                    if continue and continue:isVisible() then
                        if not continued then note('result') end
                        continued = true
                        resultFrames = (resultFrames or 0) + 1
                        if resultFrames % 20 == 0 then press(continue) end
                    end
                    local card = scene:getDialog('endgame')
                    if card and not cardSeen then
                        cardSeen = true
                        note('card')
                    end
                    local credits = scene:getDialog('credits')
                    if card and not credits then
                        endingFrames = endingFrames + 1
                        if endingFrames == 20 then
                            if stopAt == 'card' then
)" + KX::Test::WriteLinesAndQuit(record) +
                                    R"(
                                return
                            end
                            press(card:getChild('continue_Button'))
                        end
                    end
                    if credits and not creditsSeen then
                        creditsSeen = true
                        creditsFrames = 0
                        note('credits')
                    end
                    if credits then
                        creditsFrames = creditsFrames + 1
                        -- A hundred frames of 100 ms: the first lines are up.
                        if stopAt == 'credits' and creditsFrames == 100 then
)" + KX::Test::WriteLinesAndQuit(record) +
                                    R"(
                            return
                        end
                    end
                elseif scene.name == 'map' and creditsSeen then
                    note('map')
)" + KX::Test::WriteLinesAndQuit(record) +
                                    R"(
                end
            end })
        )";
        // The ward's hook clicks the day's greeting story away; this one's
        // own node plays the rest.
        KX::Test::WriteWardHook(game.content, "", prelude);
        return game.TimedRun(picture, "400", 480, KX::Test::kQuickFrameMs);
    }
};

TEST_F(StoryEnd, AfterTheLastShiftTheEndCardAndTheEndCreditsLeadBackToTheMap) {
    const fs::path record = folder.Path() / "ending.txt";
    const KX::Test::RunResult run = Play("map", record, folder.Path() / "map.png");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);
    EXPECT_EQ(text, "result\ncard\ncredits\nmap\n") << run.output;
    EXPECT_EQ(run.output.find("Script error"), std::string::npos) << run.output;
}

}  // namespace

namespace {

// The share of a picture's pixels within `tolerance` of the colour, in the
// box from (x0, y0) to (x1, y1), each a fraction of the picture's size.
double ShareOf(const KX::Test::RgbPicture& picture, int r, int g, int b, double x0, double y0, double x1, double y1,
               int tolerance = 24) {
    int near = 0, all = 0;
    for (int y = static_cast<int>(y0 * picture.height); y < static_cast<int>(y1 * picture.height); ++y) {
        for (int x = static_cast<int>(x0 * picture.width); x < static_cast<int>(x1 * picture.width); ++x) {
            const uint8_t* p = picture.Pixel(x, y);
            ++all;
            near +=
                std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
        }
    }
    return all ? static_cast<double>(near) / all : 0.0;
}

// The card stands in the middle over the ward: its cream panel fills the
// middle, its ribbon sits above the pictures. The credits' night-blue band
// runs down the right of the screen with their first lines on it, the ward
// on its left.
TEST_F(StoryEnd, TheEndCardAndTheEndCreditsShowAsAPlayerSeesThem) {
    const fs::path record = folder.Path() / "ending.txt";
    const fs::path card = folder.Path() / "card.png";
    KX::Test::RunResult run = Play("card", record, card);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(KX::Test::ReadFile(record), "result\ncard\n");
    KX::Test::RgbPicture picture;
    ASSERT_TRUE(picture.Read(card));
    // The panel (#fdf6ec) between the pictures and the button.
    EXPECT_GT(ShareOf(picture, 0xfd, 0xf6, 0xec, 0.15, 0.55, 0.85, 0.75), 0.5);
    // The ribbon (#8f3b5e) across the top.
    EXPECT_GT(ShareOf(picture, 0x8f, 0x3b, 0x5e, 0.3, 0.1, 0.7, 0.2), 0.3);

    fs::remove_all(folder.Path() / "save");
    fs::create_directories(folder.Path() / "save");
    const fs::path credits = folder.Path() / "credits.png";
    run = Play("credits", record, credits);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(KX::Test::ReadFile(record), "result\ncard\ncredits\n");
    ASSERT_TRUE(picture.Read(credits));
    // The band (#1d2f4a, nearly opaque) at the right, the ward at the left.
    EXPECT_GT(ShareOf(picture, 0x1d, 0x2f, 0x4a, 0.7, 0.0, 0.95, 1.0, 40), 0.5);
    EXPECT_LT(ShareOf(picture, 0x1d, 0x2f, 0x4a, 0.05, 0.0, 0.4, 1.0, 40), 0.1);
    // White lines on it.
    EXPECT_GT(ShareOf(picture, 255, 255, 255, 0.62, 0.0, 1.0, 1.0, 30), 0.002);
}

}  // namespace
