// The demo's credits drawn in a real window with its own pictures and
// fonts, and read back: over the last level and beside the map the
// night-blue band stands at the screen's right and the credit lines come up
// on it, whole.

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

TEST_F(CreditsDrawTest, TheBandStandsAtTheRightWithTheLinesWholeOnIt) {
    for (const bool end : {true, false}) {
        SCOPED_TRACE(end ? "end credits" : "menu credits");
        KX::SmartPtr<CreditsDialog> credits = CreateDialogOf<CreditsDialog>(Scene(), KX::utf8string("credits"));
        ASSERT_TRUE(credits);
        // Where the level and the side menu put them.
        if (end) {
            credits->SetEndCreditsMode();
            ASSERT_NE(credits->FindChild(KX::utf8string("background"), true), nullptr);
            credits->FindChild(KX::utf8string("background"), true)->SetVisible(true);
            credits->SetX(2048 - 1024 - 34);
        } else {
            credits->SetX(1024);
        }
        Scene()->ShowDialog(KX::SmartPtr<KX::Dialog>(credits.Get()));
        // As after the fade-ins, which are the animation tree's.
        credits->SetAlpha(1.0f);
        KX::GameNode::VisitTree(credits.Get(), [](KX::GameNode* node) {
            if (auto* sprite = dynamic_cast<KX::Sprite*>(node)) sprite->SetAlpha(1.0f);
            return KX::eTraverseContinue;
        });
        // Ten seconds in: the first lines have come up from the bottom.
        for (int i = 0; i < 100; ++i) credits->Tick(100);
        Draw(Scene());
        // The band's blue at the right, above the lines; the scene behind
        // (here empty) at the left.
        EXPECT_TRUE(All(1500, 40, 2000, 120, Is(kCreditsBand, 40))) << std::hex << At(1550, 80);
        EXPECT_FALSE(Near(At(600, 700), kCreditsBand, 40));
        // Light lines on the band lower down, each whole on it.
        int light = 0;
        for (float y = 600; y < 1536; y += 4)
            for (float x = 1400; x < 2000; x += 4) light += (At(x, y) & 0xFF) > 0xC0 ? 1 : 0;
        EXPECT_GT(light, 50);
        // The band is 840 wide over the level, 1.2 times that beside the map.
        const float bandLeft = end ? 2048.0f - 840.0f : 2048.0f - 1008.0f;
        for (const auto& label : credits->GetLabels()) {
            if (!label->IsVisible()) continue;
            const float left = label->GetScreenX() - label->GetAnchor().x;
            EXPECT_GE(left, bandLeft) << label->GetText().c_str();
            EXPECT_LE(left + label->GetWidth(), 2048.0f) << label->GetText().c_str();
        }
        Scene()->RemoveDialog(KX::SmartPtr<KX::Dialog>(credits.Get()));
    }
}

}  // namespace
