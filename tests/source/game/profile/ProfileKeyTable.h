#pragma once
// Tables of the keys a profile keeps in the profiles file, checked the way
// the game meets them: a profiles file holding one copy of the profile is
// read by the game's start-up, written back by the player manager and read
// again from the disk; then a second copy of the same profile arrives as an
// outside copy of the file and is merged, and the file is written and read
// once more. Each table row names a key by its path in the profile's record
// ("sh.1.4.hcc": numbers are list indices), its value in the two copies and
// what either copy holds after taking in the other. The two copies take
// turns being the one the game started with, so a merge that takes the wrong
// side shows in one of the turns.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/io/PlayerManager.h"
#include "engine/io/SaveDataFile.h"
#include "engine/script/LuaState.h"
#include "tests/source/game/app/GameTestSupport.h"

namespace ProfileKeyTable {

// How a key merges: the copy keeps its own value, takes the other copy's, or
// ends as the row spells out for each copy.
enum class Merged { Own, Theirs, Given };

struct SavedKey {
    const char* path;
    // The values, written as Lua constructors; they are compared after both
    // are shown the same way (keyed tables in key order).
    const char* a;
    const char* b;
    Merged merged;
    // For Merged::Given: what copy a holds after taking in b, and b after a.
    const char* aTakesB = nullptr;
    const char* bTakesA = nullptr;
    // A list kept as a set: compared without its order.
    bool unordered = false;
};

// The record's values as a tree of Lua table constructors.
struct Node {
    std::string value;
    std::map<std::string, Node> children;
};

inline std::vector<std::string> Segments(const std::string& path) {
    std::vector<std::string> segments;
    size_t start = 0;
    for (size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
        segments.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
    segments.push_back(path.substr(start));
    return segments;
}

inline bool IsIndex(const std::string& segment) {
    if (segment.empty()) return false;
    for (char c : segment)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

inline std::string KeyText(const std::string& segment) {
    return IsIndex(segment) ? "[" + segment + "]" : "[\"" + segment + "\"]";
}

inline std::string Constructor(const Node& node) {
    if (node.children.empty()) return node.value;
    std::string text = "{";
    for (const auto& [segment, child] : node.children) text += KeyText(segment) + "=" + Constructor(child) + ",";
    return text + "}";
}

// One profile record named `name`, each row's value of copy a (or b).
inline std::string Record(const char* name, const SavedKey* rows, size_t count, bool copyA) {
    Node record;
    record.children["class"].value = "\"MazPlayer\"";
    record.children["_name"].value = std::string("\"") + name + "\"";
    for (size_t i = 0; i < count; ++i) {
        Node* node = &record;
        for (const std::string& segment : Segments(rows[i].path)) node = &node->children[segment];
        node->value = copyA ? rows[i].a : rows[i].b;
    }
    return Constructor(record);
}

inline std::string ProfilesText(const std::string& record) {
    return "playerManager = { players = { " + record + " } }\n";
}

// Shows a Lua value in the form the rows are written in.
constexpr const char* kShowValue = R"(
local function show(v, unordered)
    if type(v) == "string" then return string.format("%q", v) end
    if type(v) ~= "table" then return tostring(v) end
    local count = 0
    for _ in pairs(v) do count = count + 1 end
    local parts = {}
    if count == #v then
        for i = 1, #v do parts[i] = show(v[i]) end
        if unordered then table.sort(parts) end
        return "{" .. table.concat(parts, ",") .. "}"
    end
    local keys = {}
    for k in pairs(v) do keys[#keys + 1] = k end
    table.sort(keys, function(x, y) return show(x) < show(y) end)
    for i, k in ipairs(keys) do parts[i] = "[" .. show(k) .. "]=" .. show(v[k]) end
    return "{" .. table.concat(parts, ",") .. "}"
end
return show
)";

inline std::string Show(KX::LuaState* lua, const KX::LuaVar& value, bool unordered) {
    const KX::LuaVar show = lua->DoString(KX::utf8string(kShowValue));
    return show.Call(value, KX::LuaVar::FromBool(lua, unordered)).AsString().Bytes();
}

// The value at the row's path in the record, shown.
inline std::string ShownAt(KX::LuaState* lua, const KX::LuaVar& record, const SavedKey& row) {
    KX::LuaVar value = record;
    for (const std::string& segment : Segments(row.path)) {
        if (!value.IsTable()) return "nil";
        value = IsIndex(segment) ? value.Get(std::stoi(segment)) : value.Get(segment.c_str());
    }
    return Show(lua, value, row.unordered);
}

// A value of the table, written as Lua, shown.
inline std::string ShownText(KX::LuaState* lua, const char* text, bool unordered) {
    return Show(lua, lua->DoString(KX::utf8string(std::string("return ") + text)), unordered);
}

// The record of the profile named `name` in the profiles file on the disk.
inline KX::LuaVar SavedRecord(KX::LuaState* lua, const std::string& profilesPath, const char* name) {
    KX::LuaVar root;
    if (KX::SaveDataFile::Read(lua, KX::utf8string(profilesPath), KX::utf8string("playerManager"), root) !=
        KX::SaveDataFile::Status::Loaded)
        return KX::LuaVar();
    const KX::LuaVar players = root.Get("players");
    for (int i = 1; players.IsTable() && i <= players.GetLength(); ++i)
        if (players.Get(i).Get("_name").EqualsString(name)) return players.Get(i);
    return KX::LuaVar();
}

// What the file holds for the row: the copy's own value as loaded, else by
// the row's merge rule.
inline const char* Expected(const SavedKey& row, bool startedWithA, bool merged) {
    const char* own = startedWithA ? row.a : row.b;
    const char* theirs = startedWithA ? row.b : row.a;
    if (!merged || row.merged == Merged::Own) return own;
    if (row.merged == Merged::Theirs) return theirs;
    return startedWithA ? row.aTakesB : row.bTakesA;
}

// Every row, in both turns: the copy the game started with comes back from
// the file as it was written, and after the merge the file holds the merged
// values. `episodes` is the episode list the game reads.
template <size_t N>
void ExpectKeptAndMerged(const SavedKey (&rows)[N], const std::string& episodes = GameTest::kEpisodesScript) {
    for (const bool startedWithA : {true, false}) {
        SCOPED_TRACE(startedWithA ? "the game started with copy a" : "the game started with copy b");
        GameTest::GameContentFolder content;
        content.Write("script/Episodes.lua", episodes);
        std::filesystem::create_directories(content.SaveFolder());
        GameTest::WriteWholeFile(content.ProfilesPath(), ProfilesText(Record("Ada", rows, N, startedWithA)));
        GameTest::StartedGame game;
        ASSERT_TRUE(game.started);
        KX::PlayerManager& players = *game.app->GetPlayerManager();
        ASSERT_NE(players.FindPlayerByName(KX::utf8string("Ada")), nullptr);
        KX::LuaState* lua = game.app->GetLuaState().get();

        for (const bool merged : {false, true}) {
            SCOPED_TRACE(merged ? "after the merge" : "as loaded");
            if (merged)
                players.LoadPlayersFromBuffer(KX::utf8string(ProfilesText(Record("Ada", rows, N, !startedWithA))));
            ASSERT_TRUE(players.SavePlayers(true));
            const KX::LuaVar record = SavedRecord(lua, content.ProfilesPath(), "Ada");
            ASSERT_TRUE(record.IsTable());
            for (const SavedKey& row : rows)
                EXPECT_EQ(ShownAt(lua, record, row), ShownText(lua, Expected(row, startedWithA, merged), row.unordered))
                    << row.path;
        }
    }
}

}  // namespace ProfileKeyTable
