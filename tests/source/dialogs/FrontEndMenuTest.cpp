// The map overlay and the side menu: the overlay's column for the buttons
// that show, its menu button opening the map's main menu and its column, the
// menu sliding for a sub-dialog, the pause menu's buttons and questions in a
// shift, closing with its sound and the challenge bar back, and the web
// links that may and may not leave the game.

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/SceneManager.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Switch.h"
#include "source/dialogs/MapOverlay.h"
#include "source/dialogs/MenuDialog.h"
#include "source/dialogs/YesNoDialog.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/GameScene.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StandInOpener.h"

namespace {

using DialogTest::DialogWorld;

// Buttons 100 units tall; the overlay's column starts with play at y 1000.
const char* const kFrontEndDialogs = R"(
local function button(name, class, y) return { class = class or 'Button', name = name, x = 300, y = y or 0,
                                                 width = 200, height = 100 } end
dialogs.map_overlay = { class = 'MapOverlay', name = 'MapOverlay', transitionDuration = 400, children = {
    { class = 'Sprite', name = 'background', width = 1024, height = 768 },
    { class = 'Sprite', name = 'maren', width = 300, height = 600 },
    { class = 'Sprite', name = 'logo', width = 300, height = 100 },
    { class = 'Label', name = 'player_name', font = 'main_font:fonts' },
    button('play', nil, 1000), button('more_games', nil, 0), button('change_player'), button('menu'),
    button('login'), button('logout'), button('login_help'), button('language'),
    { class = 'Label', name = 'label_language' } } }
dialogs.main_menu = { class = 'MenuDialog', name = 'main_menu', width = 1000, height = 1536, children = {
    { class = 'Sprite', name = 'sideBar_Sprite', width = 480, height = 1536 },
    button('close_Button'), button('howTo_Switch', 'Switch'), button('settings_Switch', 'Switch'),
    button('credits_Button'), button('moreGames_Switch', 'Switch'), button('customerSupport_Button'),
    button('exit_Button'), button('map_Button'), button('tryAgain_Button'), button('facebook_Button') } }
for _, name in ipairs({ 'settings', 'howtoplay', 'more_games' }) do
    dialogs[name] = { class = 'MazDialog', name = name, width = 600, height = 800, doShowAnimation = false }
end
texts.WELCOME_BACK_FMT = 'Welcome back, %s!'
)";

class FrontEndMenuTest : public DialogWorld {
protected:
    void SetUp() override {
        DialogWorld::SetUp();
        world.Run(kFrontEndDialogs);
    }
    KX::SmartPtr<MapOverlay> ShowOverlay() {
        KX::SmartPtr<MapOverlay> overlay = CreateDialogOf<MapOverlay>(Active(), KX::utf8string("map_overlay"));
        if (overlay) Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(overlay.Get()));
        return overlay;
    }
    KX::SmartPtr<MenuDialog> Menu() {
        return KX::SmartPtrCast<MenuDialog>(Active()->FindDialog(KX::utf8string("main_menu")));
    }
    // A missing child stands far off the page, which no layout check takes for a place.
    float Y(KX::Dialog* dialog, const char* child) {
        KX::GameNode* node = dialog->FindChild(KX::utf8string(child), true);
        return node ? node->GetY() : -1e9f;
    }
};

