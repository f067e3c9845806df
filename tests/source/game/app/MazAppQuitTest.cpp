// The way out and back: the quit request and its question on an injected
// clock, the back key on the map and elsewhere, and the game's Lua functions.

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Message.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/platform/Time.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/dialogs/YesNoDialog.h"
#include "source/game/app/MazApp.h"
#include "source/game/app/SteamAPI.h"
#include "source/scenes/MazScene.h"
#include "source/scenes/SplashScene.h"
#include "tests/source/game/app/GameTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// The splash and the map as the game's scene classes; a question blueprint;
// dialogs the back key knows by name; "pressed" records each button's click.
const char* const kScenes = R"(
scenes = scenes or {}
local function button(name, record)
    return { class = 'Button', name = name, onClick = function() pressed = (pressed or '') .. (record or name) .. ';' end }
end
scenes.splash = { class = 'SplashScene', name = 'splash' }
scenes.map = { class = 'MazScene', name = 'map', children = { button('back'), button('Close'), button('map') } }
scenes.plain = { class = 'MazScene', name = 'plain', children = { button('nothing_to_go_back_with') } }
dialogs = dialogs or {}
dialogs.yes_no = { class = 'YesNoDialog', children = {
    { class = 'Label', name = 'dialogTitle' }, { class = 'Label', name = 'message' },
    { class = 'Button', name = 'button_yes' }, { class = 'Button', name = 'button_no' } } }
for _, name in ipairs({ 'MapOverlay', 'main_menu', 'player_select', 'new_player', 'levelDone',
                        'a_minigame_here', 'hidden_panel' }) do
    dialogs[name] = { class = 'Dialog', name = name, children = { button('close', name) } }
end
texts = texts or {}
texts.QUESTION_QUIT = 'Leave the ward?'
texts.QUIT_HEADER = 'Quit'
)";

// Runs a real game on a content folder, with a clock that moves only when a test sets it. The
// order of the members matters: the clock value and the folder exist before the game is started,
// and the destructor takes the game down before it removes the clock.
class QuitAndBack : public ::testing::Test {
protected:
    QuitAndBack() {
        // Replaces the default scenes before start-up reads the file; written after the start it
        // would come too late.
        content.Write("script/Scenes.lua", kScenes);
        // Installed before the game is made, so that start-up already reads this clock. The
        // function holds a pointer to the fixture and must not outlive it.
        KX::SetTimeSource([this] { return now; });
        game = std::make_unique<GameTest::StartedGame>();
    }
    ~QuitAndBack() override {
        // The game goes first, since its tear-down may still ask for the time. After that the
        // clock is removed, so that no later test calls into a destroyed fixture.
        game.reset();
        KX::SetTimeSource(nullptr);
    }

    MazApp& App() { return *game->app; }
    KX::Scene* Active() { return App().GetSceneManager()->GetActiveScene().Get(); }
    // Asks for the scene, then updates the manager until a scene of that name is active, at most
    // five times. Returns whatever scene is active by then, or null if there is none.
    KX::Scene* GoTo(const char* name) {
        App().GetSceneManager()->GotoScene(name, 0, 0);
        for (int frame = 0; frame < 5 && (!Active() || Active()->GetName() != name); ++frame)
            App().GetSceneManager()->Update(16);
        return Active();
    }
    // Visibility is set last, so that showing the dialog cannot undo it: a hidden dialog is still
    // part of the scene. A failed assertion leaves only this helper, and the test goes on.
    void Open(const char* name, bool visible = true) {
        KX::SmartPtr<KX::Dialog> dialog = Active()->CreateDialog(name);
        ASSERT_TRUE(dialog) << name;
        Active()->ShowDialog(dialog);
        dialog->SetVisible(visible);
    }
    // The clicks so far in their order, each closed by a semicolon: two clicks could read
    // "back;map;". With no click it is empty, and setting pressed to nil in Lua starts a new
    // record.
    std::string Pressed() { return Lua().DoString("return pressed or ''").ToString().c_str(); }
    KX::LuaState& Lua() { return *App().GetLuaState(); }
    KX::SmartPtr<YesNoDialog> Question() {
        // The question is found by its message id, not by its blueprint's name yes_no.
        return KX::SmartPtrCast<YesNoDialog>(Active()->FindDialog("QUESTION_QUIT"));
    }

    // In milliseconds, and 64 bits wide so that a test can go past 2^32.
    uint64_t now = 1000;
    GameTest::GameContentFolder content;
    std::unique_ptr<GameTest::StartedGame> game;
};

TEST_F(QuitAndBack, OnTheSplashOrWithoutScenesAQuitRequestQuitsAtOnce) {
    ASSERT_TRUE(game->started);
    ASSERT_TRUE(dynamic_cast<SplashScene*>(GoTo("splash")));
    App().ShowQuitMessage();
    EXPECT_FALSE(App().IsRunning());
    EXPECT_FALSE(Active()->HasDialog("QUESTION_QUIT"));

    // Constructed but not started, so there is no active scene that could hold the question, and
    // the request takes effect directly.
    MazApp bare("script/Application.lua");
    bare.ShowQuitMessage();
    EXPECT_FALSE(bare.IsRunning());
}

