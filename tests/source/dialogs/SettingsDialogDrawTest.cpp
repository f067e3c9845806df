// The demo's settings page drawn in a real window with its own pictures and
// fonts, and read back: each volume's yellow runs along its own track from
// the track's left end to the handle, the two check boxes stand one below
// the other with their names beside them, and no stray text sits on the
// page.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/framework/InputHandler.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/framework/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Switch.h"
#include "source/dialogs/MenuDialog.h"
#include "source/dialogs/SettingsDialog.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

// The page's paper, the volumes' yellow and their grey track
// (content/script/Dialogs.lua, art/dialog_panel.svg).
constexpr DemoDraw::Rgb kPagePaper = 0xFBF8F1;
constexpr DemoDraw::Rgb kVolumeFill = 0xFFD94C;
constexpr DemoDraw::Rgb kVolumeTrack = 0x999999;

class SettingsDialogDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        RunCheckoutFile("content/script/Dialogs.lua");
        world.Run(
            "dialogs.settings.doShowAnimation = false\n"
            "KX.registry.musicvolume = 0.5\nKX.registry.soundvolume = 0.75\nKX.registry.usehints = true");
    }
    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }
    KX::SmartPtr<SettingsDialog> ShowPage() {
        KX::SmartPtr<SettingsDialog> page = CreateDialogOf<SettingsDialog>(Scene(), KX::utf8string("settings"));
        if (!page) return page;
        Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(page.Get()));
        // In the middle of the screen, as the menu would stand it beside its bar.
        page->SetLocation(1024.0f - page->GetWidth() / 2.0f + page->GetAnchor().x,
                          768.0f - page->GetHeight() / 2.0f + page->GetAnchor().y);
        return page;
    }
    // Input as the window sends it, delivered over the scene by an input handler.
    void Send(KX::eMessageType type, float x, float y) {
        if (!m_Input) m_Input = std::make_unique<KX::InputHandler>(nullptr, Scene());
        m_Input->OnMessage(
            KX::Message(type, std::make_shared<KX::MouseMessageData>(x, y, KX::MouseMessageData::kLeft)));
        m_Input->Update(0);
    }
    std::unique_ptr<KX::InputHandler> m_Input;
};

TEST_F(SettingsDialogDrawTest, VolumesFillTheirOwnTracksAndTheCheckBoxesStandApartWithTheirNames) {
    KX::SmartPtr<SettingsDialog> page = ShowPage();
    ASSERT_TRUE(page);
    Draw(Scene());
    const DemoDraw::ScreenRect paper = DemoDraw::ScreenPlaceOf(page.Get());

    for (const char* name : {"slider_musicvol", "slider_fxvol"}) {
        SCOPED_TRACE(name);
        auto* slider = page->FindChild<KX::Slider>(KX::utf8string(name), true);
        ASSERT_NE(slider, nullptr);
        const DemoDraw::ScreenRect track = DemoDraw::ScreenPlaceOf(slider);
        const float knob = slider->GetKnobHolder()->LocalToGlobal(0.0f, 0.0f, true).x;
        const float y = track.MiddleY();
        ASSERT_GT(knob, track.left + 100.0f);
        EXPECT_TRUE(All(paper.left + 24.0f, y, track.left - 8.0f, y + 2.0f, Is(kPagePaper))) << "before the track";
        EXPECT_TRUE(All(track.left + 8.0f, y, knob - 60.0f, y + 2.0f, Is(kVolumeFill))) << "up to the handle";
        EXPECT_TRUE(All(knob + 60.0f, y, track.right - 8.0f, y + 2.0f, Is(kVolumeTrack))) << "after the handle";
    }

    // The volumes' names stand below the title band.
    auto* music = page->FindChild<KX::Label>(KX::utf8string("label_musicvol"), true);
    ASSERT_NE(music, nullptr);
    const DemoDraw::ScreenRect musicName = DemoDraw::ScreenPlaceOf(music);
    EXPECT_TRUE(All(musicName.left, musicName.top - 10.0f, musicName.right, musicName.top - 4.0f, Is(kPagePaper)));

    DemoDraw::ScreenRect above{0.0f, 0.0f, 0.0f, paper.top};
    for (const char* row : {"fullscreen", "showhints"}) {
        SCOPED_TRACE(row);
        auto* box = page->FindChild<KX::Switch>(KX::utf8string("switch_") + row, true);
        auto* label = page->FindChild<KX::Label>(KX::utf8string("label_") + row, true);
        ASSERT_TRUE(box && label);
        const DemoDraw::ScreenRect place = DemoDraw::ScreenPlaceOf(box);
        const DemoDraw::ScreenRect name = DemoDraw::ScreenPlaceOf(label);
        EXPECT_GE(place.top, above.bottom + 8.0f) << "clear of the row above";
        EXPECT_TRUE(All(place.left, place.top - 6.0f, place.right, place.top - 2.0f, Is(kPagePaper)));
        EXPECT_GE(name.left, place.right + 16.0f) << "the name beside its box";
        EXPECT_NEAR(name.MiddleY(), place.MiddleY(), 16.0f);
        EXPECT_LE(place.bottom, paper.bottom - 24.0f);
        above = place;
    }

    // The page's only title is the one in its band.
    auto* title = page->FindChild<KX::Label>(KX::utf8string("title"), true);
    ASSERT_NE(title, nullptr);
    const DemoDraw::ScreenRect stray = DemoDraw::ScreenPlaceOf(title);
    EXPECT_TRUE(All(stray.left, stray.top, stray.right, stray.bottom, Is(kPagePaper))) << "a stray title";
}

