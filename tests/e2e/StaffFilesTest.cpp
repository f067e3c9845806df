// The staff's screens from the map in the built program, as a new player
// meets them: the abilities screen's bars show their five places for stars
// and the coin of their price before anything is bought; the staff's files
// open on a full row of members, and an open file's stamp carries its word.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

// What a file's notes say of a member's looks, the portrait shows
// (content/tools/make_help_pages.py draws what sets a member apart as a
// group named "cap" or "glasses"): a cap the notes name is drawn, and
// glasses the notes put on the head are not drawn on the face.
TEST(StaffFileNotes, WhatTheNotesSayOfAMembersLooksThePortraitShows) {
    struct Look {
        const char* drawn;               // the portrait's group
        std::vector<std::string> worn;   // notes that say it is worn: it is drawn
        std::vector<std::string> aside;  // notes that say it is off the face: it is not drawn
    };
    const Look looks[] = {
        {"class=\"cap\"", {"cap", "Mütze", "Haube"}, {}},
        {"class=\"glasses\"", {}, {"on his head", "on her head", "auf seinem Kopf", "auf ihrem Kopf", "auf dem Kopf"}},
    };
    int members = 0;
    for (const char* language : {"content/script/Text.lua", "content/de.lproj/script/Text.lua"}) {
        KX::Test::ScriptTestState texts;
        texts.Run("texts = {} dofile('" + KX::Test::ScriptTestState::SourcePath(language) + "')");
        for (int i = 0; i < 4; ++i) {
            const std::string notes =
                texts.Run("return texts.NOTES_DESCRIPTION_ID_" + std::to_string(i)).ToString().Bytes();
            ASSERT_FALSE(notes.empty()) << language << " " << i;
            const std::string portrait = KX::Test::ReadFile(
                KX::Test::ScriptTestState::SourcePath("content/art/cast/character" + std::to_string(i) + ".svg"));
            ++members;
            for (const Look& look : looks) {
                const bool drawn = portrait.find(look.drawn) != std::string::npos;
                for (const std::string& word : look.worn)
                    if (notes.find(word) != std::string::npos)
                        EXPECT_TRUE(drawn)
                            << language << " member " << i << ": '" << notes << "' without " << look.drawn;
                for (const std::string& words : look.aside)
                    if (notes.find(words) != std::string::npos)
                        EXPECT_FALSE(drawn) << language << " member " << i << ": '" << notes << "' yet " << look.drawn
                                            << " sits on the face";
            }
        }
    }
    EXPECT_EQ(members, 8);
}

class StaffFiles : public KX::Test::GameCopyTest {
protected:
    StaffFiles() : GameCopyTest("maz_staff_files") {}

    void SetUp() override {
        GameCopyTest::SetUp();
        std::ofstream(game.content / "Personal.lua") << KX::Test::kMakePlayerHook;
        ASSERT_EQ(game.TimedRun(folder.Path() / "first.png", "60", 120, KX::Test::kQuickFrameMs).exitCode, 0);
    }

    // A run that opens the dialog `name` on the map, runs `action` (Lua, with
    // `dialog`, `frames` and `note(text)`) every frame from the twentieth
    // after, and quits when the action returns true, the last frame in `png`.
    KX::Test::RunResult RunOnMap(const std::string& name, const std::string& action, const fs::path& png) {
        std::ofstream(game.content / "Personal.lua") << R"lua(
if staffHooked then return end
staffHooked = true
local frames, opened, left = 0, nil, false
local out = io.open(')lua" + record.string() + R"lua(', 'w')
local function note(text) out:write(text, '\n') out:flush() end
local function act(dialog, frames)
)lua" + action + R"lua(
end
gameTree:newChild({ class = 'GameNode', name = 'staff_files', onTick = function(self, ms)
    if not scene then return end
    if scene.name == 'game' and not left then left = true gotoScene('map') return end
    if scene.name ~= 'map' then return end
    local hint = scene:getDialog('DIALOG_HINT')
    if hint then hint:close() return end
    if not opened then
        opened = scene:createDialog(')lua" + name + R"lua(')
        scene:openDialog(opened)
        return
    end
    frames = frames + 1
    if frames >= 20 and act(opened, frames) then out:close() KX.exitApp() end
end })
)lua";
        return game.TimedRun(png, "60", 120, KX::Test::kQuickFrameMs);
    }

    fs::path record = folder.Path() / "staff.txt";
};

