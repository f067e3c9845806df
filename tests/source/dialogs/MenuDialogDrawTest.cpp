// The demo's side menu drawn open in a real window with its own pictures
// and fonts, and read back: on the map and in a shift every button, and the
// button that resumes, lies whole on the bar, with the bar's blue on both
// sides of it; the settings page opens whole on the screen, just left of the
// bar.

#include <gtest/gtest.h>

#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Scene.h"
#include "engine/widgets/Button.h"
#include "source/dialogs/MenuDialog.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

constexpr DemoDraw::Rgb kBar = 0x2B4F6F;
// A page's title band (art/dialog_panel.svg).
constexpr DemoDraw::Rgb kPageBand = 0x3D8FD1;
// The bar's blue for at least this many units on each side of a button.
constexpr float kMargin = 16.0f;

class MenuDialogDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        RunCheckoutFile("content/script/Dialogs.lua");
    }

    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }

    // The menu open at once, with the buttons of the map or of a shift.
    KX::SmartPtr<MenuDialog> Open(bool onTheMap) {
        KX::SmartPtr<MenuDialog> menu = CreateDialogOf<MenuDialog>(Scene(), KX::utf8string("main_menu"));
        if (!menu) return menu;
        if (onTheMap)
            menu->SetupMapButtons();
        else
            menu->SetupLevelButtons();
        menu->skipShowAnimation = true;
        Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(menu.Get()));
        return menu;
    }

    // Along the button's middle row: the bar's blue for kMargin units
    // before its left edge and after its right edge.
    void ExpectWholeOnTheBar(KX::Button* button) {
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(button->GetName().c_str());
        ASSERT_TRUE(button->IsVisible());
        const float left = button->GetScreenX() - button->GetAnchor().x;
        const float top = button->GetScreenY() - button->GetAnchor().y;
        const float middle = top + button->GetHeight() / 2.0f;
        const float right = left + button->GetWidth();
        EXPECT_GE(left, kMargin) << "cut off at the window's left edge";
        EXPECT_TRUE(All(left - kMargin, middle, left - 2.0f, middle + 4.0f, Is(kBar)))
            << "the bar's blue before the button";
        EXPECT_TRUE(All(right + 2.0f, middle, right + kMargin, middle + 4.0f, Is(kBar)))
            << "the bar's blue after the button";
        // The button itself is drawn there, not the bar.
        EXPECT_FALSE(Near(At((left + right) / 2.0f, middle - 20.0f), kBar));
    }
};

TEST_F(MenuDialogDrawTest, EveryButtonLiesWholeOnTheBarOnTheMapAndInAShift) {
    for (const bool onTheMap : {true, false}) {
        SCOPED_TRACE(onTheMap ? "on the map" : "in a shift");
        KX::SmartPtr<MenuDialog> menu = Open(onTheMap);
        ASSERT_TRUE(menu);
        Draw(Scene());
        ASSERT_GE(menu->GetButtons().Count(), 4);
        for (const KX::SmartPtr<KX::Button>& button : menu->GetButtons()) ExpectWholeOnTheBar(button.Get());
        ExpectWholeOnTheBar(menu->FindChild<KX::Button>(KX::utf8string("close_Button"), true));
        Scene()->RemoveDialog(KX::SmartPtr<KX::Dialog>(menu.Get()));
    }
}

}  // namespace

namespace {

TEST_F(MenuDialogDrawTest, TheSettingsPageOpensWholeOnTheScreenJustLeftOfTheBar) {
    KX::SmartPtr<MenuDialog> menu = Open(true);
    ASSERT_TRUE(menu);
    menu->HandleCommand(KX::utf8string("settings"), nullptr);
    KX::SmartPtr<KX::Dialog> page = menu->GetSubDialog();
    ASSERT_TRUE(page);
    // The menu slides right to make room.
    for (int ms = 0; ms < 1000; ms += 20) world.App().GetAnimTree()->Advance(20);
    // A new layout (a resized window) leaves it where the menu put it.
    page->Layout();
    Draw(Scene());

    auto* bar = menu->FindChild<KX::Sprite>(KX::utf8string("sideBar_Sprite"), true);
    ASSERT_NE(bar, nullptr);
    const float barLeft = bar->LocalToGlobal(0.0f, 0.0f, true).x;
    const KX::Pointf topLeft = page->LocalToGlobal(0.0f, 0.0f, true);
    const KX::Pointf bottomRight = page->LocalToGlobal(page->GetWidth(), page->GetHeight(), true);
    EXPECT_NEAR(topLeft.x, 0.0f, 1.0f) << "at the screen's left edge";
    EXPECT_NEAR(bottomRight.x, barLeft, 1.0f) << "against the bar";
    const KX::GameWindowAbstract* window = world.App().GetGameWindow().get();
    EXPECT_NEAR(topLeft.y + bottomRight.y, window->GetUnitHeight(), 2.0f) << "halfway down";
    // Drawn there: its title band along its top, the bar beside it.
    EXPECT_TRUE(All(topLeft.x + 80.0f, topLeft.y + 110.0f, bottomRight.x - 80.0f, topLeft.y + 114.0f, Is(kPageBand)));
    EXPECT_TRUE(All(barLeft + 8.0f, topLeft.y + 110.0f, barLeft + 24.0f, topLeft.y + 114.0f, Is(kBar)));
}

}  // namespace
