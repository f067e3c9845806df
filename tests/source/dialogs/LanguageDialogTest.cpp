// The language choice: which of the layout's buttons it offers (those the
// scripts name with a dotted text), where the selection starts and follows
// the player's pick, the places for four languages, its source sprite
// counting as inside it, cancel and a confirm without a pick leaving
// everything as it was, and a confirm switching the
// texts, storing the key with the crash guard left down, removing every
// dialog (its own among them, while its own click runs) and entering the
// scene again, after a shift's end on that shift, and picked on the title
// back on the title.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/framework/SceneManager.h"
#include "engine/io/GameSettings.h"
#include "engine/io/SaveDataFile.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Sprite.h"
#include "source/dialogs/LanguageDialog.h"
#include "source/game/profile/EndLevelInfo.h"
#include "source/scenes/GameScene.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using DialogTest::DialogWorld;

// Four language buttons 250 units apart after "cancel", a node of no
// language between them and the selection.
const char* const kLanguageDialog = R"(
local function language(key, x)
    return { class = 'Button', name = 'lang.' .. key, x = x, y = 100, width = 200, height = 100 }
end
dialogs.languageDialog = { class = 'LanguageDialog', name = 'languageDialog', width = 1200, height = 800,
    doShowAnimation = false, doHideAnimation = false,
    languagePos4 = { { x = 10, y = 20 }, { x = 30, y = 40 }, { x = 50, y = 60 }, { x = 70, y = 80 } },
    children = {
        { class = 'Button', name = 'confirm', x = 0, y = 600, width = 200, height = 100 },
        { class = 'Button', name = 'cancel', x = 300, y = 600, width = 200, height = 100 },
        language('en', 0), language('de', 250),
        { class = 'Sprite', name = 'frame', x = 0, y = 0, width = 10, height = 10 },
        language('fr', 500), language('zh_hans', 750),
        { class = 'Sprite', name = 'selection', x = -1, y = -1, width = 10, height = 10 } } }
dialogs.other = { class = 'MazDialog', name = 'other', width = 100, height = 100, doShowAnimation = false }
dialogs.title = { class = 'MazDialog', name = 'MapOverlay', width = 100, height = 100, doShowAnimation = false }
)";

class LanguageDialogTest : public DialogWorld {
protected:
    void SetUp() override {
        DialogWorld::SetUp();
        world.Run(kLanguageDialog);
        GameTest::WriteWholeFile("script/Text.lua", "texts = texts or {}\ntexts.GREETING = 'Hello'\n");
        GameTest::WriteWholeFile("de.lproj/script/Text.lua", "texts = texts or {}\ntexts.GREETING = 'Hallo'\n");
    }
    KX::SmartPtr<LanguageDialog> Show() { return ShowCounted<LanguageDialog>("languageDialog"); }
    KX::Button* ButtonOf(LanguageDialog* dialog, const char* name) {
        return dialog->FindChild<KX::Button>(KX::utf8string(name), true);
    }
    KX::GameSettings* Settings() { return world.App().GetSettings().get(); }
    std::string StoredLanguage() { return Settings()->GetTable().Get("language").ToString().Bytes(); }
    KX::SceneManager* Scenes() { return world.App().GetSceneManager().get(); }
    // The settings as the file holds them; nil when there is none.
    KX::LuaVar SavedSettings() {
        KX::LuaVar saved;
        KX::SaveDataFile::Read(world.State(), KX::utf8string(world.Content().SaveFolder() + "/registry.lua"),
                               KX::utf8string("KX.registry"), saved);
        return saved;
    }
};

