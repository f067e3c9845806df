// The demo's side menu with the demo's own pages and sounds: each of its
// buttons opens its page (as the page's class) or its question, in a shift
// and on the map, without a missing dialog or child; the more-games page's
// button leads to the site through the menu, or says that no browser
// started; the options' cross closes them with the menu; the menu plays the
// demo's "pause" when it opens and "unpause" when it closes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/io/ResourceManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/fsound/FSound.h"
#include "engine/widgets/Button.h"
#include "source/dialogs/HowToPlayDialog.h"
#include "source/dialogs/MenuDialog.h"
#include "source/dialogs/SettingsDialog.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StandInOpener.h"

namespace {

using DialogTest::DialogWorld;

class MenuPagesTest : public DialogWorld {
protected:
    void SetUp() override {
        DialogWorld::SetUp();
        // The demo's own list of the menu's and the settings' sounds, with
        // their files, beside the dialog sounds.
        std::string list = GameTest::ReadWholeFile("script/Resources.lua");
        list += "local dialogSounds = resourceList\n" + Checkout("content/script/Resources.lua") +
                "for _, entry in ipairs(resourceList) do\n"
                "  if entry.class == 'Sound' and (entry.id:match('pause') or entry.id:match('^slider_')) then\n"
                "    table.insert(dialogSounds, entry)\n  end\nend\nresourceList = dialogSounds\n";
        for (const char* name : {"pause", "unpause", "slider_1", "slider_2", "slider_3"}) {
            const std::string file = std::string("sounds/") + name + ".ogg";
            GameTest::WriteWholeFile(file, Checkout(("content/" + file).c_str()));
        }
        GameTest::WriteWholeFile("script/Resources.lua", list);
        world.App().GetResourceManager()->Reload();
        RunCheckoutFile("content/branding/branding.lua");
    }
    static std::string Checkout(const char* relative) {
        const char* root = std::getenv("KX_SOURCE_DIR");
        return GameTest::ReadWholeFile(std::string(root ? root : ".") + "/" + relative);
    }

    KX::SmartPtr<MenuDialog> OpenMenu(bool onTheMap) {
        KX::SmartPtr<MenuDialog> menu = CreateDialogOf<MenuDialog>(Active(), KX::utf8string("main_menu"));
        if (!menu) return menu;
        onTheMap ? menu->SetupMapButtons() : menu->SetupLevelButtons();
        menu->skipShowAnimation = true;
        Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(menu.Get()));
        return menu;
    }
    static KX::Button* Button(MenuDialog* menu, const char* command) {
        for (const KX::SmartPtr<KX::Button>& button : menu->GetButtons())
            if (button->GetName() == command) return button.Get();
        return nullptr;
    }

    // The rates of the sounds playing now, which are then stopped.
    static std::vector<int> TakeRates() {
        std::vector<int> rates;
        for (int index = 0; index < FSOUND_GetMaxChannels(); ++index) {
            for (uint32_t generation = 1; generation < 1024; ++generation) {
                const int channel = KX::fsound::MakeChannelHandle(index, generation);
                if (!FSOUND_IsPlaying(channel)) continue;
                rates.push_back(FSOUND_GetFrequency(channel));
                FSOUND_StopSound(channel);
            }
        }
        return rates;
    }
    int RateOf(const char* sound) {
        std::shared_ptr<KX::Sound> found = world.App().GetResourceManager()->GetSound(KX::utf8string(sound));
        int rate = 0;
        if (found) FSOUND_Sample_GetDefaults(found->GetSample(), &rate, nullptr, nullptr, nullptr);
        return rate;
    }
};

