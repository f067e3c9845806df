/*
 * Checks a Lua state wrapper from the outside: running chunks and files, loading through a file
 * reader, reload order, unscrambling, printing, message boxes, serializing and closing. The
 * fixture points the state's reader at an in-memory map, so a test fills the map first and then
 * runs scripts by path. Results come back as LuaVar handles, and a script failure shows up as nil
 * together with text in the debug output or in a captured log. The log and the message box handler
 * are set outside the state, so the tests that change them put them back before their own locals
 * go away. The tests of the engine globals and of closing build a state of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include <lua5.1/lua.hpp>

#include "engine/core/Log.h"
#include "engine/platform/MessageBox.h"
#include "engine/script/Lua.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptTestState.h"
#include "tests/support/TempFolder.h"

using KX::LuaState;
using KX::LuaVar;
using KX::utf8string;
using KX::Test::ScriptTestState;

namespace {

// Scripts served from memory through the state's file reader.
class LuaStateTest : public ::testing::Test {
protected:
    // The reader captures the fixture and looks into the maps at load time, so a test may fill or
    // change them after construction. A path must be spelled in the map exactly as the loading
    // code passes it, slashes included.
    LuaStateTest() {
        lua.State()->SetFileReader([this](const utf8string& path, LuaState::ScriptFile& out) {
            auto found = files.find(path.Bytes());
            // Returning false is how a missing file is reported; the output is left untouched
            // then.
            if (found == files.end()) return false;
            out.bytes = found->second;
            out.possiblyScrambled = scrambled.count(path.Bytes()) != 0;
            return true;
        });
    }

    // Fetches the globals table anew for each read, so it sees counters that scripts have changed
    // since the last one.
    double Global(const char* name) { return lua.State()->GetGlobals().Get(name).ToNumber(); }

    // Members are destroyed in reverse order, so both containers are gone by the time the state
    // closes. Nothing may load a script during that close.
    ScriptTestState lua;
    std::map<std::string, std::string> files;
    std::set<std::string> scrambled;
};

// Reverses a buffer: stands in for the archive layer's scrambling (its own inverse).
void Reverse(std::string& bytes) { std::reverse(bytes.begin(), bytes.end()); }

TEST(LuaStateGlobals, EngineGlobalsAndTypeNames) {
    ScriptTestState lua(false);
    LuaVar globals = lua.State()->GetGlobals();
    // A light userdata is a true value in Lua and can be stored in a table field, so "null" and
    // nil are different things to a script.
    EXPECT_TRUE(globals.Get("null").IsLightUserdata());
    // The type is checked as well as the value, since a conversion to false alone would not tell a
    // flag that is set to false from one that is missing.
    EXPECT_TRUE(globals.Get("isDebug").IsBoolean());
    EXPECT_FALSE(globals.Get("isDebug").ToBoolean());
    EXPECT_TRUE(globals.Get("Windows").ToBoolean());
    for (const char* name : {"_ALERT", "print", "allowBreakHere", "breakHere", "loadfile", "dofile"})
        EXPECT_TRUE(globals.Get(name).IsFunction()) << name;
    LuaVar engine = lua.State()->GetEngineTable();
    for (const char* name : {"messageBox", "loadfile", "traceback", "errorFunction", "create_file_path"})
        EXPECT_TRUE(engine.Get(name).IsFunction()) << name;
    // Lua 5.1 type tags run from -1 (none) to 8 (thread), so 9 is just past the end and must still
    // give a name.
    EXPECT_EQ(LuaState::TypeName(9), "unknown");
    EXPECT_EQ(LuaState::TypeName(2), "light user data");
    EXPECT_EQ(LuaState::TypeName(-1), "no variable");
    // The raw lua_State leads back to its wrapper, and this one is also registered as the main
    // state while it lives.
    EXPECT_EQ(LuaState::FromLua(lua.L()), lua.State());
    EXPECT_EQ(LuaState::GetMain(), lua.State());
}

TEST_F(LuaStateTest, ChunkResultsAndErrorsLeaveTheStackAsItWas) {
    // Taken once and compared after a run with results, a syntax error and a failing file, so a
    // slot left by an earlier step would also show in the later checks.
    const int top = lua.Top();
    // The first of the three results is handed back. The other two must be popped, or the height
    // checks below would fail.
    EXPECT_EQ(lua.Run("return 1, 2, 3").ToNumber(), 1);
    EXPECT_TRUE(lua.Run("local x = 1").IsNil());
    lua.ClearDebugText();
    LuaVar failed = lua.Run("local t = nil\nreturn t.field");
    EXPECT_TRUE(failed.IsNil());
    EXPECT_EQ(lua.Top(), top);
    // Without a log the error's text and its traceback, rewritten to
    // "<folder>\chunk(line) :", go to the debug output.
    EXPECT_NE(lua.DebugText().find("Script error: [string \"Run From String\"]:2: attempt to index local 't'"),
              std::string::npos)
        << lua.DebugText();
    EXPECT_NE(lua.DebugText().find("Run From String(2) : in main chunk"), std::string::npos) << lua.DebugText();
    // This fails in the compiler, so no code of the chunk runs; the caller sees the same nil as
    // after a runtime error.
    EXPECT_TRUE(lua.Run("this is not lua").IsNil());
    EXPECT_EQ(lua.Top(), top);
    files["script/broken.lua"] = "local a = 1\nerror('x')\n";
    lua.ClearDebugText();
    EXPECT_TRUE(lua.State()->DoFile("script/broken.lua").IsNil());
    // The traceback uses backslashes where the path given to DoFile has forward slashes. Searching
    // from the first backslash on keeps the check independent of the folder put in front.
    EXPECT_NE(lua.DebugText().find("\\script\\broken.lua(2) :"), std::string::npos) << lua.DebugText();
    EXPECT_EQ(lua.Top(), top);
}

// What a content author reads in the log of a failing script: the error's
// text with the script and line Lua puts in front, once per failure, and the
// traceback from the failing function on; a hook the script leaves out is no
// failure and leaves the log alone. Every call still yields nil.
TEST_F(LuaStateTest, ScriptErrorsAreLoggedWithTheirTextFileAndLine) {
    files["script/level.lua"] =
        "level = { helper = {} }\n"
        "function level:raises() error('the ward is closed') end\n"
        "function level:callsNothing() self.helper.missing() end\n";
    files["script/broken.lua"] = "local a = 1\nlocal = 2\n";
    lua.State()->DoFile("script/level.lua");
    // With a log present the error text is looked for there instead of in the debug output.
    KX::TestSupport::LogCapture log;
    LuaVar level = lua.State()->GetGlobals().Get("level");

    const struct {
        const char* hook;
        const char* logged;  // empty: nothing at all
        const char* where;   // the traceback's line of the failing function
    } cases[] = {
        {"raises", "Script error: script/level.lua:2: the ward is closed", "\\script\\level.lua(2) :"},
        {"callsNothing", "Script error: script/level.lua:3: attempt to call field 'missing' (a nil value)",
         "\\script\\level.lua(3) :"},
        {"notDefined", "", ""},
    };
    for (const auto& c : cases) {
        log.Clear();
        // Two calls, so that the counts of 2 below show one report per failure: 1 would mean a
        // repeated error was swallowed, 4 that each was written twice.
        EXPECT_TRUE(level[c.hook].CallMethod0().IsNil()) << c.hook;
        EXPECT_TRUE(level[c.hook].CallMethod0().IsNil()) << c.hook;
        if (!*c.logged) {
            EXPECT_EQ(log.Text(), "") << c.hook;
            continue;
        }
        EXPECT_EQ(log.Count(c.logged), 2) << log.Text();
        EXPECT_EQ(log.Count("stack traceback:"), 2) << log.Text();
        EXPECT_EQ(log.Count(c.where), 2) << log.Text();
    }

    log.Clear();
    EXPECT_TRUE(lua.State()->DoFile("script/broken.lua").IsNil());
    EXPECT_EQ(log.Count("Script error: script/broken.lua:2:"), 1) << log.Text();
}

TEST_F(LuaStateTest, ByteOrderMarkIsSkipped) {
    files["bom.lua"] = "\xEF\xBB\xBFreturn 7";
    // Two of the mark's three bytes are not a mark, so they stay in the text and the script does
    // not compile.
    files["short.lua"] = "\xEF\xBB";
    // The return statement lies more than 600 bytes behind the mark, so a result of 8 shows that a
    // longer text is still read to its end.
    files["long.lua"] = "\xEF\xBB\xBF" + std::string(600, ' ') + "return 8";
    EXPECT_EQ(lua.State()->DoFile("bom.lua").ToNumber(), 7);
    EXPECT_TRUE(lua.State()->DoFile("short.lua").IsNil());
    EXPECT_EQ(lua.State()->DoFile("long.lua").ToNumber(), 8);
    EXPECT_TRUE(lua.State()->DoFile("missing.lua").IsNil());
    EXPECT_TRUE(lua.State()->IsValidScriptFile("bom.lua"));
    // The check answers false both for a file that does not compile and for one the reader cannot
    // find.
    EXPECT_FALSE(lua.State()->IsValidScriptFile("short.lua"));
    EXPECT_FALSE(lua.State()->IsValidScriptFile("missing.lua"));
}

TEST_F(LuaStateTest, ScriptsLoadFilesThroughTheReader) {
    // Both the mark and the "#" line have to go before compiling: Lua's grammar knows neither, and
    // the "#" is at the start of the text only once the mark is skipped.
    files["lib/helper.lua"] = "\xEF\xBB\xBF#!first line is skipped\nreturn 'helper'";
    files["pkg/mod.lua"] = "return { name = 'mod', args = select('#', ...) }";
    files["bad.lua"] = "return (";
    // require turns the dots of a module name into slashes and puts the result in place of "?", so
    // "pkg.mod" becomes "pkg/mod.lua", the key used in the map.
    lua.Run("package.path = '?.lua'");
    // Failures are returned as values here: loadfile gives nil and a message, and pcall gives
    // false and a message, of which select(2, ...) keeps the message.
    LuaVar result = lua.Run(
        "local f = loadfile('lib/helper.lua')\n"
        "local missing, message = loadfile('none.lua')\n"
        "local badF, badMessage = loadfile('bad.lua')\n"
        "return { loaded = f(), done = dofile('lib/helper.lua'), module = require('pkg.mod').name,\n"
        "         missing = missing == nil and message, bad = badMessage,\n"
        "         notFound = select(2, pcall(require, 'no.such')) }");
    ASSERT_TRUE(result.IsTable());
    EXPECT_EQ(result.Get("loaded").ToString(), "helper");
    EXPECT_EQ(result.Get("done").ToString(), "helper");
    EXPECT_EQ(result.Get("module").ToString(), "mod");
    EXPECT_EQ(result.Get("missing").ToString(), "cannot open none.lua");
    EXPECT_NE(result.Get("bad").ToString().Bytes().find("bad.lua:1:"), std::string::npos);
    EXPECT_NE(result.Get("notFound").ToString().Bytes().find("no file 'no/such.lua'"), std::string::npos);
}

TEST_F(LuaStateTest, ReloadListKeepsOneEntryPerPathInPriorityOrder) {
    files["A.lua"] = "runsA = (runsA or 0) + 1";
    // The call with true also runs A, as the count of runsA shows, so one run of B adds one to
    // both counters.
    files["B.lua"] = "runsB = (runsB or 0) + 1 KX.loadfile('A.lua', true)";
    files["script/Application.lua"] = "runsApp = (runsApp or 0) + 1";
    LuaState* state = lua.State();
    state->DoFile("A.lua", 1.0f);
    // The file runs again, but its entry keeps the priority of the first call: 1, not 5.
    state->DoFile("A.lua", 5.0f);
    state->DoFile("B.lua", 0.0f);
    state->DoFile("Application.lua", 2.0f);  // no such file; reloads run the script folder's
    ASSERT_EQ(state->GetReloadList().Count(), 3);
    EXPECT_EQ(state->GetReloadList()[0].name, "B.lua");
    EXPECT_EQ(state->GetReloadList()[1].name, "A.lua");
    EXPECT_EQ(state->GetReloadList()[1].priority, 1.0f);
    // A ran twice directly and once through B, which makes 3.
    EXPECT_EQ(Global("runsA"), 3);
    // Lower priorities go first. B (0) runs and pulls in A, taking runsA from 3 to 4; A's own
    // entry (1) is then passed over, and Application (2) runs last.
    state->ReloadFiles();
    EXPECT_EQ(Global("runsB"), 2);
    EXPECT_EQ(Global("runsA"), 4) << "A ran through B and was then skipped";
    EXPECT_EQ(Global("runsApp"), 1);
    state->DoString("-- never recorded");
    EXPECT_EQ(state->GetReloadList().Count(), 3);
}

TEST_F(LuaStateTest, ScrambledScriptsAreRetriedUnscrambled) {
    lua.State()->SetUnscrambler(&Reverse);
    std::string source = "return 'plain'";
    // Reversed, the text begins with a string literal, which cannot start a Lua statement. The
    // first compile is therefore certain to fail and the retry is what gives the result.
    std::string scrambledSource = source;
    Reverse(scrambledSource);
    files["s.lua"] = scrambledSource;
    scrambled.insert("s.lua");
    EXPECT_EQ(lua.State()->DoFile("s.lua").ToString(), "plain");
    EXPECT_TRUE(lua.State()->IsValidScriptFile("s.lua"));

    // DoString retries on a copy: the caller's text stays as it was.
    const utf8string text(scrambledSource);
    EXPECT_EQ(lua.State()->DoString(text).ToString(), "plain");
    EXPECT_EQ(text, utf8string(scrambledSource));

    // The validity check leaves the text plain for the caller that runs it next.
    utf8string buffer(scrambledSource);
    // The flag says that the text may be scrambled and allows the retry. Without it, as in the
    // last check below, the same bytes are simply invalid.
    EXPECT_TRUE(lua.State()->IsValidScriptBuffer(buffer, true));
    EXPECT_EQ(buffer, utf8string(source));
    utf8string untouched(scrambledSource);
    EXPECT_FALSE(lua.State()->IsValidScriptBuffer(untouched, false));
}

TEST_F(LuaStateTest, PrintWritesLinesToTheLog) {
    KX::Log log(KX::LogFlag::Info | KX::LogFlag::ToScreen, "test", "test");
    // The log is a local that the engine reaches through a pointer, so the pointer has to be
    // cleared before the test returns.
    KX::SetLog(&log);
    lua.ClearDebugText();
    lua.Run("print() print(nil, 1) print(setmetatable({}, { __tostring = function() return 5 end }))");
    KX::SetLog(nullptr);
    // print() gives an empty line, nil and 1 are joined by a tab, and a __tostring handler that
    // returns the number 5 prints as NULL.
    EXPECT_EQ(lua.DebugText(), "\nnil\t1\nNULL\n");
    lua.Run("print('no log')");
}

TEST_F(LuaStateTest, MessageBoxReadsTextOrTable) {
    std::vector<std::tuple<std::string, std::string, int>> shown;
    // Records each box and answers at once, so no window waits for a user. The former handler is
    // kept to be put back.
    auto previous =
        KX::SetMessageBoxHandler([&](const utf8string& text, const utf8string& caption, KX::MessageBoxKind kind) {
            shown.emplace_back(text.Bytes(), caption.Bytes(), kind);
            return kind == KX::MessageBoxKinds::YesNo ? KX::MessageBoxResults::No : KX::MessageBoxResults::Ok;
        });
    // The calls cover plain text, named fields with an unknown style that falls back to kind 0,
    // positional text and caption with a known style, and a number, which gives no text.
    LuaVar answers = lua.Run(
        "return { KX.messageBox('hello'), KX.messageBox{ msg = 'm', style = 'sideways' },\n"
        "         KX.messageBox{ 'text', 'head', style = 'yes_no' }, KX.messageBox(5) }");
    // Restored before the first ASSERT, which leaves the test when it fails. The handler refers to
    // a local vector and must not stay installed after that.
    KX::SetMessageBoxHandler(previous);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], std::make_tuple(std::string("hello"), std::string("Lua message"), 0));
    EXPECT_EQ(shown[1], std::make_tuple(std::string("m"), std::string("Lua message"), 0));
    EXPECT_EQ(shown[2], std::make_tuple(std::string("text"), std::string("head"), 2));
    EXPECT_EQ(shown[3], std::make_tuple(std::string(""), std::string("Lua message"), 0));
    EXPECT_EQ(answers.Get(3).ToNumber(), KX::MessageBoxResults::No);
}

TEST_F(LuaStateTest, EngineTableFunctions) {
    const KX::Test::TempFolder temp("kx_lua_state");
    const std::filesystem::path folder = temp.Path();
    const std::string file = (folder / "a/b/file.txt").string();
    // The path goes in through a global instead of being pasted into the script, where backslashes
    // in it would be read as escapes.
    lua.State()->GetGlobals()["target"] = utf8string(file);
    lua.Run("KX.create_file_path(target)");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a/b"));
    std::filesystem::remove_all(folder);

    // The two arguments are the two items on the function's stack, hence "# = 2" and the quoted
    // text as item 2.
    LuaVar dump = lua.Run("return KX.traceback(1, 'two')");
    EXPECT_NE(dump.ToString().Bytes().find("Items on the stack: (# = 2)"), std::string::npos) << dump.ToString();
    EXPECT_NE(dump.ToString().Bytes().find("2: \"two\""), std::string::npos);
    EXPECT_TRUE(lua.Run("return KX.errorFunction()").IsNil());
}

TEST_F(LuaStateTest, SerializeTableHandsBackTheTextAndScrambles) {
    std::vector<std::string> scrambledFiles;
    const KX::Test::TempFolder temp("kx_serialize");
    const std::filesystem::path folder = temp.Path();
    const utf8string ok((folder / "ok").string()), fail((folder / "fail").string());
    // Stands in for the scrambling step and refuses one path, so that both outcomes can be seen.
    lua.State()->SetFileScrambler([&](const utf8string& path) {
        scrambledFiles.push_back(path.Bytes());
        return path != fail;
    });
    LuaVar table = lua.Run("return { a = 1 }");
    LuaVar text = table.Serialize("data", "", false, 3);
    EXPECT_EQ(text.ToString(), "data = {\n\ta = 1,\n}\n");
    EXPECT_TRUE(scrambledFiles.empty());
    // The third argument asks for scrambling. On success the caller gets the text alone, on
    // failure a table, so callers have to look at the type.
    EXPECT_TRUE(table.Serialize("data", ok, true, 3).IsString());
    EXPECT_TRUE(table.Serialize("data", fail, true, 3).IsTable()) << "a failed scramble gives the whole result";
    EXPECT_EQ(scrambledFiles.size(), 2u);
    std::filesystem::remove_all(folder);
    // The work is done by the script function of this name. Without it the result is nil, while an
    // unbound var gives an unbound result.
    lua.Run("serializeTable = nil");
    EXPECT_TRUE(table.Serialize("data", "", false, 3).IsNil());
    EXPECT_FALSE(LuaVar().Serialize("data", "", false, 3).IsBound());
}

class Held : public KX::BaseObject, public KX::LuaObject {
public:
    // Binding happens during construction, so whether a state exists at that moment decides if the
    // object gets a Lua table.
    Held() { BindLuaClass("Held"); }
};

TEST(LuaStateLifetime, ClosingTheStateCollectsEverythingAndLetsObjectsGo) {
    auto counter = std::make_shared<int>(0);
    auto survivor = std::make_unique<Held>();  // made before the state: it has no table
    // Declared outside the inner block so that the object is still alive after the state has
    // closed.
    std::unique_ptr<Held> outliving;
    {
        ScriptTestState lua(false);
        LuaVar remembered = lua.Run("return { 'kept by a closure' }");
        // The closure holds a reference into the very state that owns the closure. Closing has to
        // destroy it and let that reference be released on the way.
        lua.State()->GetGlobals()["keep"].BindFunction([counter, remembered]() { ++*counter; });
        lua.Run("keep()");
        // One owner is the test, the other the closure kept by Lua. Back at 1 after the block, the
        // count proves that the closure was destroyed.
        EXPECT_EQ(counter.use_count(), 2);
        outliving = std::make_unique<Held>();
        EXPECT_TRUE(outliving->GetTable().IsTable());
        EXPECT_FALSE(survivor->GetTable().IsBound());
    }
    EXPECT_EQ(*counter, 1);
    EXPECT_EQ(counter.use_count(), 1);
    EXPECT_EQ(LuaState::GetMain(), nullptr);
    EXPECT_FALSE(outliving->GetTable().IsBound());
    // The object's destructor runs with no state left, so its unbinding must cope with a table
    // that is already gone.
    outliving.reset();
}

}  // namespace