// The settings page opened from the map's menu in the window sizes a player
// meets (4:3, and 5:4 whose screen is 1920 units wide): once the menu has
// slid over to make room, the page lies wholly inside the window, beside the
// menu's bar and clear of it.
class SettingsFromMenuDrawTest : public DemoDraw::DemoWorld, public ::testing::WithParamInterface<const char*> {
protected:
    SettingsFromMenuDrawTest() : DemoDraw::DemoWorld(DemoDraw::WindowedGame(GetParam())) {}
};

TEST_P(SettingsFromMenuDrawTest, ThePageOpensWhollyInsideTheWindowBesideTheMenusBar) {
    KX::Scene* scene = world.ShowProbeScene();
    ASSERT_NE(scene, nullptr);
    RunCheckoutFile("content/script/Dialogs.lua");
    KX::SmartPtr<MenuDialog> menu = CreateDialogOf<MenuDialog>(scene, KX::utf8string("main_menu"));
    ASSERT_TRUE(menu);
    menu->SetupMapButtons();
    scene->ShowDialog(KX::SmartPtr<KX::Dialog>(menu.Get()));
    for (int ms = 0; ms < 600; ms += 20) world.App().GetAnimTree()->Advance(20);
    menu->HandleCommand(KX::utf8string("settings"), nullptr);
    for (int ms = 0; ms < 600; ms += 20) world.App().GetAnimTree()->Advance(20);
    Draw(scene);
    KX::Dialog* page = menu->GetSubDialog();
    ASSERT_NE(page, nullptr);
    const DemoDraw::ScreenRect paper = DemoDraw::ScreenPlaceOf(page);
    const float width = world.App().GetGameWindow()->GetUnitWidth();
    const float height = world.App().GetGameWindow()->GetUnitHeight();
    EXPECT_GE(paper.left, 0.0f);
    EXPECT_GE(paper.top, 0.0f);
    EXPECT_LE(paper.right, width);
    EXPECT_LE(paper.bottom, height);
    auto* bar = menu->FindChild<KX::Sprite>(KX::utf8string("sideBar_Sprite"), true);
    ASSERT_NE(bar, nullptr);
    const DemoDraw::ScreenRect side = DemoDraw::ScreenPlaceOf(bar);
    EXPECT_LE(paper.right, side.left + 1.0f) << "the page beside the bar, not under it";
    EXPECT_LE(side.right, width) << "the bar still on screen";
    // Its paper is drawn where the page stands.
    EXPECT_TRUE(Near(At(paper.left + 40.0f, paper.MiddleY()), kPagePaper));
    // Its cross stands on it, in the band's corner.
    auto* cross = page->FindChild<KX::Button>(KX::utf8string("close"), true);
    ASSERT_NE(cross, nullptr);
    const DemoDraw::ScreenRect place = DemoDraw::ScreenPlaceOf(cross);
    EXPECT_GE(place.left, paper.MiddleX());
    EXPECT_LE(place.right, paper.right);
    EXPECT_GE(place.top, paper.top);
    EXPECT_LE(place.bottom, paper.top + 160.0f);
}

// At either end of its volume each knob stays on its track: inside its
// ends, level with its middle.
TEST_P(SettingsFromMenuDrawTest, EachVolumeKnobStaysOnItsTrackAtEitherEnd) {
    KX::Scene* scene = world.ShowProbeScene();
    ASSERT_NE(scene, nullptr);
    RunCheckoutFile("content/script/Dialogs.lua");
    KX::SmartPtr<MenuDialog> menu = CreateDialogOf<MenuDialog>(scene, KX::utf8string("main_menu"));
    ASSERT_TRUE(menu);
    menu->SetupMapButtons();
    scene->ShowDialog(KX::SmartPtr<KX::Dialog>(menu.Get()));
    menu->HandleCommand(KX::utf8string("settings"), nullptr);
    for (int ms = 0; ms < 1200; ms += 20) world.App().GetAnimTree()->Advance(20);
    KX::Dialog* page = menu->GetSubDialog();
    ASSERT_NE(page, nullptr);
    for (const char* name : {"slider_musicvol", "slider_fxvol"})
        for (float value : {0.0f, 1.0f}) {
            SCOPED_TRACE(std::string(name) + (value > 0.0f ? " full" : " silent"));
            auto* slider = page->FindChild<KX::Slider>(KX::utf8string(name), true);
            ASSERT_NE(slider, nullptr);
            slider->SetValue(value);
            Draw(scene);
            const DemoDraw::ScreenRect track = DemoDraw::ScreenPlaceOf(slider);
            const DemoDraw::ScreenRect knob = DemoDraw::ScreenPlaceOf(slider->GetButton());
            EXPECT_GE(knob.left, track.left - 0.5f);
            EXPECT_LE(knob.right, track.right + 0.5f);
            EXPECT_NEAR(knob.MiddleY(), track.MiddleY(), 1.0f);
        }
}

