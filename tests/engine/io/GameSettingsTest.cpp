/*
 * Tests how settings are loaded, changed and written to registry.lua, and what carries over from
 * one run to the next. Start plays the beginning of a run: it clears the registry in memory,
 * builds new settings and loads the file. From then on the file says that the run has not ended
 * properly, until CleanShutdown saves the opposite. The tests compare the settings table,
 * KX.registry in Lua and the file read back from disk, which can differ until Save is called.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/TemplateMessageData.h"
#include "engine/io/GameSettings.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/SaveDataFile.h"
#include "tests/engine/io/ProfileTestSupport.h"

using KX::GameSettings;
using KX::LuaVar;
using KX::utf8string;

namespace {

class GameSettingsTest : public KX::Test::SaveFolderFixture {
protected:
    // A start of the game: new settings read from the save folder.
    std::unique_ptr<GameSettings> Start() {
        // The registry in memory belongs to the previous run.
        lua.State()->GetEngineTable()["registry"].AssignNil();
        auto settings = std::make_unique<GameSettings>(lua.State());
        settings->Load();
        return settings;
    }
    // The file as data, and where it is.
    LuaVar ReadRegistry() {
        LuaVar registry;
        KX::SaveDataFile::Read(lua.State(), utf8string(PathOf("registry.lua")), utf8string("KX.registry"), registry);
        return registry;
    }
    // The mark must be set before Save, which writes the table as it stands. The LuaVar refers to
    // the settings' own table, so the assignment reaches the file.
    void CleanShutdown(GameSettings& settings) {
        LuaVar table = settings.GetTable();
        table["shutdowncorrect"] = true;
        settings.Save();
    }
};

TEST_F(GameSettingsTest, DefaultsAndTheirMarks) {
    // Load is not called, so these are the constructor's values alone. The volatile table has a
    // flag for each setting and for itself, so a new default needs an entry in both places.
    GameSettings settings(lua.State());
    LuaVar expected = lua.Run(
        "return { fullscreen = true, usehints = true, customcursors = true, soundvolume = 1.0, musicvolume = 1.0,"
        " onlinescores = true, showmoregames = true, showpromos = true, moregamesurl = '', shutdowncorrect = true,"
        " language = '', volatile = { fullscreen = false, usehints = false, customcursors = false,"
        " soundvolume = false, musicvolume = false, onlinescores = false, showmoregames = true, showpromos = true,"
        " moregamesurl = true, shutdowncorrect = false, language = false, volatile = true } }");
    EXPECT_TRUE(DeepEqual(settings.GetTable(), expected));
    EXPECT_EQ(settings.GetMusicVolume(), 1.0);
    EXPECT_TRUE(settings.GetLanguage().IsEmpty());
}

// The first run leaves shutdowncorrect = false behind. The second finds it, turns full screen off
// in its table and, on its clean shutdown, saves that. The third turns full screen on again and
// ends cleanly, so the last start keeps it.
TEST_F(GameSettingsTest, AnUncleanExitIsNoticedAtTheNextStart) {
    {
        auto first = Start();
        ASSERT_TRUE(Exists("registry.lua")) << "written at once by the crash guard";
        LuaVar registry = ReadRegistry();
        ASSERT_TRUE(registry.IsTable());
        EXPECT_FALSE(registry.Get("shutdowncorrect").ToBoolean());
        EXPECT_TRUE(registry.Get("fullscreen").ToBoolean());
        EXPECT_TRUE(registry.Get("volatile").Get("showpromos").ToBoolean());
        EXPECT_TRUE(first->GetTable().Get("fullscreen").ToBoolean());
        // The run ends without the shutdown.
    }
    // The time is kept as well as the bytes, because a rewrite with equal content would show only
    // in the time.
    const auto written = std::filesystem::last_write_time(folder / "registry.lua");
    const std::string bytes = ReadBytes("registry.lua");
    {
        auto second = Start();
        EXPECT_FALSE(second->GetTable().Get("fullscreen").ToBoolean()) << "full screen is left";
        EXPECT_EQ(ReadBytes("registry.lua"), bytes) << "the file is not rewritten";
        EXPECT_EQ(std::filesystem::last_write_time(folder / "registry.lua"), written);
        CleanShutdown(*second);
    }
    EXPECT_TRUE(ReadRegistry().Get("shutdowncorrect").ToBoolean());
    EXPECT_FALSE(ReadRegistry().Get("fullscreen").ToBoolean()) << "what the last run had";
    auto third = Start();
    // A start after a clean exit must set the mark back to false, or a crash in this run would go
    // unnoticed.
    EXPECT_FALSE(ReadRegistry().Get("shutdowncorrect").ToBoolean());
    LuaVar table = third->GetTable();
    table["fullscreen"] = true;
    CleanShutdown(*third);
    EXPECT_TRUE(Start()->GetTable().Get("fullscreen").ToBoolean()) << "a clean exit keeps full screen";
}

TEST_F(GameSettingsTest, OtherKeysAndTheDeviceIdSurviveASave) {
    utf8string id;
    {
        // The device id goes into the same registry file before any settings exist. Start then
        // clears the registry in memory, so the id has to come back from the file to survive the
        // later Save.
        KX::PlayerManager manager(lua.State(), true);
        id = manager.GetUniqueDeviceId();
    }
    {
        auto settings = Start();
        LuaVar table = settings->GetTable();
        table["scriptKey"] = lua.Run("return { nested = { 'a', 'b' } }");
        settings->Save();
    }
    LuaVar registry = ReadRegistry();
    EXPECT_EQ(registry.Get("uniqueDeviceId").ToString(), id);
    EXPECT_EQ(registry.Get("scriptKey").Get("nested").Get(2).ToString(), utf8string("b"));

    auto settings = Start();
    LuaVar nested = settings->GetTable().Get("scriptKey").Get("nested");
    EXPECT_EQ(nested.Get(1).ToString(), utf8string("a"));
    // A copy, not the registry's own table.
    EXPECT_FALSE(nested == lua.State()->GetEngineTable().Get("registry").Get("scriptKey").Get("nested"));
    EXPECT_EQ(settings->GetTable().Get("uniqueDeviceId").ToString(), id);
}

TEST_F(GameSettingsTest, AVolumeSetInTheRegistryOrInTheTableReachesTheFileAndTheNextStart) {
    {
        auto settings = Start();
        // The way the settings dialog stores a slider: KX.registry, then Save.
        lua.Run("KX.registry.musicvolume = 0.3");
        // Save also takes the registry's new value into the settings, so GetMusicVolume gives 0.3
        // without another start.
        settings->Save();
        EXPECT_DOUBLE_EQ(ReadRegistry().Get("musicvolume").ToNumber(), 0.3);
        EXPECT_DOUBLE_EQ(settings->GetMusicVolume(), 0.3);
        // A script's change to the settings table is kept beside it.
        LuaVar table = settings->GetTable();
        table["soundvolume"] = 0.6;
        CleanShutdown(*settings);
        EXPECT_DOUBLE_EQ(ReadRegistry().Get("soundvolume").ToNumber(), 0.6);
        // Where both changed, the settings table's value wins.
        lua.Run("KX.registry.musicvolume = 0.1");
        table["musicvolume"] = 0.2;
        settings->Save();
    }
    LuaVar registry = ReadRegistry();
    EXPECT_DOUBLE_EQ(registry.Get("musicvolume").ToNumber(), 0.2);
    EXPECT_DOUBLE_EQ(registry.Get("soundvolume").ToNumber(), 0.6);
    auto next = Start();
    EXPECT_DOUBLE_EQ(next->GetMusicVolume(), 0.2);
    EXPECT_DOUBLE_EQ(next->GetSoundVolume(), 0.6);
}

TEST_F(GameSettingsTest, FullScreenChangesAreSavedAtOnce) {
    auto settings = Start();
    // A full screen message without data must change nothing, and the false carried by the
    // minimized message must not be taken for full screen. Only the message with its own bool,
    // further down, updates the table and the file.
    settings->OnMessage(KX::Message(KX::eMsgFullscreenChanged));
    settings->OnMessage(KX::Message(KX::eMsgMinimizedChanged, std::make_shared<KX::TemplateMessageData<bool>>(false)));
    EXPECT_TRUE(ReadRegistry().Get("fullscreen").ToBoolean());
    settings->OnMessage(KX::Message(KX::eMsgFullscreenChanged, std::make_shared<KX::TemplateMessageData<bool>>(false)));
    EXPECT_FALSE(settings->GetTable().Get("fullscreen").ToBoolean());
    EXPECT_FALSE(ReadRegistry().Get("fullscreen").ToBoolean());
    settings->SetFullscreen(true);
    EXPECT_FALSE(ReadRegistry().Get("fullscreen").ToBoolean()) << "SetFullscreen does not save";
}

// The string '0.5' is read as a number and true as 1.0, but the number 7 does not become a
// language and reads as empty. GetLanguage looks in the table at each call, so the later
// assignment of "de" shows at once.
TEST_F(GameSettingsTest, ValuesAreReadWithCoercion) {
    WriteBytes("registry.lua",
               "KX.registry = { musicvolume = '0.5', soundvolume = true, language = 7, shutdowncorrect = 'true' }");
    auto settings = Start();
    EXPECT_EQ(settings->GetMusicVolume(), 0.5);
    EXPECT_EQ(settings->GetSoundVolume(), 1.0);
    EXPECT_TRUE(settings->GetLanguage().IsEmpty());
    EXPECT_TRUE(settings->GetTable().Get("fullscreen").ToBoolean()) << "'true' counts as a clean exit";
    LuaVar table = settings->GetTable();
    table["language"] = "de";
    EXPECT_EQ(settings->GetLanguage(), utf8string("de"));
}

TEST_F(GameSettingsTest, AnUnreadableFileIsKeptAsideAndTheDefaultsStay) {
    // The function call is not plain data, so the whole file is rejected, including the valid
    // fullscreen = false before it. The old bytes move to registry.lua.bad and a new registry.lua
    // is written.
    const std::string damaged = "KX.registry = { fullscreen = false, os.execute('true') }";
    WriteBytes("registry.lua", damaged);
    auto settings = Start();
    EXPECT_TRUE(settings->GetTable().Get("fullscreen").ToBoolean());
    EXPECT_EQ(ReadBytes("registry.lua.bad"), damaged);
    EXPECT_FALSE(ReadRegistry().Get("shutdowncorrect").ToBoolean());
}

TEST_F(GameSettingsTest, NoSaveFolderMeansNoFile) {
    KX::SaveFolder::SetSource(KX::SaveFolder::Source());
    auto settings = Start();
    settings->Save();
    EXPECT_FALSE(std::filesystem::exists(folder));
    // Without a folder, a bare file name would land in the working directory, so that place is
    // checked too.
    EXPECT_FALSE(std::filesystem::exists("registry.lua"));
}

}  // namespace
