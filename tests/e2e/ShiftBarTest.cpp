// The bar along the bottom of the ward, as the built program draws it in a
// window of 4:3 and full screen on the test display (5:4): on the first day
// the ward's sliding doors, where patients come in and go out, stand whole
// above the bar, and the score's figure reads apart from its caption; on the
// second what she must see or click near the bottom stands whole above it.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/SaveDataFile.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

// A rectangle on the screen, in units.
struct UnitRect {
    double left = 0, top = 0, right = 0, bottom = 0;
};

bool ParseUnitRect(const std::string& text, UnitRect& rect) {
    return std::sscanf(text.c_str(), "%lf %lf %lf %lf", &rect.left, &rect.top, &rect.right, &rect.bottom) == 4;
}

// The hook notes, ten frames after the shift's opening cinematic and hints
// went (the bar shows once the shift plays), where the level's `objects`
// (a Lua list of names), the bar's picture and the score's two labels stand
// on the screen (from each one's top left corner, wherever its anchor is),
// then quits: the picture is of that frame. `moreLines` may note more with
// the same `rect` and `lines`.
std::string BarRecordingAction(const fs::path& record, const std::string& objects, const std::string& moreLines = "") {
    return "if not level.isPlaying or scene:getDialog('cinematic') or scene:getDialog('DIALOG_HINT') then\n"
           "    coveredAt = frames\n"
           "end\n"
           "if frames == (coveredAt or 0) + 10 then\n"
           "    lines = {}\n"
           "    local function rect(node)\n"
           "        local anchor = node.anchor\n"
           "        local topLeft = node:toNodeGlobal(-anchor.x, -anchor.y)\n"
           "        local bottomRight = node:toNodeGlobal(node.width - anchor.x, node.height - anchor.y)\n"
           "        return string.format('%.2f %.2f %.2f %.2f', topLeft.x, topLeft.y, bottomRight.x, bottomRight.y)\n"
           "    end\n"
           "    for _, name in ipairs({ " +
           objects +
           " }) do\n"
           "        lines[#lines + 1] = name .. ' ' .. rect(level:getObject(name))\n"
           "    end\n" +
           moreLines +
           "    for _, name in ipairs({ 'bar_background', 'score_text', 'score_value' }) do\n"
           "        lines[#lines + 1] = name .. ' ' .. rect(scene:getChild(name))\n"
           "    end\n" +
           KX::Test::WriteLinesAndQuit(record) + "end\n";
}

// No patient comes: in the picture nobody walks up in front of the doors,
// as patients do on their way in.
constexpr const char* kNoPatients = R"(
setmetatable(_G, { __newindex = function(globals, key, value)
    if key == 'levelDesc' and type(value) == 'table' then value.triggers = {} end
    rawset(globals, key, value)
end })
)";

// The settings of a player who left full screen: the next start is windowed.
void WriteWindowedSettings(const fs::path& saveRoot) {
    const fs::path folder = saveRoot / "Quillfern/Games/Maz";
    fs::create_directories(folder);
    KX::Test::ScriptTestState lua;
    lua.Run("windowedSettings = { fullscreen = false, shutdowncorrect = true }");
    const KX::LuaVar settings = lua.State()->GetGlobals().Get("windowedSettings");
    ASSERT_TRUE(KX::SaveDataFile::Write(lua.State(), settings, KX::utf8string("KX.registry"),
                                        KX::utf8string((folder / "registry.lua").string()), true));
}

bool NearColour(const uint8_t* pixel, uint32_t colour, int tolerance) {
    for (int channel = 0; channel < 3; ++channel)
        if (std::abs(pixel[channel] - int((colour >> (16 - 8 * channel)) & 0xFF)) > tolerance) return false;
    return true;
}

// The share of the row's pixels across the rectangle's width, in from its
// sides, that show the colour.
double ShareOfRowIn(const KX::Test::RgbPicture& picture, const UnitRect& rect, double scale, double rowFraction,
                    uint32_t colour) {
    const int y = int((rect.top + (rect.bottom - rect.top) * rowFraction) * scale);
    const int left = int(rect.left * scale) + 2;
    const int right = int(rect.right * scale) - 2;
    if (y < 0 || y >= picture.height || left < 0 || right > picture.width || right <= left) return 0.0;
    int matching = 0;
    for (int x = left; x < right; ++x)
        if (NearColour(picture.Pixel(x, y), colour, 24)) ++matching;
    return double(matching) / (right - left);
}