TEST_F(FrontEndMenuTest, WithMoreGamesAndNoLanguageChoiceTheOverlayMovesPlayUpAndTheRestBelowIt) {
    world.Run("languageNameFromLCID = { en = 'English' }");
    KX::SmartPtr<MapOverlay> overlay = ShowOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(Y(overlay.Get(), "play"), 900.0f);
    EXPECT_EQ(Y(overlay.Get(), "more_games"), 1300.0f);
    for (const char* login : {"login", "logout", "login_help"}) {
        EXPECT_EQ(Y(overlay.Get(), login), 1240.0f) << login;
        ASSERT_NE(overlay->FindChild(KX::utf8string(login), true), nullptr);
        EXPECT_FALSE(overlay->FindChild(KX::utf8string(login), true)->IsVisible()) << login;
    }
    ASSERT_NE(overlay->FindChild(KX::utf8string("more_games"), true), nullptr);
    EXPECT_TRUE(overlay->FindChild(KX::utf8string("more_games"), true)->IsVisible());
    ASSERT_NE(overlay->FindChild(KX::utf8string("language"), true), nullptr);
    EXPECT_FALSE(overlay->FindChild(KX::utf8string("language"), true)->IsVisible());
    // The player is greeted through the checked format, the name an argument.
    ASSERT_NE(overlay->FindChild<KX::Label>(KX::utf8string("player_name"), true), nullptr);
    EXPECT_STREQ(overlay->FindChild<KX::Label>(KX::utf8string("player_name"), true)->GetText().c_str(),
                 "Welcome back, Velmira!");
    // The gradient lies just behind the overlay, transparent until the intro.
    ASSERT_NE(overlay->GetGradient(), nullptr);
    EXPECT_EQ(overlay->GetGradient()->GetNextSibling(), overlay.Get());
    overlay->PlayIntro();
    Step(304);
    EXPECT_NEAR(overlay->GetGradient()->GetColor().alpha, 1.0f, 1e-3f);

    // Without more games and with languages to choose, nothing moves.
    Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(overlay.Get()));
    world.Run("doMoreGames = false; languageNameFromLCID = { en = 'English', de = 'Deutsch' }");
    overlay = ShowOverlay();
    EXPECT_EQ(Y(overlay.Get(), "play"), 1000.0f);
    ASSERT_NE(overlay->FindChild(KX::utf8string("more_games"), true), nullptr);
    EXPECT_FALSE(overlay->FindChild(KX::utf8string("more_games"), true)->IsVisible());
}

TEST_F(FrontEndMenuTest, TheOverlaysMenuOpensTheMainMenuWithFiveButtonsStackedDownTheBar) {
    KX::SmartPtr<MapOverlay> overlay = ShowOverlay();
    ASSERT_TRUE(overlay);
    overlay->HandleCommand(KX::utf8string("menu"), nullptr);
    KX::SmartPtr<MenuDialog> menu = Menu();
    ASSERT_TRUE(menu);
    // On the map: no darkening, and a click beside it closes it.
    EXPECT_TRUE(menu->popup);
    EXPECT_FALSE(menu->doDarkenBackground);
    ASSERT_EQ(menu->GetButtons().Count(), 5);
    const char* names[] = {"howtoplay", "settings", "credits", "more_games_map", "exit"};
    for (int i = 0; i < 5; ++i) {
        KX::Button* button = menu->GetButtons()[i].Get();
        EXPECT_STREQ(button->GetName().c_str(), names[i]);
        EXPECT_TRUE(button->IsVisible());
        EXPECT_EQ(button->GetX(), 1000.0f - 240.0f);
        EXPECT_NEAR(button->GetY(), 200.0f + 287.2f * static_cast<float>(i) - 50.0f, 1e-3f) << i;
    }
    // A second "menu" opens no second one.
    overlay->HandleCommand(KX::utf8string("menu"), nullptr);
    int menus = 0;
    for (const auto& dialog : Active()->GetDialogs()) menus += dialog->GetName() == "main_menu" ? 1 : 0;
    EXPECT_EQ(menus, 1);

    // It slides in from off the left edge to show its 480 units.
    EXPECT_EQ(menu->GetX(), -1000.0f);
    Step(208);
    EXPECT_NEAR(menu->GetX(), 480.0f - 1000.0f, 1e-3f);

    // Settings opens to the left of the bar, and the menu slides right by
    // the settings' width to make room; opening it again changes nothing.
    menu->GetButtons()[1]->Click();
    ASSERT_TRUE(Active()->HasDialog(KX::utf8string("settings")));
    EXPECT_EQ(menu->GetSubDialog()->GetName(), "settings");
    Step(208);
    EXPECT_NEAR(menu->GetX(), 480.0f - 1000.0f + 600.0f, 1e-3f);
    menu->GetButtons()[1]->Click();
    Step(208);
    EXPECT_NEAR(menu->GetX(), 480.0f - 1000.0f + 600.0f, 1e-3f);
    // How to play replaces it; the other switches are unchecked.
    auto* settings = dynamic_cast<KX::Switch*>(menu->GetButtons()[1].Get());
    settings->SetChecked(true);
    menu->GetButtons()[0]->Click();
    EXPECT_EQ(menu->GetSubDialog()->GetName(), "howtoplay");
    EXPECT_FALSE(settings->IsChecked());
    Step(320);
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("settings")));

    // Exit asks the game's quit question.
    menu->GetButtons()[4]->Click();
    EXPECT_TRUE(Active()->HasDialog(KX::utf8string("QUESTION_QUIT")));
    EXPECT_TRUE(world.App().IsRunning());

    // Play takes the overlay away, the menu sliding out with it.
    overlay->HandleCommand(KX::utf8string("play"), nullptr);
    Step(416);
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("MapOverlay")));
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("main_menu")));
}

