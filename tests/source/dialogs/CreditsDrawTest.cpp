// The demo's end credits drawn in a real window with its own pictures and
// fonts, and read back: the night-blue band stands at the screen's right and
// the credit lines come up on it.

#include <gtest/gtest.h>

#include "engine/framework/Scene.h"
#include "engine/widgets/Label.h"
#include "source/dialogs/CreditsDialog.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

constexpr DemoDraw::Rgb kCreditsBand = 0x1D2F4A;

class CreditsDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        RunCheckoutFile("content/script/Dialogs.lua");
        RunCheckoutFile("content/script/Credits.lua");
    }
    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }
};

TEST_F(CreditsDrawTest, TheEndCreditsBandStandsAtTheRightWithTheLinesOnIt) {
    KX::SmartPtr<CreditsDialog> credits = CreateDialogOf<CreditsDialog>(Scene(), KX::utf8string("credits"));
    ASSERT_TRUE(credits);
    credits->SetEndCreditsMode();
    credits->FindChild(KX::utf8string("background"), true)->SetVisible(true);
    credits->SetX(2048 - 1024 - 34);
    Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(credits.Get()));
    // As after its fade-in, which is the animation tree's.
    credits->SetAlpha(1.0f);
    // Ten seconds in: the first lines have come up from the bottom.
    for (int i = 0; i < 100; ++i) credits->Tick(100);
    Draw(Scene());
    // The band's blue at the right, above the lines; the ward's picture
    // (here the empty scene) at the left.
    EXPECT_TRUE(All(1500, 40, 2000, 120, Is(kCreditsBand, 40))) << std::hex << At(1550, 80);
    EXPECT_FALSE(Near(At(600, 700), kCreditsBand, 40));
    // Light lines on the band lower down.
    int light = 0;
    for (float y = 600; y < 1536; y += 4)
        for (float x = 1400; x < 2000; x += 4) light += (At(x, y) & 0xFF) > 0xC0 ? 1 : 0;
    EXPECT_GT(light, 50);
}

}  // namespace