// The side menu's buttons in the window, "resume" at the bottom among
// them: one step apart down the bar, on the map and in a shift.
TEST_P(SettingsFromMenuDrawTest, TheMenusButtonsStandOneStepApartWithResumeTheLast) {
    KX::Scene* scene = world.ShowProbeScene();
    ASSERT_NE(scene, nullptr);
    RunCheckoutFile("content/script/Dialogs.lua");
    for (bool onMap : {true, false}) {
        SCOPED_TRACE(onMap ? "on the map" : "in a shift");
        KX::SmartPtr<MenuDialog> menu = CreateDialogOf<MenuDialog>(scene, KX::utf8string("main_menu"));
        ASSERT_TRUE(menu);
        if (onMap)
            menu->SetupMapButtons();
        else
            menu->SetupLevelButtons();
        menu->skipShowAnimation = true;
        scene->ShowDialog(KX::SmartPtr<KX::Dialog>(menu.Get()));
        Draw(scene);
        std::vector<DemoDraw::ScreenRect> places;
        for (const KX::SmartPtr<KX::Button>& button : menu->GetButtons())
            places.push_back(DemoDraw::ScreenPlaceOf(button.Get()));
        auto* resume = menu->FindChild<KX::Button>(KX::utf8string("close_Button"), true);
        ASSERT_NE(resume, nullptr);
        places.push_back(DemoDraw::ScreenPlaceOf(resume));
        ASSERT_GE(places.size(), 4u);
        const float step = places[1].top - places[0].top;
        EXPECT_GT(step, places[0].bottom - places[0].top) << "no button under another";
        for (size_t i = 1; i < places.size(); ++i) {
            EXPECT_NEAR(places[i].top - places[i - 1].top, step, 2.0f) << "button " << i;
            EXPECT_NEAR(places[i].MiddleX(), places[0].MiddleX(), 1.0f) << "button " << i;
        }
        EXPECT_GE(places.front().top, 0.0f);
        EXPECT_LE(places.back().bottom, world.App().GetGameWindow()->GetUnitHeight());
        scene->RemoveDialog(KX::SmartPtr<KX::Dialog>(menu.Get()));
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, SettingsFromMenuDrawTest, ::testing::Values("1024x768", "1280x1024"));

}  // namespace

// A knob dragged along its track and let go keeps the size the page gives
// it, lit or not, and the track beside it is still drawn.
TEST_F(SettingsDialogDrawTest, ADraggedVolumeKnobKeepsItsSize) {
    KX::SmartPtr<SettingsDialog> page = ShowPage();
    ASSERT_TRUE(page);
    auto* slider = page->FindChild<KX::Slider>(KX::utf8string("slider_musicvol"), true);
    ASSERT_NE(slider, nullptr);
    KX::Button* knob = slider->GetButton();
    ASSERT_NE(knob, nullptr);
    Draw(Scene());
    const DemoDraw::ScreenRect before = DemoDraw::ScreenPlaceOf(knob);
    const DemoDraw::ScreenRect track = DemoDraw::ScreenPlaceOf(slider);

    const float x = before.MiddleX(), y = before.MiddleY();
    Send(KX::eMsgMouseMove, x, y);
    Send(KX::eMsgMouseLeftDown, x, y);
    for (int step = 1; step <= 10; ++step) {
        Send(KX::eMsgMouseMove, x - 20.0f * static_cast<float>(step), y);
        Draw(Scene());
    }
    Send(KX::eMsgMouseLeftUp, x - 200.0f, y);
    Draw(Scene());
    EXPECT_LT(slider->GetValue(), 0.5f) << "the drag moved the volume";

    const DemoDraw::ScreenRect after = DemoDraw::ScreenPlaceOf(knob);
    EXPECT_NEAR(after.right - after.left, before.right - before.left, 0.5f);
    EXPECT_NEAR(after.bottom - after.top, before.bottom - before.top, 0.5f);
    // Right of the knob the grey track shows again, under the pointer too.
    EXPECT_TRUE(
        All(after.right + 8.0f, track.MiddleY(), after.right + 60.0f, track.MiddleY() + 2.0f, Is(kVolumeTrack)));
}