TEST_F(FrontEndMenuTest, TheLikeLinkLeavesWithItsValuesEncodedAndAFileAddressLeavesNothing) {
    KX::Test::StandInOpener opener;
    world.Run("redirectorURL = 'https://example.org/r'; onlineGameName = 'Maz & co'");
    KX::SmartPtr<MapOverlay> overlay = ShowOverlay();
    ASSERT_TRUE(overlay);
    overlay->HandleCommand(KX::utf8string("like"), nullptr);
    const std::string record = opener.WaitForRecord(2);
    EXPECT_NE(record.find("argc=1"), std::string::npos) << record;
    EXPECT_NE(record.find("[https://example.org/r?"), std::string::npos) << record;
    EXPECT_NE(record.find("ac=like"), std::string::npos) << record;
    EXPECT_NE(record.find("id=marzola"), std::string::npos) << record;
    EXPECT_NE(record.find("game=Maz%20%26%20co"), std::string::npos) << record;

    KX::TestSupport::LogCapture log;
    world.Run("moreGamesURL_PC = 'file:///etc/passwd'");
    overlay->HandleCommand(KX::utf8string("more_games"), nullptr);
    EXPECT_EQ(opener.SettledRecord(), record);
    EXPECT_EQ(log.Count("Refused to open 'file:///etc/passwd'"), 1) << log.Text();
}

// More games opens its page; when no browser can be started the player is
// told so in a message, not left with a button that does nothing.
TEST_F(FrontEndMenuTest, MoreGamesOpensItsPageAndWithNoBrowserToStartSaysSo) {
    KX::Test::StandInOpener opener;
    world.Run("moreGamesURL_PC = 'https://example.org/more'");
    KX::SmartPtr<MapOverlay> overlay = ShowOverlay();
    ASSERT_TRUE(overlay);
    overlay->HandleCommand(KX::utf8string("more_games"), nullptr);
    EXPECT_NE(opener.WaitForRecord(2).find("[https://example.org/more]"), std::string::npos) << opener.Record();
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("BROWSER_NOT_OPENED")));

    opener.Remove();
    KX::TestSupport::LogCapture log;
    overlay->HandleCommand(KX::utf8string("more_games"), nullptr);
    EXPECT_TRUE(Active()->HasDialog(KX::utf8string("BROWSER_NOT_OPENED")));
    EXPECT_EQ(log.Count("Could not start xdg-open for 'https://example.org/more'"), 1) << log.Text();
}