// How many columns without ink lie between the caption's last ink and the
// figure's first, each looked for inside its own label over the rows both
// labels share; -1 when either shows no ink.
int BlankColumnsBetween(const KX::Test::RgbPicture& picture, const UnitRect& caption, const UnitRect& figure,
                        double scale) {
    const int top = int(std::max(caption.top, figure.top) * scale);
    const int bottom = std::min(picture.height, int(std::min(caption.bottom, figure.bottom) * scale));
    const auto inked = [&](int x) {
        for (int y = top; y < bottom; ++y) {
            const uint8_t* p = picture.Pixel(x, y);
            // The labels' ink is dark on the bar's light grey; the bar's
            // teal edge, which the labels' tops overlap, is not.
            if (std::max({p[0], p[1], p[2]}) < 100) return true;
        }
        return false;
    };
    int lastCaptionInk = -1, firstFigureInk = -1;
    for (int x = std::max(0, int(caption.left * scale)); x < std::min(picture.width, int(caption.right * scale)); ++x)
        if (inked(x)) lastCaptionInk = x;
    for (int x = std::max(0, int(figure.left * scale)); x < std::min(picture.width, int(figure.right * scale)); ++x)
        if (inked(x)) {
            firstFigureInk = x;
            break;
        }
    if (lastCaptionInk < 0 || firstFigureInk < 0) return -1;
    return firstFigureInk - lastCaptionInk - 1;
}

// How many pixels of the rows from `fromRow` to `toRow` (fractions of the
// rectangle's height) across the rectangle show the colour.
int PixelsOfColourIn(const KX::Test::RgbPicture& picture, const UnitRect& rect, double scale, double fromRow,
                     double toRow, uint32_t colour) {
    const double height = rect.bottom - rect.top;
    int matching = 0;
    for (int y = std::max(0, int((rect.top + height * fromRow) * scale));
         y < std::min(picture.height, int((rect.top + height * toRow) * scale)); ++y)
        for (int x = std::max(0, int(rect.left * scale)); x < std::min(picture.width, int(rect.right * scale)); ++x)
            if (NearColour(picture.Pixel(x, y), colour, 24)) ++matching;
    return matching;
}

// One run of the game to its shift's first frames, full screen or in a
// window, and what its hook noted.
struct BarShot {
    std::string text;
    KX::Test::RgbPicture picture;
    // Window pixels per unit.
    double scale = 1.0;
    UnitRect bar;
};

class ShiftBar : public KX::Test::GameCopyTest {
protected:
    ShiftBar() : GameCopyTest("maz_shift_bar") {}

    // `action` is a BarRecordingAction writing to `Record()`.
    void Shoot(bool windowed, const std::string& action, const std::string& prelude, BarShot& shot) {
        const fs::path saveRoot = folder.Path() / "save";
        fs::remove_all(saveRoot);
        fs::create_directories(saveRoot);
        if (windowed) WriteWindowedSettings(saveRoot);
        fs::remove(Record());
        KX::Test::WriteWardHook(game.content, action, prelude);
        const fs::path picture = folder.Path() / (windowed ? "windowed.png" : "full.png");
        const KX::Test::RunResult run = game.TimedRun(picture, "120", 240, KX::Test::kQuickFrameMs);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        shot.text = KX::Test::ReadFile(Record());
        ASSERT_TRUE(shot.picture.Read(picture)) << run.output;
        if (windowed) {
            EXPECT_NEAR(shot.picture.width * 3.0 / 4.0, shot.picture.height, 1.0);
        }
        shot.scale = shot.picture.width / KX::Test::kUnitWidth;
        ASSERT_TRUE(ParseUnitRect(KX::Test::RecordField(shot.text, "bar_background"), shot.bar))
            << shot.text << run.output;
    }

    fs::path Record() const { return folder.Path() / "bar.txt"; }
};

