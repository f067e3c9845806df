/*
 * Tests reading data that is stored as Lua source. A chunk runs apart from the main interpreter,
 * and the global it was asked for is copied over as plain data; a refused chunk gives nil. The
 * tests go from a round trip with Serialize, as text and through a file, to what the copy keeps,
 * then to the limits on time, memory, size and depth, and last to the logged reasons and scrambled
 * input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/script/Lua.h"
#include "tests/support/ScriptTestState.h"
#include "tests/support/TempFolder.h"

using KX::LuaVar;
using KX::utf8string;
using KX::Test::ScriptTestState;

namespace {

class LuaDataChunkTest : public ::testing::Test {
protected:
    LuaDataChunkTest() : folder(temp.Path()) {
        // deepEqual compares by content: each value of a against b, then a look for keys that only
        // b has. Two NaN values count as equal, which the plain comparison would deny. Visited
        // tables are not remembered, so a table that contains itself must not be passed.
        lua.Run(
            "function deepEqual(a, b, seen)\n"
            "  if type(a) ~= 'table' or type(b) ~= 'table' then\n"
            "    if a ~= a and b ~= b then return true end\n"
            "    return a == b end\n"
            "  for k, v in pairs(a) do if not deepEqual(v, b[k]) then return false end end\n"
            "  for k in pairs(b) do if a[k] == nil then return false end end\n"
            "  return true end");
    }

    // Uses the chunk name and the global that most tests share; tests with other limits or with
    // scrambled text call LoadDataChunk themselves.
    LuaVar Load(const std::string& text, const char* global = "playerManager") {
        return KX::LoadDataChunk(lua.State(), text, "players.dtt", global);
    }
    bool DeepEqual(const LuaVar& a, const LuaVar& b) {
        return lua.State()->GetGlobals().Get("deepEqual").Call(a, b).ToBoolean();
    }

    ScriptTestState lua;
    // Must stay above folder, because members are initialized in the order of declaration and
    // folder takes its value from here.
    KX::Test::TempFolder temp{"kx_data_chunk"};
    std::filesystem::path folder;
};

// Names and texts that a naive writer would break.
const char* const kAwkwardData =
    "return { name = 'a \"quoted\" name', quote = \"it's\", lines = 'line 1\\nline 2\\r\\n',\n"
    "  brackets = 'ends ]] here [[ and ]=]', backslash = 'C:\\\\dir\\\\', zero = 'a\\0b', control = '\\1\\127\\t',\n"
    "  utf8 = 'caf\\195\\169', ['key with spaces'] = 1, ['end'] = true, [3] = 'three', [-1.5] = 'neg',\n"
    "  third = 1/3, big = 2^60, tiny = 1e-300, negative = -0.5, infinite = 1/0, flag = false,\n"
    "  nested = { { 1, 2, { deep = 'yes' } }, empty = {} } }";

TEST_F(LuaDataChunkTest, ReadsBackWhatSerializeTableWrote) {
    LuaVar original = lua.Run(kAwkwardData);
    ASSERT_TRUE(original.IsTable());
    // The result is Lua source that assigns the table to playerManager, which is why Load can find
    // it under that global.
    LuaVar text = original.Serialize("playerManager", "", false, 3);
    ASSERT_TRUE(text.IsString());
    LuaVar loaded = Load(text.ToString().Bytes());
    ASSERT_TRUE(loaded.IsTable()) << text.ToString();
    EXPECT_TRUE(DeepEqual(original, loaded)) << text.ToString();
    // Comparing two table values asks whether they are the same table, so a copy with equal
    // content is not equal here.
    EXPECT_FALSE(loaded == original);

    // Through the file, under a dotted name, as the settings are written.
    const std::string path = (folder / "registry.lua").string();
    // With a path given, the text is written to the file and still returned. The name passed here
    // has to be the one given to LoadDataFile below.
    EXPECT_TRUE(original.Serialize("KX.registry", utf8string(path), false, 3).IsString());
    // No temporary file may stay behind next to the finished one.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    LuaVar fromFile = KX::LoadDataFile(lua.State(), utf8string(path), "KX.registry");
    ASSERT_TRUE(fromFile.IsTable());
    EXPECT_TRUE(DeepEqual(original, fromFile));
}

TEST_F(LuaDataChunkTest, CopiesOutPlainDataOnly) {
    LuaVar loaded = Load(
        "playerManager = { f = function() end, t = { 1 }, s = 'x', [{}] = 'table key' }\n"
        "playerManager.again = playerManager.t\n"
        "playerManager.self = playerManager\n"
        "other = 'ignored'");
    ASSERT_TRUE(loaded.IsTable());
    EXPECT_TRUE(loaded.Get("f").IsNil());
    EXPECT_EQ(loaded.Get("s").ToString(), "x");
    EXPECT_TRUE(loaded.Get("again") == loaded.Get("t")) << "shared tables stay shared";
    EXPECT_TRUE(loaded.Get("self") == loaded);
    // The four are t, s, again and self. The function and the entry whose key is a table are
    // dropped.
    EXPECT_EQ(loaded.CountEntries(), 4);
    // Globals that the chunk sets besides the requested one do not reach the main state.
    EXPECT_TRUE(lua.State()->GetGlobals().Get("other").IsNil());
    // The three bytes in front are the UTF-8 byte order mark, which is skipped. The value asked
    // for may also be a plain number instead of a table.
    EXPECT_EQ(Load("\xEF\xBB\xBFplayerManager = 5").ToNumber(), 5);
}

TEST_F(LuaDataChunkTest, RefusesCodeLoopsBinaryAndHugeChunksWithoutRunningThem) {
    const std::string marker = (folder / "x").string();
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    // The chunks name the file x without a folder. From here a chunk that got through would create
    // it exactly where marker looks.
    std::filesystem::current_path(folder);
    lua.Run("ranInMainState = false");

    // The chunk cannot reach the libraries: os is nil there.
    EXPECT_TRUE(Load("os.execute('touch x') playerManager = {}").IsNil());
    EXPECT_TRUE(Load("playerManager = { io.open('x', 'w') }").IsNil());
    EXPECT_TRUE(Load("playerManager = { require('os') }").IsNil());
    EXPECT_FALSE(std::filesystem::exists(marker));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Load("while true do end").IsNil());
    // A tail call uses no stack in Lua, so this never overflows and runs on like the loop above;
    // it needs the same limit on running time.
    EXPECT_TRUE(Load("local function f() return f() end f()").IsNil());
    // Forty doublings would turn one byte into 2^40. So few steps do not reach a time limit, so
    // memory has to be bounded as well.
    EXPECT_TRUE(Load("local s = 'x' for i = 1, 40 do s = s .. s end playerManager = s").IsNil());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

    // string.dump gives the function in Lua's binary form. It must be refused as it is and also
    // behind a byte order mark, which must not hide the binary signature from the check.
    LuaVar binary = lua.Run("return string.dump(function() ranInMainState = true playerManager = {} end)");
    ASSERT_TRUE(binary.IsString());
    EXPECT_TRUE(Load(binary.ToString().Bytes()).IsNil());
    EXPECT_TRUE(Load("\xEF\xBB\xBF" + binary.ToString().Bytes()).IsNil());

    std::string huge = "playerManager = {} --";
    // The padding is part of a Lua comment, so the text would parse and set the global; its size
    // of 100 MiB is what gets it refused.
    huge.append(100u << 20, 'x');
    EXPECT_TRUE(Load(huge).IsNil());
    huge.clear();
    huge.shrink_to_fit();
    const std::filesystem::path hugeFile = folder / "huge.dtt";
    {
        std::ofstream out(hugeFile);
        out << "playerManager = {}";
    }
    // Growing the file fills it with zero bytes, which gives the size without building the content
    // in memory.
    std::filesystem::resize_file(hugeFile, 100u << 20);
    EXPECT_TRUE(KX::LoadDataFile(lua.State(), utf8string(hugeFile.string()), "playerManager").IsNil());

    // Stays false only if the dumped function did not run in the main state under either form.
    EXPECT_FALSE(lua.State()->GetGlobals().Get("ranInMainState").ToBoolean());
    std::filesystem::current_path(previousFolder);
}

TEST_F(LuaDataChunkTest, RefusalsAreLoggedAndOddFilesGiveNil) {
    // SetLog is given the address of this local object, so the log is taken away again before the
    // object goes.
    KX::Log log(KX::LogFlag::Warning | KX::LogFlag::ToScreen, "test", "test");
    KX::SetLog(&log);
    lua.ClearDebugText();
    EXPECT_TRUE(Load("while true do end").IsNil());
    EXPECT_TRUE(Load("playerManager = ").IsNil());
    // This chunk runs to its end but sets a different global, the third kind of refusal after
    // running too long and failing to parse.
    EXPECT_TRUE(Load("somethingElse = {}").IsNil());
    KX::SetLog(nullptr);
    EXPECT_NE(lua.DebugText().find("runs too long"), std::string::npos) << lua.DebugText();
    EXPECT_NE(lua.DebugText().find("does not parse"), std::string::npos);
    EXPECT_NE(lua.DebugText().find("does not set 'playerManager'"), std::string::npos);

    EXPECT_TRUE(KX::LoadDataFile(lua.State(), utf8string((folder / "missing.dtt").string()), "x").IsNil());
    KX::DataChunkLimits shallow;
    // The outermost table counts as the first level: four nested braces are refused and three
    // still pass.
    shallow.maxDepth = 3;
    EXPECT_TRUE(KX::LoadDataChunk(lua.State(), "t = {{{{}}}}", "deep", "t", false, shallow).IsNil());
    EXPECT_TRUE(KX::LoadDataChunk(lua.State(), "t = {{{}}}", "deep", "t", false, shallow).IsTable());
}

TEST_F(LuaDataChunkTest, ScrambledChunksAreReadWhenAllowed) {
    // Reversing is its own inverse, so the same step makes the scrambled text and restores it.
    lua.State()->SetUnscrambler([](std::string& bytes) { std::reverse(bytes.begin(), bytes.end()); });
    std::string text = "playerManager = { a = 1 }";
    std::reverse(text.begin(), text.end());
    // The last argument decides whether the unscrambler may be used; without it the reversed text
    // is refused.
    EXPECT_TRUE(KX::LoadDataChunk(lua.State(), text, "players.dtt", "playerManager", false).IsNil());
    LuaVar loaded = KX::LoadDataChunk(lua.State(), text, "players.dtt", "playerManager", true);
    EXPECT_EQ(loaded.Get("a").ToNumber(), 1);
}

}  // namespace
