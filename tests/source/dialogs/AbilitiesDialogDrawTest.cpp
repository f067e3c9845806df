// The demo's abilities screen drawn in a real window with its own pictures
// and fonts, and read back: it lies whole inside the window, each cast
// member's tab shows that member's face, and the player's money shows.

#include <gtest/gtest.h>

#include <functional>

#include "engine/framework/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/dialogs/AbilitiesDialog.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

// A face's skin, light or dark: warm, red above green above blue.
bool IsSkin(DemoDraw::Rgb p) {
    // Unpacks 0xRRGGBB. For example 0xE0B090 is 224, 176, 144: the channels fall in order and red
    // is 80 above blue, so it counts. A grey fails because its channels are equal, and the lowest
    // levels keep dark browns out.
    const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    return r > g && g > b && r - b > 50 && r >= 150 && g >= 100 && b >= 50;
}
// Each channel is judged by itself, so a strong blue such as 0x0000FF is not dark although its
// other two channels are 0.
bool IsDark(DemoDraw::Rgb p) { return (p >> 16 & 0xFF) < 60 && (p >> 8 & 0xFF) < 60 && (p & 0xFF) < 60; }

// Opens the dialog over the probe scene and draws it once in SetUp; the tests then only find
// widgets and read the pixels of that one picture.
class AbilitiesDialogDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        // Run before the dialog is asked for by name below, so that the demo's own layout is there
        // to be found.
        RunCheckoutFile("content/script/Minigames.lua");
        MazPlayer* player = world.App().GetCurrentMazPlayer();
        ASSERT_NE(player, nullptr);
        // Adds the difference, so the player ends with exactly 1234 whatever the profile held:
        // from 100 it adds 1134.
        player->AddCurrency(KX::utf8string(), 1234 - player->GetMoney());
        KX::Scene* scene = Scene();
        dialog = CreateDialogOf<AbilitiesDialog>(scene, KX::utf8string("abilitiesDialog"));
        ASSERT_TRUE(dialog);
        // Without the animation the single Draw below shows the dialog in its final place.
        dialog->doShowAnimation = false;
        scene->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        Draw(scene);
    }
    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }

    KX::SmartPtr<AbilitiesDialog> dialog;
};

TEST_F(AbilitiesDialogDrawTest, NothingOfItReachesTheWindowsEdges) {
    const auto& window = world.App().GetGameWindow();
    // These sizes are in the game's units, not in pixels.
    const float width = window->GetUnitWidth();
    const float height = window->GetUnitHeight();
    // Behind it the scene is black, darkened: the edges stay black.
    EXPECT_TRUE(All(width - 3.0f, 0.0f, width, height, IsDark)) << "the right edge";
    EXPECT_TRUE(All(0.0f, 0.0f, 3.0f, height, IsDark)) << "the left edge";
    EXPECT_TRUE(All(0.0f, 0.0f, width, 3.0f, IsDark)) << "the top edge";
    EXPECT_TRUE(All(0.0f, height - 3.0f, width, height, IsDark)) << "the bottom edge";
}

TEST_F(AbilitiesDialogDrawTest, EachTabShowsItsMembersFace) {
    for (const char* name : {"dolven_tab_closed", "quib_tab_closed", "quenby_tab_closed", "holbrin_tab_closed"}) {
        SCOPED_TRACE(name);
        auto* tab = dialog->FindChild<KX::Button>(KX::utf8string(name), true);
        ASSERT_NE(tab, nullptr);
        // The screen position is that of the anchor, so taking the anchor off gives the left edge:
        // 500 with an anchor of 88 starts at 412.
        const float left = tab->GetScreenX() - tab->GetAnchor().x;
        const float top = tab->GetScreenY() - tab->GetAnchor().y;
        const float right = left + tab->GetWidth();
        const float bottom = top + tab->GetHeight();
        // A test that accepts each pixel gives the area in pixels. It is the divisor below, so it
        // must not be 0.
        const int all = Count(left, top, right, bottom, [](DemoDraw::Rgb) { return true; });
        ASSERT_GT(all, 0);
        // The division drops the remainder, so at least 6 in 100 pixels must be skin: 1000 of
        // 18000 gives 5 and fails, 1080 gives 6 and passes.
        EXPECT_GT(Count(left, top, right, bottom, IsSkin) * 100 / all, 5) << "no face on the tab";
    }
}

