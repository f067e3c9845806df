// The demo's player list drawn open in a real window with its own pictures
// and fonts, and read back: the names stand in the middle of their buttons
// below the title band, the chosen player's button is framed on both sides,
// and add, remove and OK stand apart from each other inside the panel.

#include <gtest/gtest.h>

#include <memory>

#include "engine/framework/Scene.h"
#include "engine/io/PlayerManager.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/dialogs/PlayerSelectDialog.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

// The panel's paper and its title band (art/dialog_panel.svg).
constexpr DemoDraw::Rgb kListPaper = 0xFBF8F1;
constexpr DemoDraw::Rgb kListBand = 0x3D8FD1;

class PlayerSelectDialogDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        RunCheckoutFile("content/script/Dialogs.lua");
        world.Run("dialogs.player_select.doShowAnimation = false");
        KX::PlayerManager* players = world.App().GetPlayerManager().get();
        while (players->GetPlayers().Count() > 0) players->ErasePlayer(players->GetPlayers()[0]->GetName());
        for (const char* name : {"Ann", "Velmira", "Bob"})
            players->AddPlayer(std::make_shared<MazPlayer>(KX::utf8string(name)), false);
        players->SelectPlayerByName(KX::utf8string("Velmira"));
    }

    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }
    bool Paper(float left, float top, float right, float bottom) {
        return All(left, top, right, bottom, Is(kListPaper));
    }
};

TEST_F(PlayerSelectDialogDrawTest, NamesSitInTheirButtonsBelowTheBandAndTheButtonsStandApartInsideThePanel) {
    KX::SmartPtr<PlayerSelectDialog> list =
        CreateDialogOf<PlayerSelectDialog>(Scene(), KX::utf8string("player_select"));
    ASSERT_TRUE(list);
    Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(list.Get()));
    Draw(Scene());

    const DemoDraw::ScreenRect panel = DemoDraw::ScreenPlaceOf(list.Get());
    // Inside the panel's rim.
    const float inLeft = panel.left + 24.0f;
    const float inRight = panel.right - 24.0f;
    EXPECT_GE(panel.top, 0.0f);
    EXPECT_LE(panel.bottom, 1536.0f);

    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        KX::Button* button = list->GetNameButton(slot);
        KX::Label* label = list->GetNameLabel(slot);
        ASSERT_TRUE(button && label);
        const DemoDraw::ScreenRect place = DemoDraw::ScreenPlaceOf(button);
        const float mid = place.MiddleY();
        // Paper on either side of the button and of the chosen one's frame.
        EXPECT_TRUE(Paper(inLeft, mid, place.left - 24.0f, mid + 4.0f)) << "beside the button, on the left";
        EXPECT_TRUE(Paper(place.right + 24.0f, mid, inRight, mid + 4.0f)) << "beside the button, on the right";
        if (slot >= 3) continue;
        // The name in the middle of its button.
        const DemoDraw::ScreenRect name = DemoDraw::ScreenPlaceOf(label);
        EXPECT_NEAR(name.MiddleX(), place.MiddleX(), 4.0f);
        EXPECT_NEAR(name.MiddleY(), mid, 12.0f);
        EXPECT_GE(name.left, place.left);
        EXPECT_LE(name.right, place.right);
    }

    // The first name stands below the title band, on the paper.
    const DemoDraw::ScreenRect first = DemoDraw::ScreenPlaceOf(list->GetNameButton(0));
    EXPECT_TRUE(Paper(first.left, first.top - 14.0f, first.right, first.top - 4.0f)) << "the band above the first name";
    EXPECT_TRUE(Near(At(first.MiddleX(), panel.top + 40.0f), kListBand)) << "the title band";

    // The current player's button is framed on both sides; its middle is
    // the button's own.
    const DemoDraw::ScreenRect chosen = DemoDraw::ScreenPlaceOf(list->GetNameButton(1));
    const DemoDraw::Rgb frame = At(chosen.left - 10.0f, chosen.MiddleY());
    EXPECT_FALSE(Near(frame, kListPaper)) << std::hex << frame;
    EXPECT_TRUE(Near(At(chosen.right + 10.0f, chosen.MiddleY()), frame)) << "the frame on the right";
    const DemoDraw::Rgb other = At(first.left + 40.0f, first.MiddleY());
    EXPECT_TRUE(Near(At(chosen.left + 40.0f, chosen.MiddleY()), other)) << "the chosen button under a fill";

    // Add, remove and OK in a row inside the panel, paper between them, all
    // three wearing one picture (sampled left of the caption).
    float previousRight = inLeft;
    auto* addButton = list->FindChild<KX::Button>(KX::utf8string("add_Button"), true);
    ASSERT_NE(addButton, nullptr);
    const DemoDraw::ScreenRect add = DemoDraw::ScreenPlaceOf(addButton);
    const DemoDraw::Rgb addFace = At(add.left + 30.0f, add.MiddleY());
    for (const char* name : {"add_Button", "remove_Button", "OK_Button"}) {
        SCOPED_TRACE(name);
        auto* button = list->FindChild<KX::Button>(KX::utf8string(name), true);
        ASSERT_NE(button, nullptr);
        const DemoDraw::ScreenRect place = DemoDraw::ScreenPlaceOf(button);
        EXPECT_GE(place.top, first.bottom) << "below the names";
        EXPECT_LE(place.bottom, panel.bottom - 24.0f);
        EXPECT_TRUE(Near(At(place.left + 30.0f, place.MiddleY()), addFace)) << "the same picture as add";
        EXPECT_NEAR(place.bottom - place.top, add.bottom - add.top, 1.0f) << "as tall as add";
        EXPECT_TRUE(Paper(previousRight + 4.0f, place.MiddleY(), place.left - 4.0f, place.MiddleY() + 4.0f))
            << "paper before the button";
        previousRight = place.right;
    }
    EXPECT_LE(previousRight, inRight);
}

}  // namespace