// The overlay's own duties: change player opens the selection, a level
// start card never stays open under it, its buttons fade out and back for
// the credits, and a menu asked for without its slide opens at once.
TEST_F(FrontEndMenuTest, TheOverlayOpensTheSelectionClosesCardsFadesItsButtonsAndOpensItsMenuAtOnceWhenAsked) {
    KX::SmartPtr<MapOverlay> overlay = ShowOverlay();
    ASSERT_TRUE(overlay);
    overlay->HandleCommand(KX::utf8string("change_player"), nullptr);
    EXPECT_TRUE(Active()->HasDialog(KX::utf8string("player_select")));

    KX::SmartPtr<KX::Dialog> card = Active()->CreateDialog(KX::utf8string("levelStart"));
    ASSERT_TRUE(card);
    Active()->ShowDialog(card);
    overlay->Tick(16);
    EXPECT_NE(card->GetState(), KX::Dialog::kStateShown);

    overlay->FadeButtons(true);
    Step(320);
    for (const char* name : {"play", "change_player", "menu", "player_name"}) {
        ASSERT_NE(overlay->FindChild<KX::Sprite>(KX::utf8string(name), true), nullptr);
        EXPECT_FLOAT_EQ(overlay->FindChild<KX::Sprite>(KX::utf8string(name), true)->GetColor().alpha, 0.0f) << name;
    }
    overlay->FadeButtons(false);
    Step(320);
    ASSERT_NE(overlay->FindChild<KX::Sprite>(KX::utf8string("play"), true), nullptr);
    EXPECT_FLOAT_EQ(overlay->FindChild<KX::Sprite>(KX::utf8string("play"), true)->GetColor().alpha, 1.0f);

    overlay->m_SkipMenuShowAnimation = true;
    overlay->HandleCommand(KX::utf8string("menu"), nullptr);
    KX::SmartPtr<MenuDialog> menu = Menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->GetX(), 480.0f - 1000.0f);
}

// More games from the map's menu opens the page "more_games"; with no page
// open the menu's switches are let go, with one open its switch stays.
TEST_F(FrontEndMenuTest, TheMenusMoreGamesOpensItsPageAndOnlyTheOpenPagesSwitchStaysChecked) {
    KX::SmartPtr<MapOverlay> overlay = ShowOverlay();
    ASSERT_TRUE(overlay);
    overlay->HandleCommand(KX::utf8string("menu"), nullptr);
    KX::SmartPtr<MenuDialog> menu = Menu();
    ASSERT_TRUE(menu);
    auto* howTo = dynamic_cast<KX::Switch*>(menu->GetButtons()[0].Get());
    auto* moreGames = dynamic_cast<KX::Switch*>(menu->GetButtons()[3].Get());
    ASSERT_TRUE(howTo && moreGames);
    howTo->SetChecked(true);
    menu->Tick(16);
    EXPECT_FALSE(howTo->IsChecked());
    moreGames->SetChecked(true);
    moreGames->Click();
    ASSERT_TRUE(menu->GetSubDialog());
    EXPECT_EQ(menu->GetSubDialog()->GetName(), "more_games");
    moreGames->SetChecked(true);
    menu->Tick(16);
    EXPECT_TRUE(moreGames->IsChecked());

    // Closing takes the open page with it.
    KX::SmartPtr<KX::Dialog> page = menu->GetSubDialog();
    menu->HandleCommand(KX::utf8string("close"), nullptr);
    Step(400);
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("more_games")));
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("main_menu")));
}

// The pause menu in a shift: the in-level scene made active over a level of
// nothing, with a challenge bar.
class PauseMenuTest : public FrontEndMenuTest {
protected:
    void SetUp() override {
        FrontEndMenuTest::SetUp();
        GameTest::WriteWholeFile("script/levels/ward_day1.lua", "levelDesc = { class = 'MazLevel' }\n");
        world.Run("scenes.game = { class = 'GameScene', name = 'game' }");
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        scenes->GotoScene("game", 1, 1);
        for (int frame = 0; frame < 5 && !Game(); ++frame) scenes->Update(16);
        ASSERT_NE(Game(), nullptr);
        KX::SmartPtr<ChallengeBar> bar(new ChallengeBar());
        bar->SetName("challenge_bar");
        Game()->AddComponent(bar.Get(), false);
    }
    GameScene* Game() { return dynamic_cast<GameScene*>(world.App().GetSceneManager()->GetActiveScene().Get()); }
};

