// The built program on the ward's first day, end to end under the virtual
// display: the level's spawns send groups of patients in, they queue and sit
// down at the two tables, and those sent away walk out of the ward.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

// Where the screen shows a seated patient's feet: the chair's character
// position, less the 189.5 units of level left of the screen.
const std::map<std::string, std::pair<int, int>> kChairs = {
    {"table1_chair1", {1490, 1040}}, {"table1_chair2", {1866, 1040}}, {"table2_chair1", {172, 1092}},
    {"table2_chair2", {172, 1248}},  {"table2_chair3", {588, 1092}},  {"table2_chair4", {588, 1248}},
};

// The gown of each kind of patient, seen 80 units above its feet when seated.
const std::map<std::string, uint32_t> kGowns = {{"adult", 0x7a5cc4}, {"child", 0xe8594a}};

class MazPatients : public KX::Test::GameCopyTest {
protected:
    MazPatients() : GameCopyTest("maz_patients") {}
};

// The record's lines that start with the word, without it.
std::vector<std::string> Lines(const std::string& record, const std::string& word) {
    std::vector<std::string> found;
    std::istringstream in(record);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(word + " ", 0) == 0) found.push_back(line.substr(word.size() + 1));
    return found;
}

TEST_F(MazPatients, FiveGroupsSitDownAtTheTwoTablesAndThoseSentAwayWalkOut) {
    // Once the ward runs, the hook hears of every group that sits down (it
    // moves on from its walk to the table) and writes down its chairs and
    // its kinds of patient. The first four get up again 1.5 s later and
    // leave, so that the tables free up; once the fifth has sat for a
    // second and every patient sent away has walked out of the ward, it
    // writes down who sits where and quits.
    const fs::path record = folder.Path() / "seated.txt";
    KX::Test::WriteWardHook(game.content, R"(
        if frames == 30 then
            -- Each group that sat down, in turn: { group, time to send it away }.
            lines, groups, known, sentAway = {}, {}, {}, {}
            local seatedStates = { Thinking = true, Ordering = true, OrderingMenu = true }
            level.onCustomerGroupStateEntered = function(self, group, state)
                if not seatedStates[state] or known[group] then return end
                known[group] = true
                local chairs, kinds = {}, {}
                for i, member in ipairs(group.customers) do
                    chairs[i] = member.chair and member.chair.name or '-'
                    kinds[i] = tostring(member.traits)
                end
                lines[#lines + 1] = table.concat({ 'seated', #group.customers, table.concat(chairs, ','),
                                                   table.concat(kinds, ',') }, ' ')
                groups[#groups + 1] = { group = group, leaveAt = #groups < 4 and level.elapsedTime + 1500 or nil }
                if #groups == 5 then lastAt = level.elapsedTime end
            end
        end
        if not lines or written then return end
        for _, entry in ipairs(groups) do
            if entry.leaveAt and level.elapsedTime >= entry.leaveAt then
                entry.leaveAt, entry.sent = nil, true
                for _, member in ipairs(entry.group.customers) do sentAway[member] = true end
                entry.group:leave(true)
            end
        end
        if lastAt and level.elapsedTime > lastAt + 1000 then
            local live = {}
            for _, character in ipairs(level:getCharacters()) do live[character] = true end
            for member in pairs(sentAway) do
                if live[member] and level.elapsedTime < lastAt + 30000 then return end
                if live[member] then lines[#lines + 1] = 'still in ' .. tostring(member.traits) end
            end
            for _, entry in ipairs(groups) do
                for _, member in ipairs(entry.sent and {} or entry.group.customers) do
                    lines[#lines + 1] = 'final ' .. (member.chair and member.chair.name or '-') .. ' ' ..
                                        tostring(member.traits)
                end
            end
            )" + KX::Test::WriteLinesAndQuit(record) +
                                              R"(
        end)");
    const fs::path shot = folder.Path() / "seated.png";
    // The hook ends the run; the time is a safety net for a busy machine.
    const KX::Test::RunResult run = game.TimedRun(shot, "240", 300, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);

    // Five groups sat down, each member on the chair of its index at one
    // of the two tables; the 2-chair table never takes a group of three.
    // More than five is right, not a fault of the count: the ward's spawns
    // keep sending groups, and the record is written only once every
    // patient sent away has walked out, up to 30 s after the fifth sat. A
    // table the fourth group freed may take a sixth in that time. Each group
    // past the fifth is held to the same chairs.
    const std::vector<std::string> seated = Lines(text, "seated");
    ASSERT_GE(seated.size(), 5u) << text << run.output;
    for (const std::string& line : seated) {
        std::istringstream in(line);
        int size = 0;
        std::string chairs, kinds;
        in >> size >> chairs >> kinds;
        ASSERT_GE(size, 1) << line;
        ASSERT_LE(size, 3) << line;
        const std::string table = chairs.substr(0, chairs.find('_'));
        EXPECT_TRUE(table == "table1" || table == "table2") << line;
        if (size == 3) {
            EXPECT_EQ(table, "table2") << line;
        }
        std::string expected;
        for (int i = 1; i <= size; ++i) expected += (i > 1 ? "," : "") + table + "_chair" + std::to_string(i);
        EXPECT_EQ(chairs, expected) << line;
        // The first of a group is an adult.
        EXPECT_EQ(kinds.substr(0, 5), "adult") << line;
    }
    // Every patient sent away walked out and is gone.
    EXPECT_TRUE(Lines(text, "still").empty()) << text;

    // The last frame shows the patients still seated, each in its gown on
    // its chair; the fourth chair of table2, which nobody takes, shows no
    // gown.
    const std::vector<std::string> final = Lines(text, "final");
    ASSERT_FALSE(final.empty()) << text;
    KX::Test::RgbPicture picture;
    ASSERT_TRUE(picture.Read(shot)) << run.output;
    const double scale = picture.width / KX::Test::kUnitWidth;
    const auto colourAt = [&](int x, int y) {
        const uint8_t* p = picture.Pixel(int(x * scale), int(y * scale));
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    };
    const auto near = [](uint32_t colour, uint32_t expected) {
        for (int shift : {16, 8, 0})
            if (std::abs(int((colour >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 16) return false;
        return true;
    };
    for (const std::string& line : final) {
        std::istringstream in(line);
        std::string chair, kind;
        in >> chair >> kind;
        ASSERT_EQ(kChairs.count(chair), 1u) << line;
        ASSERT_EQ(kGowns.count(kind), 1u) << line;
        const auto [x, y] = kChairs.at(chair);
        EXPECT_TRUE(near(colourAt(x, y - 80), kGowns.at(kind))) << line << " " << std::hex << colourAt(x, y - 80);
    }
    const auto [freeX, freeY] = kChairs.at("table2_chair4");
    for (const auto& [kind, gown] : kGowns) EXPECT_FALSE(near(colourAt(freeX, freeY - 80), gown)) << kind;
}

}  // namespace