TEST_F(QuitAndBack, ASecondRequestQuitsOnlyMoreThan3000MsAfterTheQuestionOpened) {
    // Also where the millisecond count passes 2^32.
    for (const uint64_t start : {uint64_t{5000}, (uint64_t{1} << 32) - 1000}) {
        SCOPED_TRACE(start);
        // The second start is 2^32 - 1000, which puts the deadline at 2^32 + 2000. Cut to 32 bits
        // that would be 2000, earlier than the start, and the next request would quit too soon.
        now = start;
        // The first round ends with the game stopped, so the second has to set it running again.
        App().SetRunning(true);
        ASSERT_TRUE(GoTo("map"));
        App().ShowQuitMessage();
        KX::SmartPtr<YesNoDialog> question = Question();
        ASSERT_TRUE(question);
        EXPECT_EQ(App().GetQuitConfirmDeadline(), start + 3000);
        EXPECT_EQ(question->GetMessageId(), "QUESTION_QUIT");
        EXPECT_EQ(question->GetHeaderId(), "QUIT_HEADER");
        EXPECT_EQ(question->FindChild<KX::Label>("message", true)->GetText(), "Leave the ward?");
        EXPECT_EQ(question->FindChild<KX::Label>("dialogTitle", true)->GetText(), "Quit");

        // The deadline itself still counts as too early: for the start at 5000, a request at 8000
        // leaves the question open and one at 8001 quits.
        now = start + 3000;
        App().ShowQuitMessage();
        EXPECT_TRUE(App().IsRunning());
        EXPECT_TRUE(Active()->HasDialog("QUESTION_QUIT"));
        now = start + 3001;
        App().ShowQuitMessage();
        EXPECT_FALSE(App().IsRunning());
        EXPECT_FALSE(Active()->HasDialog("QUESTION_QUIT"));
    }
}

TEST_F(QuitAndBack, YesQuitsAndAClosedQuestionIsAskedAgainWithANewDeadline) {
    ASSERT_TRUE(GoTo("map"));
    App().ShowQuitMessage();
    KX::SmartPtr<YesNoDialog> question = Question();
    ASSERT_TRUE(question);
    // "no" fades the question away without quitting; with no fade time set
    // it is gone at the next step.
    question->GetNoButton()->Click();
    App().GetAnimTree()->Advance(16);
    EXPECT_TRUE(App().IsRunning());
    EXPECT_FALSE(Active()->HasDialog("QUESTION_QUIT"));

    now = 9000;
    // The first question was opened at 1000 and had the deadline 4000. If that were still in
    // force, this request would quit; it asks again instead, and the time runs from 9000.
    App().ShowQuitMessage();
    EXPECT_EQ(App().GetQuitConfirmDeadline(), 12000u);
    ASSERT_TRUE(Question());
    Question()->GetYesButton()->Click();
    EXPECT_FALSE(App().IsRunning());
}

TEST_F(QuitAndBack, TheStoreLayerIsShutDownOnlyWhenTheBrandingUsesItAndNotByYes) {
    const struct {
        const char* useSteam;
        int shutdowns;
    } cases[] = {{"true", 1}, {"'yes'", 0}, {"nil", 0}, {"1", 0}};
    ASSERT_TRUE(GoTo("splash"));
    for (const auto& c : cases) {
        Lua().DoString(KX::utf8string("useSteam = ") + c.useSteam);
        // The counter runs on through the cases, so each one is judged by the difference. Only the
        // boolean true counts: 'yes' and 1 are true in a Lua condition, yet neither shuts the
        // layer down.
        const int before = SteamAPI_ShutdownCount();
        App().ShowQuitMessage();
        EXPECT_EQ(SteamAPI_ShutdownCount() - before, c.shutdowns) << c.useSteam;
    }
    Lua().DoString("useSteam = true");
    App().SetRunning(true);
    ASSERT_TRUE(GoTo("map"));
    // useSteam is still true, so only the way of quitting differs: the direct quit above counted
    // one shutdown, the yes button counts none.
    const int before = SteamAPI_ShutdownCount();
    App().ShowQuitMessage();
    ASSERT_TRUE(Question());
    Question()->GetYesButton()->Click();
    EXPECT_FALSE(App().IsRunning());
    EXPECT_EQ(SteamAPI_ShutdownCount(), before);
}

