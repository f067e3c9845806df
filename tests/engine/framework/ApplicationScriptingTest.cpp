// The Lua environment the application prepares: the engine table's
// functions, the data tables, the branding and engine scripts in their
// order, and what happens when one of them is missing.

#include "engine/framework/Application.h"

#include <gtest/gtest.h>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/KeyboardMessageData.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/StringPairMessage.h"
#include "engine/framework/iMessageListener.h"
#include "engine/script/LuaState.h"
#include "tests/engine/framework/ApplicationTestSupport.h"
#include "tests/support/LogCapture.h"

namespace KX {
namespace {

using test::ContentFolder;

TEST(ApplicationScripting, TheStartUpRunsTheScriptsInOrderAndMakesTheFactory) {
    ContentFolder content;
    content.Write("branding/branding.lua", "order = { 'branding' }");
    content.Write("engine/sprites.lua", "table.insert(order, 'sprites')");
    content.Write("engine/modifiers.lua", "table.insert(order, 'modifiers')");
    Application application("script/Application.lua");
    ASSERT_TRUE(application.DetermineWorkingDirectory("engine/core.lua"));
    application.GetLuaState()->DoString("texts = 'not a table'; scenes = { keep = 1 }");

    application.InitScripting();

    EXPECT_TRUE(application.IsRunning());
    LuaState& lua = *application.GetLuaState();
    EXPECT_EQ(lua.DoString("return table.concat(order, ',')").ToString(), "branding,sprites,modifiers");
    // The data tables exist; one that was a table keeps its contents.
    for (const char* name : {"texts", "setups", "scenes", "dialogs", "blueprints"})
        EXPECT_TRUE(lua.GetGlobals().Get(name).IsTable()) << name;
    EXPECT_EQ(lua.DoString("return scenes.keep").ToNumber(), 1.0);
    ASSERT_TRUE(application.GetObjectFactory());
    EXPECT_TRUE(lua.GetClass("LuaObject").IsTable());
    // The four engine scripts are recorded for reloading in their order.
    const auto& reloads = lua.GetReloadList();
    ASSERT_EQ(reloads.Count(), 4);
    EXPECT_EQ(reloads[0].name, "branding/branding.lua");
    EXPECT_EQ(reloads[1].name, "engine/core.lua");
    EXPECT_EQ(reloads[2].name, "engine/sprites.lua");
    EXPECT_EQ(reloads[3].name, "engine/modifiers.lua");
}

TEST(ApplicationScripting, TheEngineTableFunctions) {
    ContentFolder content;
    Application application("script/Application.lua");
    ASSERT_TRUE(application.DetermineWorkingDirectory("engine/core.lua"));
    application.InitScripting();
    LuaState& lua = *application.GetLuaState();

    EXPECT_EQ(lua.DoString("return KX.getFileNameOnly('a/b/c.png')").ToString(), "c.png");
    EXPECT_EQ(lua.DoString("return KX.getFileNameOnly('a\\\\b\\\\c.png')").ToString(), "c.png");
    EXPECT_EQ(lua.DoString("return KX.getFileNameOnly('plain.txt')").ToString(), "plain.txt");
    EXPECT_EQ(lua.DoString("return KX.getFileNameOnly('')").ToString(), "");
    EXPECT_EQ(lua.DoString("return KX.getFileNameOnlyWithoutExtension('a/b/c.png')").ToString(), "c");
    EXPECT_EQ(lua.DoString("return KX.getSavedDataDir()").ToString(), content.SaveFolder("untitled"));
    // Without a player manager nothing is saved; without a window the
    // address is still handed on (and refused: it is no web address).
    lua.DoString("KX.savePlayer(); KX.openInBrowser('not an address')");
    EXPECT_FALSE(std::filesystem::exists(content.SaveFolder("untitled") + "/players.dtt"));

    EXPECT_TRUE(application.IsRunning());
    lua.DoString("KX.exitApp()");
    EXPECT_FALSE(application.IsRunning());
}

// Every mouse message the application hands out, as "type x y flags".
class MouseRecorder : public iMessageListener {
public:
    void OnMessage(const Message& message) override {
        auto mouse = message.GetData<MouseMessageData>();
        if (!mouse) return;
        char line[96];
        std::snprintf(line, sizeof line, "%d %g %g %d", message.type, mouse->x, mouse->y, mouse->flags);
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

TEST(ApplicationScripting, AScriptedClickReachesListenersAsTheWindowsLeftClick) {
    ContentFolder content;
    Application application("script/Application.lua");
    ASSERT_TRUE(application.DetermineWorkingDirectory("engine/core.lua"));
    application.InitScripting();
    MouseRecorder recorder;
    application.AddListener(&recorder);

    application.GetLuaState()->DoString("KX.postClick(806.5, 66.25)");
    application.DispatchQueued();

    // The pointer arrives with no button held, the left button is held on
    // the press and let go on the release, all at the unit point given.
    const std::vector<std::string> expected = {
        std::to_string(eMsgMouseMove) + " 806.5 66.25 0",
        std::to_string(eMsgMouseLeftDown) + " 806.5 66.25 " + std::to_string(MouseMessageData::kLeft),
        std::to_string(eMsgMouseLeftUp) + " 806.5 66.25 0",
    };
    EXPECT_EQ(recorder.lines, expected);
    application.RemoveListener(&recorder);
}

TEST(ApplicationScripting, ScriptedPointerStepsArriveOneAtATimeAndAnUnknownStepPostsNothingAndSaysSo) {
    ContentFolder content;
    Application application("script/Application.lua");
    ASSERT_TRUE(application.DetermineWorkingDirectory("engine/core.lua"));
    application.InitScripting();
    MouseRecorder recorder;
    application.AddListener(&recorder);
    KX::TestSupport::LogCapture log;

    // A drag: held at one point, carried, let go at another.
    application.GetLuaState()->DoString(
        "KX.postPointer('press', 10, 20) KX.postPointer('move', 30, 40) KX.postPointer('drag', 1, 1) "
        "KX.postPointer('release', 50, 60)");
    application.DispatchQueued();

    const std::vector<std::string> expected = {
        std::to_string(eMsgMouseLeftDown) + " 10 20 " + std::to_string(MouseMessageData::kLeft),
        std::to_string(eMsgMouseMove) + " 30 40 0",
        std::to_string(eMsgMouseLeftUp) + " 50 60 0",
    };
    EXPECT_EQ(recorder.lines, expected);
    EXPECT_TRUE(log.Contains("\"drag\" is no pointer step")) << log.Text();
    application.RemoveListener(&recorder);
}

struct KeyRecorder : iMessageListener {
    void OnMessage(const Message& message) override {
        auto key = message.GetData<KeyboardMessageData>();
        if (!key) return;
        lines.push_back(std::to_string(message.type) + " " + std::to_string(key->character) + " " +
                        std::to_string(key->keyCode) + " " + key->text.Bytes());
    }
    std::vector<std::string> lines;
};

TEST(ApplicationScripting, ScriptedTypingReachesListenersAsTheWindowsKeysAndCharactersWithEnterAsItsKey) {
    ContentFolder content;
    Application application("script/Application.lua");
    ASSERT_TRUE(application.DetermineWorkingDirectory("engine/core.lua"));
    application.InitScripting();
    KeyRecorder recorder;
    application.AddListener(&recorder);

    application.GetLuaState()->DoString("KX.postKeys('A\\n')");
    application.DispatchQueued();

    const std::string down = std::to_string(eMsgKeyDown);
    const std::string up = std::to_string(eMsgKeyUp);
    const std::vector<std::string> expected = {
        down + " 65 0 a", std::to_string(eMsgChar) + " 65 0 a", up + " 65 0 a", down + " 10 5 \n", up + " 10 5 \n",
    };
    EXPECT_EQ(recorder.lines, expected);
    application.RemoveListener(&recorder);
}

TEST(ApplicationScripting, WithoutBrandingItSaysSoNothingIsMountedAndNoFactoryIsMade) {
    ContentFolder content;
    content.Remove("branding/branding.lua");
    Application application("script/Application.lua");
    ASSERT_TRUE(application.DetermineWorkingDirectory("engine/core.lua"));
    test::DebugCapture debug;
    application.InitScripting();
    EXPECT_FALSE(application.IsRunning());
    EXPECT_FALSE(application.GetObjectFactory());
    EXPECT_EQ(application.GetArchives().Count(), 1);  // only the current folder
    EXPECT_NE(debug.Text().find("Error: Couldn't find 'branding/branding.lua'\n"), std::string::npos) << debug.Text();
}

TEST(ApplicationScripting, TheBrandingIsAlsoFoundTwoFoldersUp) {
    ContentFolder content;
    content.Remove("branding/branding.lua");
    content.Write("data/branding/branding.lua", "fromFallback = true");
    content.Write("game/bin/engine/core.lua", test::ReadWholeFile(content.Content() + "/engine/core.lua"));
    ASSERT_EQ(::chdir((content.Content() + "/game/bin").c_str()), 0);
    Application application("script/Application.lua");
    ASSERT_TRUE(application.DetermineWorkingDirectory("engine/core.lua"));
    application.InitScripting();
    EXPECT_TRUE(application.IsRunning());
    EXPECT_TRUE(application.GetLuaState()->GetGlobals().Get("fromFallback").ToBoolean());
}

TEST(ApplicationScripting, WithoutTheCoreScriptTheContentIsMountedButNoFactoryIsMade) {
    ContentFolder content;
    content.Remove("engine/core.lua");
    Application application("script/Application.lua");
    ASSERT_TRUE(application.DetermineWorkingDirectory("branding/branding.lua"));
    application.InitScripting();
    EXPECT_FALSE(application.IsRunning());
    EXPECT_FALSE(application.GetObjectFactory());
    EXPECT_GT(application.GetArchives().Count(), 1);
}

TEST(ApplicationScripting, ACommandMessageWithoutASceneManagerDoesNothing) {
    ContentFolder content;
    Application application("script/Application.lua");
    auto command = std::make_shared<StringPairMessage>();
    command->Set("action", "quit");
    application.PostMessage(Message(eMsgCommand, command), 0);
    EXPECT_TRUE(application.IsRunning());
}

TEST(ApplicationScripting, ACommandOpensADialogOfTheActiveSceneOnceAndQuits) {
    ContentFolder content;
    content.Write("script/Data.lua", "scenes.first = { class = 'Scene' }; dialogs.note = { class = 'Dialog' }");
    content.WriteScript(R"(
        { name = "GameTree" }, { name = "AnimTree" },
        { name = "Lua", files = { { file = "script/Data.lua" } } },
        { name = "SceneManager" }, { name = "activateScene", scene = "first" },
    )");
    Application application("script/Application.lua");
    ASSERT_TRUE(application.DetermineWorkingDirectory("script/Application.lua"));
    application.InitScripting();
    ASSERT_TRUE(application.RunApplicationScript());
    ASSERT_TRUE(application.GetSceneManager());
    // The scene manager checks the scene's bundle on its first frame and
    // switches on a later one.
    for (int frame = 0; frame < 3 && !application.GetSceneManager()->GetActiveScene(); ++frame)
        application.GetSceneManager()->Update(16);
    ASSERT_TRUE(application.GetSceneManager()->GetActiveScene());
    Scene& scene = *application.GetSceneManager()->GetActiveScene();

    auto open = std::make_shared<StringPairMessage>();
    open->Set("dialog", "note");
    application.PostMessage(Message(eMsgCommand, open), 0);
    application.PostMessage(Message(eMsgCommand, open), 0);
    EXPECT_EQ(scene.GetDialogs().Count(), 1);
    EXPECT_TRUE(scene.HasDialog("note"));
    EXPECT_TRUE(application.IsRunning());

    auto quit = std::make_shared<StringPairMessage>();
    quit->Set("action", "quit");
    application.PostMessage(Message(eMsgCommand, quit), 0);
    EXPECT_FALSE(application.IsRunning());
}

TEST(ApplicationScripting, GlobalsAreReadAndWrittenThroughTheApplication) {
    ContentFolder content;
    Application application("script/Application.lua");
    application.GetLuaGlobal("answer") = 42;
    EXPECT_EQ(application.GetLuaState()->DoString("return answer").ToNumber(), 42.0);
    EXPECT_TRUE(LuaVar(application.GetLuaGlobal("missing")).IsNil());
}

}  // namespace
}  // namespace KX