TEST_F(AbilitiesDialogDrawTest, TheCloseButtonShowsItsCrossAndTheMoneyShowsOnALightPlate) {
    // Counts the pixels in a widget's rectangle that pass the test, with the edges found from
    // position and anchor as for the tabs.
    const auto within = [this](KX::Sprite* sprite, const std::function<bool(DemoDraw::Rgb)>& test) {
        const float left = sprite->GetScreenX() - sprite->GetAnchor().x;
        const float top = sprite->GetScreenY() - sprite->GetAnchor().y;
        return Count(left, top, left + sprite->GetWidth(), top + sprite->GetHeight(), test);
    };
    auto* close = dialog->FindChild<KX::Button>(KX::utf8string("close_abil"), true);
    ASSERT_NE(close, nullptr);
    EXPECT_GT(within(close, Is(0xFFFFFF, 3)), 20) << "the close button's cross";
    auto* gold = dialog->FindChild<KX::Label>(KX::utf8string("label_gold"), true);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->GetText(), "1234");
    const int all = within(gold, [](DemoDraw::Rgb) { return true; });
    ASSERT_GT(all, 0);
    EXPECT_GT(within(gold, IsDark), 20) << "the money's digits";
    // More than half of the label's pixels must be light. Only blue is looked at, so a pure yellow
    // would not count as light.
    EXPECT_GT(within(gold, [](DemoDraw::Rgb p) { return (p & 0xFF) > 200; }) * 2, all) << "the plate behind them";
}

// Along each bar its name, its price and its upgrade button stand on one
// line through the bar's middle.
TEST_F(AbilitiesDialogDrawTest, EachBarsNamePriceAndButtonStandOnItsMiddle) {
    // The middle row of the dark ink between two x (in units) over the
    // bar's height.
    const auto inkMiddle = [this](float left, float right, float top, float bottom) {
        // The mean height of the dark pixels, each row weighted by how many it has: 3 at y = 10
        // and 1 at y = 14 give (30 + 14) / 4 = 11. With no ink at all the answer is -1, which lies
        // too far from a bar's middle to pass.
        double sum = 0.0;
        int count = 0;
        // One step is one row of pixels, expressed in units.
        for (float y = top; y < bottom; y += 1.0f / Scale()) {
            const int row = Count(left, y, right, y + 1.0f / Scale(), IsDark);
            sum += double(row) * y;
            count += row;
        }
        return count > 0 ? float(sum / count) : -1.0f;
    };
    for (const char* name : {"bar_mov_dolven", "bar_con_dolven", "bar_prof_dolven", "bar_special_dolven"}) {
        SCOPED_TRACE(name);
        auto* bar = dialog->FindChild<KX::Sprite>(KX::utf8string(name), true);
        ASSERT_NE(bar, nullptr);
        auto* upgrade = bar ? bar->FindChild<KX::Button>(KX::utf8string("+button_full"), true) : nullptr;
        ASSERT_NE(upgrade, nullptr);
        // Relies on the 1234 from SetUp: the dialog hides the button of a bar whose next level
        // costs more than the player has.
        ASSERT_TRUE(upgrade->IsVisible());
        const float left = bar->GetScreenX() - bar->GetAnchor().x;
        const float top = bar->GetScreenY() - bar->GetAnchor().y;
        const float middle = top + bar->GetHeight() / 2.0f;
        const float button = upgrade->GetScreenX() - upgrade->GetAnchor().x;
        EXPECT_NEAR(upgrade->GetScreenY() - upgrade->GetAnchor().y + upgrade->GetHeight() / 2.0f, middle, 8.0f);
        EXPECT_NEAR(inkMiddle(left + 20.0f, left + 400.0f, top, top + bar->GetHeight()), middle, 8.0f) << "the name";
        // Stops 10 units short of the button, so that the button's own dark pixels do not shift
        // the mean.
        EXPECT_NEAR(inkMiddle(left + 900.0f, button - 10.0f, top, top + bar->GetHeight()), middle, 8.0f) << "the price";
    }
}

}  // namespace
