// The demo's side menu drawn open in a real window with its own pictures
// and fonts, and read back: on the map and in a shift every button, and the
// button that resumes, lies whole on the bar, with the bar's blue on both
// sides of it.

#include <gtest/gtest.h>

#include <vector>

#include "engine/framework/Scene.h"
#include "engine/widgets/Button.h"
#include "source/dialogs/MenuDialog.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

constexpr DemoDraw::Rgb kBar = 0x2B4F6F;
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
