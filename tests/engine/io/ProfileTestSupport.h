/*
 * SaveFolderFixture points shared state at objects of one test: the save folder source, the
 * current log and the count of NotAPlayer objects. Its destructor then clears the source, the log
 * and the writer's step hook, so the next test starts clear of them. The helpers read and write in
 * the same folder that SaveFolder is told to use, so a test can prepare a file for the engine or
 * inspect one it wrote, raw or unscrambled. Two registered factories let a file name either a
 * profile class or a class that is no profile.
 */
#pragma once
// Shared by the profile and settings tests: a Lua state with the engine's
// scripts, an object factory that knows a profile class, a log that keeps its
// entries, and a temporary save folder that exists only for one test.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/io/AbstractPlayer.h"
#include "engine/io/ArchiveScramble.h"
#include "engine/io/SafeFileWriter.h"
#include "engine/io/SaveFolder.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "tests/support/ScriptTestState.h"

namespace KX {
namespace Test {

// The game's profile class in miniature: saves its class name and one key of
// its own, and counts its hooks.
class TestPlayer : public AbstractPlayer {
public:
    explicit TestPlayer(const utf8string& name = utf8string()) : AbstractPlayer(name) {
        // This name has to match the one in RegisterLuaClass and the one the fixture registers
        // with the factory.
        BindLuaClass(utf8string("TestPlayer"));
    }

    void Save(const LuaVar& t) override {
        // The base writes first, so the class name and coins set below win over equal keys it may
        // have written.
        AbstractPlayer::Save(t);
        LuaVar out = t;
        out["class"] = "TestPlayer";
        out["coins"] = m_Coins;
    }
    void Setup(const LuaVar& description) override {
        AbstractPlayer::Setup(description);
        const LuaVar coins = description.Get("coins");
        // A fraction is cut off, so 12.9 becomes 12; a value that is not a number leaves m_Coins
        // as it was.
        if (coins.IsNumber()) m_Coins = static_cast<int>(coins.ToNumber());
    }
    void OnCurrentChanged(bool isCurrent) override {
        AbstractPlayer::OnCurrentChanged(isCurrent);
        // A balance shows unpaired calls that a flag would hide: gain then loss ends at 0, two
        // gains in a row end at 2.
        m_CurrentBalance += isCurrent ? 1 : -1;
    }

    void SetRevision(int revision) { m_Revision = revision; }
    void AddCheckpoint(const utf8string& checkpoint) { m_CheckpointsReached.PushBack(checkpoint); }

    static void RegisterLuaClass(LuaState* state) {
        DefineLuaClass<AbstractPlayer>(state, "TestPlayer", "AbstractPlayer");
    }

    int m_Coins = 0;
    int m_CurrentBalance = 0;
};

// A shared class that is not a profile: a profiles file must never make one.
class NotAPlayer : public BaseObject, public LuaObject {
public:
    NotAPlayer() {
        // Counts constructions and is not lowered on destruction, so an object made and dropped at
        // once still shows.
        ++s_Made;
        BindLuaClass(utf8string("NotAPlayer"));
    }
    static void RegisterLuaClass(LuaState* state) { DefineLuaClass<LuaObject>(state, "NotAPlayer", "LuaObject"); }
    static int s_Made;
};
inline int NotAPlayer::s_Made = 0;

class SaveFolderFixture : public ::testing::Test {
protected:
    SaveFolderFixture()
        : factory(lua.State()), log(std::make_unique<Log>(LogFlag::Info | LogFlag::ToScreen, "test", "test")) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() / ("kx_profiles_" + std::string(test->test_suite_name()) + "_" +
                                                           test->name() + "_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id left. The folder is not created
        // here, so a test starts without one.
        std::filesystem::remove_all(folder);
        const std::string path = folder.string();
        // The path is captured by value, because the source is called after this constructor has
        // returned.
        SaveFolder::SetSource([path] { return utf8string(path); });
        factory.RegisterSharedFactory("TestPlayer", std::make_shared<SharedFactoryFor<TestPlayer>>());
        factory.RegisterSharedFactory("NotAPlayer", std::make_shared<SharedFactoryFor<NotAPlayer>>());
        SetLog(log.get());
        NotAPlayer::s_Made = 0;
        // The second loop catches keys that only b has: {x=1} against {x=1, y=2} passes the first
        // loop and fails the second.
        lua.Run(
            "function deepEqual(a, b)\n"
            "  if type(a) ~= 'table' or type(b) ~= 'table' then return a == b end\n"
            "  for k, v in pairs(a) do if not deepEqual(v, b[k]) then return false end end\n"
            "  for k in pairs(b) do if a[k] == nil then return false end end\n"
            "  return true end");
    }
    ~SaveFolderFixture() override {
        // This body runs before the members are destroyed, so the log is detached while it still
        // exists.
        SafeFileWriter::SetStepHook(SafeFileWriter::StepHook());
        SetLog(nullptr);
        SaveFolder::SetSource(SaveFolder::Source());
        std::filesystem::remove_all(folder);
    }

    std::string PathOf(const std::string& name) const { return (folder / name).string(); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder / name); }

    std::string ReadBytes(const std::string& name) const {
        // A missing file reads as an empty string, so use Exists to tell it from an empty one.
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The file's text with the scrambling undone.
    std::string ReadPlain(const std::string& name) const {
        std::string bytes = ReadBytes(name);
        ApplyScramble(bytes.data(), 0, static_cast<int64_t>(bytes.size()));
        return bytes;
    }
    void WriteBytes(const std::string& name, const std::string& bytes) const {
        // Only the folder itself is created, so a name with a subfolder needs that subfolder to
        // exist already.
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    void WriteScrambled(const std::string& name, std::string text) const {
        // Scrambling and unscrambling are the same call from offset 0. It works in place, hence
        // the parameter taken by value.
        ApplyScramble(text.data(), 0, static_cast<int64_t>(text.size()));
        WriteBytes(name, text);
    }

    bool DeepEqual(const LuaVar& a, const LuaVar& b) {
        return lua.State()->GetGlobals().Get("deepEqual").Call(a, b).ToBoolean();
    }
    bool Logged(const std::string& part) const { return lua.DebugText().find(part) != std::string::npos; }

    // Must stay ahead of factory, which is built from lua.State(): members are built in this order
    // and destroyed in reverse.
    ScriptTestState lua;
    ObjectFactory factory;
    std::unique_ptr<Log> log;
    std::filesystem::path folder;
};

}  // namespace Test
}  // namespace KX
