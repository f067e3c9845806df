// The application's folders: the mount order, the save folder from the
// branding globals, the frame rate of the task manager and the proxy text
// that reaches the log.

#include "engine/framework/Application.h"

#include <gtest/gtest.h>

#include "engine/framework/TaskManagerTimed.h"
#include "engine/io/Archive.h"
#include "engine/script/LuaState.h"
#include "tests/engine/framework/ApplicationTestSupport.h"

namespace KX {
namespace {

using test::ContentFolder;

std::vector<std::string> ArchiveNames(const Application& application) {
    std::vector<std::string> names;
    for (const auto& archive : application.GetArchives()) names.push_back(archive->GetName().Bytes());
    return names;
}

TEST(ApplicationFolders, TheMountsGoInTheirOrderAndTheLastMountedIsSearchedFirst) {
    ContentFolder content;
    std::filesystem::create_directories(content.Content() + "/localization/en.lproj");
    std::filesystem::create_directories(content.Content() + "/en.lproj");
    std::filesystem::create_directories(content.Content() + "/main.dat/localization/en.lproj");
    Application application("script/Application.lua");
    ASSERT_TRUE(application.DetermineWorkingDirectory("engine/core.lua"));

    application.MountArchives();

    // "main.dat" is a folder here, so both pack mounts become folder archives.
    const std::vector<std::string> expected = {"main_pkg_localization", "main_pkg", "loc2", "loc1",
                                               "root_localization",     "work",     "root"};
    EXPECT_EQ(ArchiveNames(application), expected);
    const auto& archives = application.GetArchives();
    EXPECT_EQ(archives[4]->GetRoot(), "localization/en.lproj/");
    EXPECT_EQ(archives[3]->GetRoot(), content.Content() + "/en.lproj/");

    // Mounting again replaces each archive of the same name.
    application.MountArchives();
    EXPECT_EQ(ArchiveNames(application), expected);
}

TEST(ApplicationFolders, AMountThatCannotBeMadeIsSkipped) {
    ContentFolder content;
    Application application("script/Application.lua");
    ASSERT_TRUE(application.DetermineWorkingDirectory("engine/core.lua"));
    application.MountArchives();
    // No language folders, no pack: the forced localisation folder and the
    // working folder remain.
    const std::vector<std::string> expected = {"root_localization", "work", "root"};
    EXPECT_EQ(ArchiveNames(application), expected);
}

TEST(ApplicationFolders, ALocalisationFolderHidesTheWorkingFoldersFile) {
    ContentFolder content;
    content.Write("script/data.lua", "return 'loose'");
    Application application("script/Application.lua");
    ASSERT_TRUE(application.DetermineWorkingDirectory("engine/core.lua"));
    // A localisation folder mounted later hides the working folder's file.
    content.Write("localization/en.lproj/script/data.lua", "return 'localised'");
    application.MountArchives();
    EXPECT_EQ(application.GetLuaState()->DoFile("script/data.lua").ToString(), "localised");
}

TEST(ApplicationFolders, TheSaveFolderFollowsTheBrandingGlobals) {
    ContentFolder content;
    Application application("script/Application.lua");
    LuaState& lua = *application.GetLuaState();

    // No branding globals: <studio>/Games/<game name> below the data folder.
    EXPECT_EQ(application.GetSavedDataDirectory(), content.SaveFolder("untitled"));
    EXPECT_TRUE(std::filesystem::is_directory(content.SaveFolder("untitled")));

    lua.DoString("saveDataAppend = 'Studio/My Game'");
    EXPECT_EQ(application.GetSavedDataDirectory(), content.SaveHome() + "/Studio/My Game");

    // Only a string counts.
    lua.DoString("saveDataAppend = 12; saveDataLocalOnly = true");
    EXPECT_EQ(application.GetSavedDataDirectory(), content.SaveFolder("untitled"));
}

TEST(ApplicationFolders, TheGameIdNamesTheSaveFolderAsASafeFileName) {
    ContentFolder content;
    content.WriteScript(R"({ name = "Application", gameId = "My: Game?" })");
    Application application("script/Application.lua");
    application.Init();
    EXPECT_EQ(application.GetApplicationName(), "My: Game?");
    EXPECT_EQ(application.GetSavedDataDirectory(), content.SaveFolder("My Game"));
}

TEST(ApplicationFolders, TheFrameRateGivesTheMinimumFrameTime) {
    ContentFolder content;
    Application application("script/Application.lua");
    LuaState& lua = *application.GetLuaState();
    const struct {
        const char* maxFps;
        int64_t frameMs;
    } cases[] = {
        {"60", 16},
        {"30", 33},
        {"144", 6},
        {"false", 16},
        {"nil", 16},
        // Not a positive rate: nothing to divide by, the default stays.
        {"0", 16},
        {"-5", 16},
        {"'0'", 16},
    };
    for (const auto& row : cases) {
        application.CreateTaskManager(lua.DoString(std::string("return { maxFps = ") + row.maxFps + " }"));
        ASSERT_TRUE(application.GetTaskManager());
        EXPECT_EQ(application.GetTaskManager()->GetMinimumFrameTime(), row.frameMs) << row.maxFps;
    }
}

TEST(ApplicationFolders, TheProxyLogLineHidesCredentials) {
    const struct {
        const char* given;
        const char* logged;
    } cases[] = {
        {"http://user:secret@proxy.example:8080", "http://***@proxy.example:8080"},
        {"user:secret@proxy.example:3128", "***@proxy.example:3128"},
        {"http://proxy.example:8080/a@b", "http://proxy.example:8080/a@b"},
        {"proxy.example:3128", "proxy.example:3128"},
    };
    for (const auto& row : cases) EXPECT_EQ(Application::MaskProxyCredentials(row.given), row.logged) << row.given;
}

}  // namespace
}  // namespace KX