TEST_F(StaffFiles, EachAbilityBarShowsItsFivePlacesForStarsAndTheCoinOfItsPrice) {
    const fs::path png = folder.Path() / "abilities.png";
    const KX::Test::RunResult run = RunOnMap("abilitiesDialog", R"lua(
    local bar = dialog:getChild('bar_con_dolven')
    for n = 1, 5 do
        local star = bar:getChild('star_full_' .. n)
        note(star.screenX .. ' ' .. star.screenY .. ' ' .. tostring(star.visible))
    end
    local price = bar:getChild('title2')
    note(price.screenX .. ' ' .. price.screenY .. ' ' .. price.text)
    return true
)lua",
                                             png);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    KX::Test::RgbPicture shot;
    ASSERT_TRUE(shot.Read(png));
    const double unit = shot.width / KX::Test::kUnitWidth;
    std::istringstream lines(KX::Test::ReadFile(record));
    // The bar's own colour (#f3e5c0): a place is drawn where the hidden star
    // would stand (its picture 70 wide, placed by its top left corner).
    const auto bar = [](const uint8_t* p) { return p[0] > 235 && p[1] > 220 && p[2] > 180 && p[2] < 205; };
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        double x = 0, y = 0;
        std::string visible;
        ASSERT_TRUE(lines >> x >> y >> visible) << run.output;
        EXPECT_EQ(visible, "false") << "a new player has no star";
        const uint8_t* p = shot.Pixel(static_cast<int>((x + 35) * unit), static_cast<int>((y + 40) * unit));
        EXPECT_FALSE(bar(p)) << "the place of a star: " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
    }
    double x = 0, y = 0;
    std::string price;
    ASSERT_TRUE(lines >> x >> y >> price);
    EXPECT_EQ(price, "100");
    // The coin stands just left of the price: gold.
    int gold = 0;
    for (int py = static_cast<int>((y - 20) * unit); py < static_cast<int>((y + 20) * unit); ++py)
        for (int px = static_cast<int>((x - 60) * unit); px < static_cast<int>((x - 10) * unit); ++px) {
            const uint8_t* p = shot.Pixel(px, py);
            gold += p[0] > 200 && p[1] > 160 && p[1] < 215 && p[2] < 110;
        }
    EXPECT_GT(gold, 30) << "the coin of the price";
}

TEST_F(StaffFiles, TheFilesOpenOnAFullRowAndAFilesStampCarriesItsWord) {
    const fs::path png = folder.Path() / "files.png";
    const KX::Test::RunResult run = RunOnMap("cast", R"lua(
    if frames == 20 then
        -- The members the card shows: left of its middle, at it, right of it.
        local shown, left = 0, 0
        for i = 0, 3 do
            local button = dialog:getChild('button' .. i)
            local x = button.screenX - dialog.screenX
            if button.visible and math.abs(x) < 780 - 150 then
                shown = shown + 1
                if x < -200 then left = left + 1 end
            end
        end
        note('shown ' .. shown .. ' left ' .. left)
        local first = dialog:getChild('button0')
        KX.postClick(first.screenX, first.screenY)
    elseif frames == 40 then
        local stamp = dialog:getChild('stamp')
        note('stamp ' .. (stamp and stamp.text or 'none'))
        if stamp then note(stamp.screenX .. ' ' .. stamp.screenY) end
        return true
    end
)lua",
                                             png);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(KX::Test::ReadFile(record));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << run.output;
    EXPECT_EQ(line, "shown 3 left 1");
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "stamp ON DUTY");
    double x = 0, y = 0;
    ASSERT_TRUE(lines >> x >> y);
    // The word in the stamp's red, in ink around the label's middle.
    KX::Test::RgbPicture shot;
    ASSERT_TRUE(shot.Read(png));
    const double unit = shot.width / KX::Test::kUnitWidth;
    int red = 0;
    for (int py = static_cast<int>((y - 15) * unit); py < static_cast<int>((y + 15) * unit); ++py)
        for (int px = static_cast<int>((x - 100) * unit); px < static_cast<int>((x + 100) * unit); ++px) {
            const uint8_t* p = shot.Pixel(px, py);
            red += p[0] > 150 && p[1] < 90 && p[2] < 90;
        }
    EXPECT_GT(red, 40) << "the stamp's word";
}

}  // namespace
