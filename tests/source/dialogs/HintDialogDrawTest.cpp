// The demo's tutorial hint drawn in a real window with its own pictures and
// fonts, and read back: its header stands in the panel's band, white on the
// band's blue, whatever height the hint's text gives the panel; its arrow
// leaves the panel at the corner towards the target, clear of the text.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/framework/Scene.h"
#include "engine/widgets/Sprite.h"
#include "source/dialogs/HintDialog.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/hints/Hints.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

constexpr DemoDraw::Rgb kBand = 0x3D8FD1;
constexpr DemoDraw::Rgb kArrow = 0xFFD23F;

bool IsWhite(DemoDraw::Rgb p) { return (p >> 16 & 0xFF) >= 248 && (p >> 8 & 0xFF) >= 248 && (p & 0xFF) >= 248; }

class HintDialogDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        RunCheckoutFile("content/script/Dialogs.lua");
    }

    // The hint about a target at the bottom right of the screen, laid out
    // above and left of it as the game lays it out; or about one at the
    // given place, with its pointer leaving from the given corner.
    KX::SmartPtr<HintDialog> ShowHint(const char* hintId, float targetX = 1700.0f, float targetY = 1200.0f,
                                      int pointer = HintDialogDescription::PointerAuto) {
        KX::Scene* scene = world.App().GetSceneManager()->GetActiveScene().Get();
        KX::SmartPtr<KX::Sprite> target(new KX::Sprite());
        target->SetSize(200.0f, 200.0f);
        target->SetLocation(targetX, targetY);
        scene->GetComponents()->AddChild(target.Get());
        auto description = std::make_shared<HintDialogDescription>();
        description->hintId = hintId;
        description->target = target.Get();
        description->pointerType = pointer;
        description->inDialogLayer = true;
        KX::SmartPtr<HintDialog> hint = Hints::ShowHintDialog(description, KX::utf8string("hint"));
        if (hint) hint->Layout();
        return hint;
    }
};

TEST_F(HintDialogDrawTest, TheHeaderStandsWhiteInThePanelsBandAtEveryHeight) {
    // A text of one line and one of three: the panel grows with its text.
    for (const char* text : {"HINT_TIP", "TrayIntroduction"}) {
        SCOPED_TRACE(text);
        KX::SmartPtr<HintDialog> hint = ShowHint(text);
        ASSERT_TRUE(hint);
        KX::Scene* scene = world.App().GetSceneManager()->GetActiveScene().Get();
        Draw(scene);
        const float left = hint->GetScreenX();
        const float top = hint->GetScreenY();
        const float bottom = top + hint->GetHeight();
        // The band: the rows down the panel's middle that show its blue.
        float bandBottom = top;
        for (float y = top; y < bottom && (Near(At(left + 150.0f, y), kBand) || y < top + 12.0f); y += 4.0f)
            bandBottom = y;
        EXPECT_GT(bandBottom, top + 40.0f) << "no band at the panel's top";
        const float headerLeft = left + hint->GetWidth() / 2.0f - 200.0f;
        const float headerRight = left + hint->GetWidth() / 2.0f + 200.0f;
        EXPECT_GT(Count(headerLeft, top, headerRight, bandBottom, IsWhite), 30) << "the header in the band";
        EXPECT_EQ(Count(headerLeft, bandBottom + 8.0f, headerRight, bottom - 8.0f, IsWhite), 0)
            << "white below the band";
        hint->Close();
        scene->RemoveDialog(KX::SmartPtr<KX::Dialog>(hint.Get()));
    }
}

TEST_F(HintDialogDrawTest, EachCornersArrowPointsOutOfThePanelTowardsItsTargetClearOfTheText) {
    // The target in the middle of the screen: each pointer puts the panel
    // on the side its corner names, the arrow between the two.
    const struct {
        int pointer;
        const char* corner;
        float dx, dy;  // from the panel's corner towards the target
    } corners[] = {
        {HintDialogDescription::PointerTopLeft, "top left", -1.0f, -1.0f},
        {HintDialogDescription::PointerTopRight, "top right", 1.0f, -1.0f},
        {HintDialogDescription::PointerBottomLeft, "bottom left", -1.0f, 1.0f},
        {HintDialogDescription::PointerBottomRight, "bottom right", 1.0f, 1.0f},
    };
    KX::Scene* scene = world.App().GetSceneManager()->GetActiveScene().Get();
    for (const auto& corner : corners) {
        SCOPED_TRACE(corner.corner);
        KX::SmartPtr<HintDialog> hint = ShowHint("TrayIntroduction", 924.0f, 668.0f, corner.pointer);
        ASSERT_TRUE(hint);
        Draw(scene);
        const float left = hint->GetScreenX();
        const float top = hint->GetScreenY();
        const float right = left + hint->GetWidth();
        const float bottom = top + hint->GetHeight();
        const int inside = Count(left, top, right, bottom, Is(kArrow, 30));
        // Beyond the corner, on the target's side of it.
        const float cornerX = corner.dx < 0.0f ? left : right;
        const float cornerY = corner.dy < 0.0f ? top : bottom;
        const float farX = cornerX + corner.dx * 200.0f;
        const float farY = cornerY + corner.dy * 200.0f;
        const int beyond = Count(std::min(cornerX, farX), std::min(cornerY, farY), std::max(cornerX, farX),
                                 std::max(cornerY, farY), Is(kArrow, 30));
        EXPECT_GT(beyond, 300) << "no arrow beyond the panel's corner";
        // Its tail may start just inside the corner's rounding.
        EXPECT_LT(inside, beyond / 4) << "the arrow lies over the panel";
        hint->Close();
        scene->RemoveDialog(KX::SmartPtr<KX::Dialog>(hint.Get()));
    }
}

}  // namespace