TEST_F(LanguageDialogTest, OffersTheLanguagesTheScriptsNameAndMarksTheCurrentOne) {
    struct Case {
        const char* what;
        const char* names;
        const char* setting;
        std::vector<bool> offered;  // en, de, fr, zh_hans
        std::vector<KX::Pointf> places;
        KX::Pointf selection;
    };
    const std::vector<KX::Pointf> layout = {{0, 100}, {250, 100}, {500, 100}, {750, 100}};
    const Case cases[] = {
        {"three named: no places apply",
         "{ en = 'en.lproj', de = 'de.lproj', fr = 'fr.lproj' }",
         "",
         {true, true, true, false},
         layout,
         {0, 100}},
        {"a text without a dot offers nothing",
         "{ en = 'en.lproj', de = 'de.lproj', fr = 'French' }",
         "de",
         {true, true, false, false},
         layout,
         {250, 100}},
        {"four take their places, the Chinese one chosen",
         "{ en = 'en.lproj', de = 'de.lproj', fr = 'fr.lproj', zh_hans = 'zh-Hans.lproj' }",
         "zh_hans",
         {true, true, true, true},
         {{10, 20}, {30, 40}, {50, 60}, {70, 80}},
         {70, 80}},
        {"a current language without a button leaves the selection",
         "{ en = 'en.lproj', it = 'it.lproj' }",
         "it",
         {true, false, false, false},
         layout,
         {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.Run(std::string("languageNameFromLCID = ") + c.names);
        Settings()->GetTable()["language"] = c.setting;
        KX::SmartPtr<LanguageDialog> dialog = Show();
        ASSERT_TRUE(dialog);
        ASSERT_EQ(dialog->GetLanguageButtons().Count(), 4);
        for (int i = 0; i < 4; ++i) {
            KX::GameNode* button = dialog->GetLanguageButtons()[i].Get();
            EXPECT_EQ(button->IsVisible(), c.offered[i]) << button->GetName().c_str();
            EXPECT_EQ(button->GetLocation(), c.places[i]) << button->GetName().c_str();
        }
        EXPECT_EQ(dialog->GetSelection()->GetLocation(), c.selection);
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
    }
}

TEST_F(LanguageDialogTest, APickMovesTheSelectionButOnlyConfirmApplies) {
    world.Run("languageNameFromLCID = { en = 'en.lproj', de = 'de.lproj', fr = 'fr.lproj' }");
    const KX::utf8string requested = Scenes()->GetRequestedName();
    KX::SmartPtr<LanguageDialog> dialog = Show();
    ASSERT_TRUE(dialog);
    ButtonOf(dialog.Get(), "lang.fr")->Click();
    EXPECT_EQ(dialog->GetSelection()->GetLocation(), KX::Pointf(500, 100));
    ButtonOf(dialog.Get(), "lang.de")->Click();
    EXPECT_EQ(dialog->GetChosenKey(), "de");
    EXPECT_EQ(dialog->GetSelection()->GetLocation(), KX::Pointf(250, 100));
    ButtonOf(dialog.Get(), "cancel")->Click();
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("languageDialog")));
    EXPECT_EQ(Number("closes"), 1);

    // Confirm without a pick only closes.
    world.Run("closes = 0");
    dialog = Show();
    ASSERT_TRUE(dialog);
    ButtonOf(dialog.Get(), "confirm")->Click();
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("languageDialog")));
    EXPECT_EQ(Number("closes"), 1);
    EXPECT_EQ(StoredLanguage(), "");
    EXPECT_EQ(world.Run("return texts.GREETING").ToString(), "");
    EXPECT_EQ(Scenes()->GetRequestedName(), requested);
    EXPECT_NE(SavedSettings().Get("language").ToString(), "de");
}

TEST_F(LanguageDialogTest, ConfirmingSwitchesTheTextsSavesMidRunClearsTheDialogsAndEntersTheSceneAgain) {
    world.Run("languageNameFromLCID = { en = 'en.lproj', de = 'de.lproj' }");
    MazPlayer* player = dynamic_cast<MazPlayer*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
    ASSERT_NE(player, nullptr);
    player->SetCurrentLevel(1, 2, 1);
    player->SetPlayerChanged(false);
    KX::SmartPtr<KX::Dialog> other = Active()->CreateDialog(KX::utf8string("other"));
    ASSERT_TRUE(other);
    Active()->ShowDialog(other);
    KX::SmartPtr<LanguageDialog> dialog = Show();
    ASSERT_TRUE(dialog);
    KX::Button* confirm = ButtonOf(dialog.Get(), "confirm");
    ButtonOf(dialog.Get(), "lang.de")->Click();
    // Only the scene's list and this test hold the dialog while its own
    // confirm removes it.
    const KX::WeakPtr<LanguageDialog> watched(dialog.Get());
    dialog = nullptr;

    KX::TestSupport::LogCapture log;
    confirm->Click();
    EXPECT_EQ(log.Count("Change Language to :: de"), 1) << log.Text();
    EXPECT_EQ(StoredLanguage(), "de");
    EXPECT_FALSE(Settings()->GetTable().Get("shutdowncorrect").ToBoolean());
    const KX::LuaVar saved = SavedSettings();
    ASSERT_TRUE(saved.IsTable());
    EXPECT_EQ(saved.Get("language").ToString(), "de");
    EXPECT_TRUE(saved.Get("shutdowncorrect").IsBoolean());
    EXPECT_FALSE(saved.Get("shutdowncorrect").ToBoolean());
    EXPECT_EQ(world.Run("return texts.GREETING").ToString(), "Hallo");
    EXPECT_EQ(Active()->GetDialogs().Count(), 0);
    EXPECT_EQ(Number("closes"), 1);
    EXPECT_EQ(Scenes()->GetRequestedName(), "probe");
    EXPECT_EQ(Scenes()->GetRequestedParam1(), player->GetEpisode());
    EXPECT_EQ(Scenes()->GetRequestedParam2(), 2);
    EXPECT_FALSE(player->GetPlayerChanged()) << "away from the title the map comes back without it";

    // The scene is entered again, the old one and its dialogs let go.
    for (int frame = 0; frame < 5; ++frame) Scenes()->Update(16);
    Step(400);
    KX::GameNode::PurgeObsolete(Scenes()->GetScenesNode());
    EXPECT_FALSE(watched.Lock());
}