TEST_F(ShiftBar, InAWindowAndFullScreenTheDoorsStandWholeAboveTheBarAndTheScoreReadsApartFromItsCaption) {
    // The door's picture: a dark rail along its top and a grey sill along
    // its bottom, both the door's whole width (but for the rail's lamp in
    // its middle), the glass panels between them.
    constexpr uint32_t kRail = 0x5b6770;
    constexpr uint32_t kSill = 0x9aa6b0;
    constexpr double kRailRow = 2.0 / 40.0;
    constexpr double kSillRow = 36.5 / 40.0;
    // Blank columns between the caption and its figure on a screen 1280 wide.
    constexpr double kGapAt1280 = 8.0;
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "full screen");
        BarShot shot;
        ASSERT_NO_FATAL_FAILURE(
            Shoot(windowed, BarRecordingAction(Record(), "'entrance_door', 'exit_door'"), kNoPatients, shot));
        const std::string& text = shot.text;
        const KX::Test::RgbPicture& picture = shot.picture;
        const double scale = shot.scale;
        const UnitRect& bar = shot.bar;

        UnitRect caption, figure;
        ASSERT_TRUE(ParseUnitRect(KX::Test::RecordField(text, "score_text"), caption)) << text;
        ASSERT_TRUE(ParseUnitRect(KX::Test::RecordField(text, "score_value"), figure)) << text;
        for (const char* name : {"entrance_door", "exit_door"}) {
            SCOPED_TRACE(name);
            UnitRect door;
            ASSERT_TRUE(ParseUnitRect(KX::Test::RecordField(text, name), door)) << text;
            EXPECT_LE(door.bottom, bar.top) << text;
            EXPECT_GE(door.left, 0.0) << text;
            EXPECT_LE(door.right * scale, picture.width) << text;
            EXPECT_GT(ShareOfRowIn(picture, door, scale, kRailRow, kRail), 0.8) << text;
            EXPECT_GT(ShareOfRowIn(picture, door, scale, kSillRow, kSill), 0.8) << text;
        }
        EXPECT_GE(BlankColumnsBetween(picture, caption, figure, scale), kGapAt1280 * picture.width / 1280.0) << text;
    }
}

// The second day with no patients: nobody sits at the board of pictures or
// walks up in front of what stands near the bottom.
const std::string kSecondDayNoPatients = KX::Test::kSecondDayFirst + R"(
local secondDayFirst = getmetatable(_G).__newindex
setmetatable(_G, { __index = getmetatable(_G).__index, __newindex = function(globals, key, value)
    if key == 'levelDesc' and type(value) == 'table' then value.triggers = {} end
    secondDayFirst(globals, key, value)
end })
)";

TEST_F(ShiftBar, OnTheSecondDayTheTeddyTheWheelchairAndTheBoardOfPicturesStandWholeAboveTheBar) {
    // Each one's picture near its bottom edge: the teddy's paws, the
    // wheelchair's wheels, the board's legs; the share of its height, from
    // its top, they are drawn in; and how many pixels of that colour a
    // window 1024 wide shows there at least.
    struct BottomEdge {
        const char* name;
        uint32_t colour;
        double fromRow, toRow;
        int pixelsAt1024;
    };
    const BottomEdge edges[] = {
        {"teddy", 0x8d5a2b, 30.0 / 40.0, 38.0 / 40.0, 40},
        {"wheelchair", 0x455a64, 36.0 / 44.0, 42.0 / 44.0, 30},
        {"gesture_station", 0x6d4c41, 44.0 / 56.0, 54.0 / 56.0, 20},
    };
    // Where she stands to work at the board, in screen units.
    const std::string workSpot =
        "    local board = level:getObject('gesture_station')\n"
        "    local spot = board:toNodeGlobal(board.workPos.x - board.x, board.workPos.y - board.y)\n"
        "    lines[#lines + 1] = string.format('board_work %.2f %.2f', spot.x, spot.y)\n";
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "full screen");
        BarShot shot;
        ASSERT_NO_FATAL_FAILURE(Shoot(windowed,
                                      BarRecordingAction(Record(),
                                                         "'teddy', 'wheelchair', 'gesture_station', "
                                                         "'gesture_station_chair1'",
                                                         workSpot),
                                      kSecondDayNoPatients, shot));
        for (const BottomEdge& edge : edges) {
            SCOPED_TRACE(edge.name);
            UnitRect rect;
            ASSERT_TRUE(ParseUnitRect(KX::Test::RecordField(shot.text, edge.name), rect)) << shot.text;
            EXPECT_LE(rect.bottom, shot.bar.top) << shot.text;
            EXPECT_GE(rect.left, 0.0) << shot.text;
            const double area = (shot.picture.width / 1024.0) * (shot.picture.width / 1024.0);
            EXPECT_GE(PixelsOfColourIn(shot.picture, rect, shot.scale, edge.fromRow, edge.toRow, edge.colour),
                      edge.pixelsAt1024 * area)
                << shot.text;
        }
        UnitRect chair;
        ASSERT_TRUE(ParseUnitRect(KX::Test::RecordField(shot.text, "gesture_station_chair1"), chair)) << shot.text;
        EXPECT_LE(chair.bottom, shot.bar.top) << shot.text;
        // Her feet there, with room for her shadow below them.
        double spotX = 0, spotY = 0;
        ASSERT_EQ(std::sscanf(KX::Test::RecordField(shot.text, "board_work").c_str(), "%lf %lf", &spotX, &spotY), 2)
            << shot.text;
        EXPECT_LE(spotY + 16, shot.bar.top) << shot.text;
    }
}

}  // namespace