TEST_F(MenuPagesTest, EachButtonOpensItsPageOrQuestionInAShiftAndOnTheMap) {
    KX::TestSupport::LogCapture log;
    const struct {
        bool onTheMap;
        const char* command;
        const char* dialog;
        bool page;  // a page beside the bar, or a question over the menu
    } cases[] = {
        {false, "map", "GOTO_MAP", false},
        {false, "try_again", "RETRY_LEVEL", false},
        {false, "howtoplay", "howtoplay", true},
        {false, "settings", "settings", true},
        {true, "howtoplay", "howtoplay", true},
        {true, "settings", "settings", true},
        {true, "more_games_map", "more_games", true},
        {true, "exit", "QUESTION_QUIT", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.onTheMap ? "on the map: " : "in a shift: ") + c.command);
        KX::SmartPtr<MenuDialog> menu = OpenMenu(c.onTheMap);
        ASSERT_TRUE(menu);
        KX::Button* button = Button(menu.Get(), c.command);
        ASSERT_NE(button, nullptr);
        button->Click();
        KX::SmartPtr<KX::Dialog> opened =
            c.page ? KX::SmartPtr<KX::Dialog>(menu->GetSubDialog()) : Active()->FindDialog(KX::utf8string(c.dialog));
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->GetName(), c.dialog);
        EXPECT_EQ(opened->GetState(), KX::Dialog::kStateShown);
        if (std::string(c.dialog) == "howtoplay") {
            auto* help = dynamic_cast<HowToPlayDialog*>(opened.Get());
            ASSERT_NE(help, nullptr);
            EXPECT_NE(help->GetScrollPanel()->GetScrollArea()->FindChild(KX::utf8string("item3"), false), nullptr)
                << "all four of the demo's items";
        }
        if (std::string(c.dialog) == "settings") {
            EXPECT_NE(dynamic_cast<SettingsDialog*>(opened.Get()), nullptr);
        }
        Active()->RemoveDialog(opened);
        Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(menu.Get()));
    }
    EXPECT_EQ(log.Count("cannot open"), 0) << log.Text();
    EXPECT_EQ(log.Count("goes without"), 0) << log.Text();
    EXPECT_EQ(log.Count("go without"), 0) << log.Text();
}

TEST_F(MenuPagesTest, TheMoreGamesPagesButtonOpensTheSiteThroughTheMenu) {
    KX::Test::StandInOpener opener;
    KX::SmartPtr<MenuDialog> menu = OpenMenu(true);
    ASSERT_TRUE(menu);
    Button(menu.Get(), "more_games_map")->Click();
    ASSERT_TRUE(menu->GetSubDialog());
    auto* visit = menu->GetSubDialog()->FindChild<KX::Button>(KX::utf8string("moregames"), true);
    ASSERT_NE(visit, nullptr);
    visit->Click();
    const std::string record = opener.WaitForRecord(2);
    EXPECT_NE(record.find("[https://example.org/maz/redirect?"), std::string::npos) << record;
    EXPECT_NE(record.find("ac=cross_sell"), std::string::npos) << record;
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("BROWSER_NOT_OPENED")));

    // With no browser to start, "Visit" says so as the title's button does.
    opener.Remove();
    visit->Click();
    EXPECT_TRUE(Active()->HasDialog(KX::utf8string("BROWSER_NOT_OPENED")));
}

// The options' cross closes them with the menu, in a shift and on the map.
TEST_F(MenuPagesTest, TheSettingsCrossClosesThePageWithTheMenu) {
    for (bool onTheMap : {true, false}) {
        SCOPED_TRACE(onTheMap ? "on the map" : "in a shift");
        KX::SmartPtr<MenuDialog> menu = OpenMenu(onTheMap);
        ASSERT_TRUE(menu);
        Button(menu.Get(), "settings")->Click();
        KX::SmartPtr<KX::Dialog> page = menu->GetSubDialog();
        ASSERT_TRUE(page);
        auto* cross = page->FindChild<KX::Button>(KX::utf8string("close"), true);
        ASSERT_NE(cross, nullptr);
        cross->Click();
        EXPECT_FALSE(menu->GetSubDialog());
        Step(1500);
        EXPECT_FALSE(Active()->HasDialog(KX::utf8string("settings")));
        EXPECT_FALSE(Active()->HasDialog(KX::utf8string("main_menu")));
    }
}

TEST_F(MenuPagesTest, TheMenuPlaysPauseAsItOpensAndUnpauseAsItCloses) {
    const int pause = RateOf("pause");
    const int unpause = RateOf("unpause");
    ASSERT_GT(pause, 0) << "the demo's pause sound";
    ASSERT_GT(unpause, 0) << "the demo's unpause sound";
    ASSERT_NE(pause, unpause) << "told apart by their rates";
    // The settings' clicks are listed under the names the settings ask for.
    for (const char* click : {"slider_1:default", "slider_2:default", "slider_3:default"})
        EXPECT_GT(RateOf(click), 0) << click;
    TakeRates();
    KX::SmartPtr<MenuDialog> menu = OpenMenu(false);
    ASSERT_TRUE(menu);
    std::vector<int> rates = TakeRates();
    EXPECT_EQ(std::count(rates.begin(), rates.end(), pause), 1);
    EXPECT_EQ(std::count(rates.begin(), rates.end(), unpause), 0);
    menu->Close();
    rates = TakeRates();
    EXPECT_EQ(std::count(rates.begin(), rates.end(), pause), 0);
    EXPECT_EQ(std::count(rates.begin(), rates.end(), unpause), 1);
}

}  // namespace