TEST_F(QuitAndBack, TheBackKeyOnTheMap) {
    ASSERT_TRUE(GoTo("map"));
    Open("MapOverlay");
    Open("player_select");
    // The player selection closes; nothing is pressed.
    App().HandleBackButton();
    EXPECT_EQ(Pressed(), "");
    EXPECT_EQ(Active()->FindDialog("player_select")->GetState(), KX::Dialog::kStateClosed);
    // A closed dialog is still found in the scene, so it is taken out by hand and purged before
    // the next key press.
    Active()->RemoveDialog(Active()->FindDialog("player_select"));
    KX::GameNode::PurgeObsolete(Active());

    // Then it asks whether to quit; asked again, it presses the last back
    // button of the walk (a name in another letter case is none).
    App().HandleBackButton();
    EXPECT_TRUE(Active()->HasDialog("QUESTION_QUIT"));
    EXPECT_EQ(Pressed(), "");
    KX::TestSupport::LogCapture log;
    App().HandleBackButton();
    // The overlay's close button wins over the scene's own map button because the walk reaches it
    // later.
    EXPECT_EQ(Pressed(), "MapOverlay;");
    EXPECT_TRUE(log.Contains("Button ")) << log.Text();
    EXPECT_TRUE(App().IsRunning());

    // With the main menu open the map rules stand aside.
    Lua().DoString("pressed = nil");
    Open("main_menu");
    App().HandleBackButton();
    EXPECT_EQ(Pressed(), "main_menu;");
}

TEST_F(QuitAndBack, TheBackKeyElsewhere) {
    const struct {
        const char* scene;
        const char* dialog;  // opened before the key, hidden when "hidden_panel"
        const char* pressed;
    } cases[] = {
        {"map", nullptr, "map;"}, {"map", "a_minigame_here", ""},
        {"map", "levelDone", ""}, {"map", "hidden_panel", "hidden_panel;"},
        {"plain", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + (c.dialog ? c.dialog : "-"));
        ASSERT_TRUE(GoTo(c.scene));
        // A dialog left from the case before could change which button comes last in the walk.
        Active()->RemoveAllDialogs();
        Lua().DoString("pressed = nil");
        if (c.dialog) Open(c.dialog, std::string(c.dialog) != "hidden_panel");
        App().HandleBackButton();
        // An open minigame or levelDone keeps the key from pressing anything, while the close
        // button of a hidden dialog is still pressed.
        EXPECT_EQ(Pressed(), c.pressed);
        EXPECT_FALSE(Active()->HasDialog("QUESTION_QUIT"));
        // Leaves for the other scene, so that the next GoTo is a real change and not a request for
        // the scene already shown.
        GoTo(std::string(c.scene) == "map" ? "plain" : "map");
    }
}

TEST_F(QuitAndBack, TheBackMessageReachesTheShownGameScene) {
    ASSERT_TRUE(GoTo("map"));
    App().SendMessage(KX::Message(MazScene::kBackButtonMessage), nullptr);
    EXPECT_EQ(Pressed(), "map;");
    // A hidden scene no longer listens.
    Lua().DoString("pressed = nil");
    // The plain scene has no back button of its own, so a "map;" here could come only from the map
    // still listening.
    ASSERT_TRUE(GoTo("plain"));
    App().SendMessage(KX::Message(MazScene::kBackButtonMessage), nullptr);
    EXPECT_EQ(Pressed(), "");
}

TEST_F(QuitAndBack, TheGamesLuaFunctions) {
    content.Write("shifts/e1s1.lua", "");
    content.Write("shifts/e1s2.lua", "");
    content.Write("shifts/e2s1.lua", "");
    // Lies one folder deeper and is absent from the expected lists: the listing does not go into
    // subfolders.
    content.Write("shifts/deeper/e1s3.lua", "");
    // Every mount lists its own copy: the names are compared once each, and
    // each path ends in its folder.
    Lua().DoString(
        "function listed(prefix, folder) local seen, names = {}, {}\n"
        "  for _, path in ipairs(KX.getShiftFiles(prefix, folder)) do\n"
        "    local name = KX.getFileNameOnly(path)\n"
        "    assert(path:sub(-#(folder .. '/' .. name)) == folder .. '/' .. name)\n"
        "    if not seen[name] then seen[name] = true; table.insert(names, name) end\n"
        "  end\n"
        "  table.sort(names); return table.concat(names, ',') end");
    const struct {
        const char* prefix;
        const char* folder;
        const char* files;
    } cases[] = {
        {"e1", "shifts", "e1s1.lua,e1s2.lua"},
        {"", "shifts", "e1s1.lua,e1s2.lua,e2s1.lua"},
        {"e1s1.luax", "shifts", ""},
        {"", "/etc", ""},
        {"", "shifts/../..", ""},
        {"", "..", ""},
    };
    // The prefix has to match from the start of the name, so one longer than the name finds
    // nothing. An absolute folder, or one that climbs out with "..", gives an empty list and no
    // error.
    for (const auto& c : cases)
        EXPECT_EQ(Lua().DoString(KX::utf8string("return listed('") + c.prefix + "', '" + c.folder + "')").ToString(),
                  c.files)
            << c.prefix << " " << c.folder;

    // Lua compares tables by identity, so a ~= b means each call returns a new table, and a script
    // that changes one leaves the other alone.
    EXPECT_TRUE(Lua()
                    .DoString("local a, b = KX.getMouseCursorPos(), KX.getMouseCursorPos()"
                              " return a ~= b and a.x == 0 and a.y == 0")
                    .ToBoolean());
    // Comes last because it stops the game.
    Lua().DoString("KX.showQuitMessage()");
    EXPECT_FALSE(App().IsRunning()) << "on the splash it quits";
}

}  // namespace