// Picked on the title over the map, the texts come back on the title, not
// on the bare map.
TEST_F(LanguageDialogTest, ConfirmingOnTheTitleBringsTheTitleBack) {
    world.Run("languageNameFromLCID = { en = 'en.lproj', de = 'de.lproj' }");
    MazPlayer* player = dynamic_cast<MazPlayer*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
    ASSERT_NE(player, nullptr);
    player->SetPlayerChanged(false);
    KX::SmartPtr<KX::Dialog> title = Active()->CreateDialog(KX::utf8string("title"));
    ASSERT_TRUE(title);
    Active()->ShowDialog(title);
    KX::SmartPtr<LanguageDialog> dialog = Show();
    ASSERT_TRUE(dialog);
    ButtonOf(dialog.Get(), "lang.de")->Click();
    ButtonOf(dialog.Get(), "confirm")->Click();
    EXPECT_EQ(Scenes()->GetRequestedName(), "probe");
    EXPECT_TRUE(player->GetPlayerChanged());
}

// After a shift's end the player stands on the next shift; the texts come
// back on the shift that ended.
TEST_F(LanguageDialogTest, ConfirmingAfterAShiftEndedEntersThatShiftAgain) {
    GameTest::WriteWholeFile("script/levels/ward_day1.lua", "levelDesc = { class = 'MazLevel' }\n");
    world.Run(
        "scenes.game = { class = 'GameScene', name = 'game' }\n"
        "languageNameFromLCID = { en = 'en.lproj', de = 'de.lproj' }");
    Scenes()->GotoScene("game", 1, 1);
    for (int frame = 0; frame < 5 && !dynamic_cast<GameScene*>(Active()); ++frame) Scenes()->Update(16);
    ASSERT_NE(dynamic_cast<GameScene*>(Active()), nullptr);
    MazPlayer* player = dynamic_cast<MazPlayer*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
    ASSERT_NE(player, nullptr);
    player->SetCurrentLevel(1, 4, 1);
    auto ended = std::make_shared<EndLevelInfo>();
    ended->m_Episode = 1;
    ended->m_Shift = 3;
    player->SetLastEndLevelInfo(ended);

    KX::SmartPtr<LanguageDialog> dialog = Show();
    ASSERT_TRUE(dialog);
    ButtonOf(dialog.Get(), "lang.de")->Click();
    ButtonOf(dialog.Get(), "confirm")->Click();
    EXPECT_EQ(Scenes()->GetRequestedName(), "game");
    EXPECT_EQ(Scenes()->GetRequestedParam1(), 1);
    EXPECT_EQ(Scenes()->GetRequestedParam2(), 3);
    EXPECT_EQ(player->GetShift(), 3);
}

// A click on the sprite the scripts name as the dialog's source counts as a
// click inside it.
TEST_F(LanguageDialogTest, ItsSourceSpriteCountsAsInside) {
    KX::SmartPtr<LanguageDialog> dialog = Show();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->IsInside(3050.0f, 3050.0f));
    world.Run(
        "root:addChild({ class = 'Sprite', name = 'flag', x = 3000, y = 3000, width = 100, height = 100 })\n"
        "d.source = root:getChild('flag')");
    EXPECT_TRUE(dialog->IsInside(3050.0f, 3050.0f));
    EXPECT_FALSE(dialog->IsInside(3150.0f, 3050.0f));
}

// A dialog without its buttons says what it misses, once each, and still
// opens and closes.
TEST_F(LanguageDialogTest, MissingPartsAreLoggedOnceAndSkipped) {
    world.Run(
        "dialogs.bare = { class = 'LanguageDialog', name = 'bare', doShowAnimation = false, doHideAnimation = false, "
        "children = { { class = 'Button', name = 'lang.de' } } }\n"
        "languageNameFromLCID = { en = 'en.lproj', de = 'de.lproj' }");
    KX::TestSupport::LogCapture log;
    KX::SmartPtr<LanguageDialog> dialog = ShowCounted<LanguageDialog>("bare");
    ASSERT_TRUE(dialog);
    for (const char* part : {"\"confirm\"", "\"cancel\"", "\"selection\""})
        EXPECT_EQ(log.Count(std::string("has no ") + part), 1) << part << log.Text();
    EXPECT_EQ(dialog->GetLanguageButtons().Count(), 0) << "without cancel no language button is found";
    dialog->OnConfirmClick();
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("bare")));
}

}  // namespace
