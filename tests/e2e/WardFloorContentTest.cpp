// The ward's floor in every shift the demo plays there: the furniture blocks
// the cells of the walk grid it stands on, so that nobody walks through it,
// and every spot someone walks to (a place to work from, a queue's place, a
// chair's approach, a helper's spot) lies on a free cell that the heroine's
// spot reaches over free cells, outside every piece of furniture's picture.
// A spot in a blocked cell would make the walk there go straight through
// whatever stands in the way. A walker stands on its feet and is drawn in
// front of what stands behind them: feet on a picture's foot line, or less
// than a foot's depth in front of it, put the walker's body across the
// furniture, so neither a spot nor the middle of a free cell (where walks
// run) lies there. In the first day's ward no two people stand on one spot:
// the places of different people lie a person's width apart.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

// A PNG file's width and height, from its header.
bool PngSize(const fs::path& path, uint32_t& width, uint32_t& height) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    const auto word = [&](int at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) |
               header[at + 3];
    };
    width = word(16);
    height = word(20);
    return true;
}

// The check, over the level description `levelDesc` and `pictureSizes` (a
// picture's id: its drawn width and height in level units). Writes one line
// to `problems` for each fault, and to `sharedSpots` for each pair of places
// where two people would stand on one spot.
constexpr const char* kFloorCheck = R"lua(
problems, sharedSpots = {}, {}
local function problem(text) problems[#problems + 1] = text end
local grid = levelDesc.grid
local cellWidth, cellHeight = grid.cellWidth, grid.cellHeight
local offsetX, offsetY = grid.offset and grid.offset.x or 0, grid.offset and grid.offset.y or 0
local flags = {}
for row, text in ipairs(grid.flags) do
    flags[row - 1] = {}
    local column = 0
    for cell in string.gmatch(text, "[^,]+") do
        flags[row - 1][column] = tonumber(cell, 16)
        column = column + 1
    end
end
local function cellOf(x, y) return math.floor(x / cellWidth + offsetX), math.floor(y / cellHeight + offsetY) end
local function blocked(column, row)
    local cells = flags[row]
    local cell = cells and cells[column]
    return cell == nil or cell % 2 == 1
end

local function point(value)
    if type(value) ~= "table" then return nil end
    local x, y = value.x or value[1], value.y or value[2]
    if type(x) == "number" and type(y) == "number" then return x, y end
    return nil
end

-- The objects, a nested one ({ name, object = {...} }) as the level makes it.
local objects = {}
for _, entry in ipairs(levelDesc.objects) do
    local object = entry.object or entry
    objects[#objects + 1] = { name = entry.name or object.name, d = object }
end

-- The furniture and the rectangle of its picture.
local furnitureClasses = { Table = true, Bed = true, SpecialStationTable = true, SpecialStationWait = true,
                           FishingBoat = true, Counter = true, IngredientButton = true, MoodModifier = true }
local furnitureNames = { bed = true, desk = true, plant = true, tea_trolley = true }
local furniture = {}
for _, object in ipairs(objects) do
    local d = object.d
    local picture = type(d.image) == "string" and d.image:match("^[^:]+") or d.baseAnimation
    local size = picture and pictureSizes[picture]
    -- A chair is sat on: its sitter walks up to it, its table blocks.
    local isFurniture = furnitureClasses[d.class] or furnitureNames[object.name]
    if isFurniture and size and d.visible ~= false and type(d.x) == "number" then
        furniture[#furniture + 1] = { name = object.name, left = d.x, top = d.y or 0, right = d.x + size[1],
                                      bottom = (d.y or 0) + size[2] }
    end
end

-- Furniture blocks the cells along the foot of its picture: those that
-- lie under it for more than a sliver.
for _, piece in ipairs(furniture) do
    local width, height = piece.right - piece.left, piece.bottom - piece.top
    local inset = math.min(width / 4, cellWidth / 4)
    local y, xs = piece.bottom - math.min(height / 4, cellHeight / 2), {}
    for x = piece.left + inset, piece.right - inset, cellWidth / 2 do xs[#xs + 1] = x end
    xs[#xs + 1] = piece.right - inset
    for _, x in ipairs(xs) do
        local column, row = cellOf(x, y)
        if not blocked(column, row) then
            problem(string.format("%s leaves cell %d,%d free under its foot at %d,%d", piece.name, column, row, x, y))
            break
        end
    end
end

-- The spots walked to: hers (where she works), passed through (a way in
-- or out) or stood on by someone else.
local spots = {}
local function spot(what, value, kind)
    local x, y = point(value)
    if x then spots[#spots + 1] = { what = what, x = x, y = y, hers = kind == "hers", passing = kind == "passing" } end
end
for _, object in ipairs(objects) do
    local d, name = object.d, object.name or "?"
    -- A chair's is where its patient walks up to it.
    spot(name .. " worked at", d.workPos, d.class ~= "Chair" and "hers" or nil)
    spot(name .. " cleaned at", d.cleanPosition)
    spot(name .. " cheered at", d.entertainPosition)
    spot(name .. " waited at", d.waitPosition)
    for key, list in pairs({ workPositions = d.workPositions, waitPositions = d.waitPositions,
                             actionPositions = d.actionPositions, deliverPositions = d.deliverPositions }) do
        for i, value in ipairs(type(list) == "table" and list or {}) do
            spot(name .. " " .. key .. " " .. i, value, key == "workPositions" and "hers" or nil)
        end
    end
    local queue = d.queueDesc and d.queueDesc.positions
    for line, places in ipairs(type(queue) == "table" and queue or {}) do
        for i, value in ipairs(places) do spot(string.format("%s queue %d,%d", name, line, i), value) end
    end
    -- A patient walks to a chair's approach, its own corner without one.
    if d.class == "Chair" and not d.workPos then spot(name .. " approached at", d) end
end
spot("her spot", levelDesc.heroPosition, "hers")
for _, area in ipairs(levelDesc.areas or {}) do
    for i, value in ipairs(area.entranceList or {}) do spot(area.name .. " entrance " .. i, value, "passing") end
    for i, value in ipairs(area.exitList or {}) do spot(area.name .. " exit " .. i, value, "passing") end
end

-- How far in front of a picture's foot line a walker's feet must stand:
-- about a foot's depth.
local clearance = 30
local function acrossFurniture(x, y)
    for _, piece in ipairs(furniture) do
        if x > piece.left and x < piece.right and y > piece.top and y < piece.bottom + clearance then return piece end
    end
    return nil
end

-- Walks run through the middles of free cells.
for row = 0, grid.gridHeight - 1 do
    for column = 0, grid.gridWidth - 1 do
        local x, y = (column - offsetX + 0.5) * cellWidth, (row - offsetY + 0.5) * cellHeight
        local piece = not blocked(column, row) and acrossFurniture(x, y)
        if piece then
            problem(string.format("a walk through the free cell %d,%d (%d,%d) crosses %s", column, row, x, y, piece.name))
        end
    end
end

-- Reached from her spot over free cells.
local reached = {}
local fromX, fromY = cellOf(point(levelDesc.heroPosition))
local open = { { fromX, fromY } }
reached[fromY * 1000 + fromX] = true
while #open > 0 do
    local cell = table.remove(open)
    for _, step in ipairs({ { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } }) do
        local column, row = cell[1] + step[1], cell[2] + step[2]
        if not blocked(column, row) and not reached[row * 1000 + column] then
            reached[row * 1000 + column] = true
            open[#open + 1] = { column, row }
        end
    end
end

-- She works at a station from in front of it, her picture (its feet to
-- the top of her head) clear of the station's.
local heroHeight = 180
for _, object in ipairs(objects) do
    local x, y = point(object.d.workPos)
    for _, piece in ipairs(furniture) do
        if x and piece.name == object.name and object.d.class == "IngredientButton" and y - heroHeight < piece.bottom then
            problem(string.format("%s worked at %d,%d: her picture overlaps it", object.name, x, y))
        end
    end
end

-- The hearts over groups side by side (payers at the counter's rows,
-- patients on the waiting room's chairs) stay rows of their own: nine
-- hearts 20 units apart at three quarters of their size.
local heart = pictureSizes["mood_heart_little"]
local heartRow = 8 * 20 + heart[1] * 0.75
local waitSpots, sideBySide = {}, {}
for _, object in ipairs(objects) do
    if object.d.class == "WaitSpot" then waitSpots[object.name] = true end
end
for _, object in ipairs(objects) do
    local d = object.d
    local rows = d.class == "Counter" and d.queueDesc and d.queueDesc.positions
    for i, places in ipairs(rows or {}) do
        local x, y = point(places[1])
        sideBySide[#sideBySide + 1] = { what = object.name .. " row " .. i, x = x, y = y }
    end
    local room = d.class == "Chair" and object.name:match("^(.*)_chair%d+$")
    if room and waitSpots[room] then
        local x, y = point(d.characterPos)
        sideBySide[#sideBySide + 1] = { what = object.name, x = x, y = y }
    end
end
for i, a in ipairs(sideBySide) do
    for j = i + 1, #sideBySide do
        local b = sideBySide[j]
        if math.abs(a.y - b.y) < 60 and math.abs(a.x - b.x) < heartRow then
            problem(string.format("the hearts over %s and %s run together: %d apart", a.what, b.what, math.abs(a.x - b.x)))
        end
    end
end

for _, s in ipairs(spots) do
    local column, row = cellOf(s.x, s.y)
    if blocked(column, row) then
        problem(string.format("%s: %d,%d is in the blocked cell %d,%d", s.what, s.x, s.y, column, row))
    elseif not reached[row * 1000 + column] then
        problem(string.format("%s: %d,%d cannot be reached from her spot", s.what, s.x, s.y))
    end
    local piece = acrossFurniture(s.x, s.y)
    if piece then problem(string.format("%s: %d,%d stands across %s", s.what, s.x, s.y, piece.name)) end
end

-- Her own places may lie close together: she is one person. Every other
-- pair lies a person's width apart, or less than a row's depth apart the
-- other way.
local personWidth, personDepth = 72, 40
for i, a in ipairs(spots) do
    for j = i + 1, #spots do
        local b = spots[j]
        if not (a.hers and b.hers) and not a.passing and not b.passing and math.abs(a.x - b.x) < personWidth and math.abs(a.y - b.y) < personDepth then
            sharedSpots[#sharedSpots + 1] =
                string.format("%s and %s are one spot: %d,%d and %d,%d", a.what, b.what, a.x, a.y, b.x, b.y)
        end
    end
end
)lua";

// Runs the check over the level `levelName` and answers the lines it wrote
// to the list `found` (a global of the check), one fault a line.
std::string CheckFloor(const char* levelName, const char* found) {
    std::string lines;
    [&] {
        const char* binary = std::getenv("KX_BINARY_DIR");
        const fs::path loose = fs::path(binary ? binary : ".") / "loose-content";
        ASSERT_TRUE(fs::is_directory(loose));
        KX::Test::ScriptTestState lua;
        const std::string content = KX::Test::ScriptTestState::SourcePath("content");
        // The levels made from another run it by its path under the content.
        lua.Run(
            "local loadFile = dofile\n"
            "function dofile(path)\n"
            "    if path:sub(1, 7) == 'script/' then path = '" +
            content +
            "/' .. path end\n"
            "    return loadFile(path)\n"
            "end\n"
            "texts = texts or {}\n");
        for (const char* script : {"Resources", "Text", "Customers", "Floaters", "WardDays"})
            lua.Run(std::string("dofile('script/") + script + ".lua')");
        lua.Run(std::string("dofile('script/levels/") + levelName + ".lua')");
        ASSERT_TRUE(lua.State()->GetGlobals().Get("levelDesc").IsTable()) << lua.DebugText();

        // Each picture the resource list names, at the size it is drawn: one
        // made for another screen width says so, the rest are drawn pixel for
        // unit, and a picture of several frames shows one.
        const KX::LuaVar list = lua.State()->GetGlobals().Get("resourceList");
        ASSERT_TRUE(list.IsTable());
        const double builtFor = list.Get("builtForWidth").ToNumber();
        std::string sizes = "pictureSizes = {}\n";
        for (int i = 1; i <= list.GetLength(); ++i) {
            const KX::LuaVar entry = list.Get(i);
            if (entry.Get("class").ToString().Bytes() != "Image" || !entry.Get("file").IsString()) continue;
            uint32_t width = 0, height = 0;
            if (!PngSize(loose / entry.Get("file").ToString().Bytes(), width, height)) continue;
            const double scale =
                entry.Get("createdWidth").IsNumber() ? builtFor / entry.Get("createdWidth").ToNumber() : 1.0;
            const int frames = entry.Get("frames").IsNumber() ? int(entry.Get("frames").ToNumber()) : 1;
            const int columns = entry.Get("cols").IsNumber() ? int(entry.Get("cols").ToNumber()) : frames;
            const int rows = (frames + columns - 1) / columns;
            sizes += "pictureSizes['" + entry.Get("id").ToString().Bytes() + "'] = { " +
                     std::to_string(width / columns * scale) + ", " + std::to_string(height / rows * scale) + " }\n";
        }
        lua.Run(sizes);
        lua.Run(kFloorCheck);
        const KX::LuaVar problems = lua.State()->GetGlobals().Get(found);
        ASSERT_TRUE(problems.IsTable()) << lua.DebugText();
        for (int i = 1; i <= problems.GetLength(); ++i) lines += problems.Get(i).ToString().Bytes() + "\n";
    }();
    return lines;
}

// Every shift of the episode list, or those made from the first day's ward
// (the first day and each level that runs it first).
std::vector<std::string> WardShifts(bool madeFromTheFirstDay) {
    std::vector<std::string> names;
    for (const KX::Test::EpisodeShift& shift : KX::Test::EpisodeShifts()) {
        const std::string level =
            KX::Test::ReadFile(KX::Test::ScriptTestState::SourcePath("content/script/levels/" + shift.level + ".lua"));
        if (!madeFromTheFirstDay || shift.level == "ward_day1" ||
            level.find("dofile(\"script/levels/ward_day1.lua\")") != std::string::npos)
            names.push_back(shift.level);
    }
    // Listed, not dropped: an episode list that cannot be read fails a check.
    if (names.empty()) names.push_back("episode list unread");
    return names;
}

class WardFloorContent : public ::testing::TestWithParam<std::string> {};

TEST_P(WardFloorContent, FurnitureBlocksTheWalkAndEverySpotWalkedToIsFreeAndReached) {
    EXPECT_EQ(CheckFloor(GetParam().c_str(), "problems"), "") << GetParam();
}

// The first day's ward and the shifts made from it.
class FirstDayWardSpots : public ::testing::TestWithParam<std::string> {};

TEST_P(FirstDayWardSpots, NoTwoPeopleStandOnOneSpot) {
    EXPECT_EQ(CheckFloor(GetParam().c_str(), "sharedSpots"), "") << GetParam();
}

INSTANTIATE_TEST_SUITE_P(EveryWardShift, WardFloorContent, ::testing::ValuesIn(WardShifts(false)));

INSTANTIATE_TEST_SUITE_P(EveryFirstDayShift, FirstDayWardSpots, ::testing::ValuesIn(WardShifts(true)));

}  // namespace