TEST_F(PauseMenuTest, WithoutTheSocialPageFourButtonsShowAndMapAsksBeforeLeaving) {
    world.Run("doFacebook = false");
    Game()->CreateMainMenu();
    KX::SmartPtr<MenuDialog> menu = Menu();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->popup);
    EXPECT_TRUE(menu->doDarkenBackground);
    ASSERT_EQ(menu->GetButtons().Count(), 4);
    EXPECT_STREQ(menu->GetButtons()[0]->GetName().c_str(), "map");

    menu->GetButtons()[0]->Click();
    KX::SmartPtr<YesNoDialog> question =
        KX::SmartPtrCast<YesNoDialog>(Active()->FindDialog(KX::utf8string("GOTO_MAP")));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->GetHeaderId(), "GOTO_MAP_HEADER");
    EXPECT_STRNE(world.App().GetSceneManager()->GetRequestedName().c_str(), "map");
    question->GetYesButton()->Click();
    EXPECT_STREQ(world.App().GetSceneManager()->GetRequestedName().c_str(), "map");
}

TEST_F(PauseMenuTest, ClosingPlaysUnpauseSlidesOutAndFadesTheChallengeBarBackIn) {
    const sound_test::Bytes wav = sound_test::MakeWav(sound_test::Sine(22050, 100, 8000), 1, 44100);
    GameTest::WriteWholeFile("sounds/unpause.wav", std::string(wav.begin(), wav.end()));
    GameTest::WriteWholeFile("script/Resources.lua",
                             "resourceList = { { class = 'Sound', id = 'unpause', file = 'sounds/unpause.wav', "
                             "sections = 'default' } }\n");
    world.App().GetResourceManager()->Reload();
    Game()->CreateMainMenu();
    KX::SmartPtr<MenuDialog> menu = Menu();
    ASSERT_TRUE(menu);
    Step(400);
    auto* bar = Game()->FindChild<ChallengeBar>(KX::utf8string("challenge_bar"), true);
    ASSERT_NE(bar, nullptr);
    bar->SetVisible(false);
    TakeSounds();
    menu->HandleCommand(KX::utf8string("close"), nullptr);
    EXPECT_EQ(TakeSounds(), 1);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_FALSE(menu->IsSelfInputActive());
    Step(304);
    EXPECT_NEAR(bar->GetColor().alpha, 1.0f, 1e-3f);
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("main_menu")));
}

TEST_F(PauseMenuTest, ABarThatFadedItselfOutStaysHiddenWhenTheMenuClosesAndOneShownAgainComesBack) {
    auto* bar = Game()->FindChild<ChallengeBar>(KX::utf8string("challenge_bar"), true);
    ASSERT_NE(bar, nullptr);
    bar->Show(false);
    bar->Hide();
    // Where its own fade ends.
    bar->SetVisible(false);
    EXPECT_TRUE(bar->IsDismissed());
    for (bool shownAgain : {false, true}) {
        SCOPED_TRACE(shownAgain);
        if (shownAgain) bar->Show(false);
        EXPECT_EQ(bar->IsDismissed(), !shownAgain);
        Game()->CreateMainMenu();
        KX::SmartPtr<MenuDialog> menu = Menu();
        ASSERT_TRUE(menu);
        Step(400);
        menu->HandleCommand(KX::utf8string("close"), nullptr);
        Step(400);
        EXPECT_EQ(bar->IsVisible(), shownAgain);
    }
}

TEST_F(PauseMenuTest, TryAgainAsksThenPlaysTheShiftAgainFromItsStart) {
    auto* player = dynamic_cast<MazPlayer*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
    ASSERT_NE(player, nullptr);
    player->SetCurrentLevel(1, 1, 2);
    Game()->CreateMainMenu();
    KX::SmartPtr<MenuDialog> menu = Menu();
    ASSERT_TRUE(menu);
    menu->GetButtons()[1]->Click();
    KX::SmartPtr<YesNoDialog> question =
        KX::SmartPtrCast<YesNoDialog>(Active()->FindDialog(KX::utf8string("RETRY_LEVEL")));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->GetHeaderId(), "RETRY_LEVEL_HEADER");
    EXPECT_EQ(player->GetLevel(), 2);
    question->GetYesButton()->Click();
    EXPECT_EQ(player->GetLevel(), 1);
    EXPECT_STREQ(world.App().GetSceneManager()->GetRequestedName().c_str(), "game");
}

}  // namespace
