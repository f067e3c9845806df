// The demo HUD's challenge bar drawn in a real window with its own pictures
// and fonts, and read back: the round part carries its progress ring round
// its own middle, whether the panel beside it is open or closed, and the
// full ring shows teal, or red while the challenge is in alert.

#include <gtest/gtest.h>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/Scene.h"
#include "engine/widgets/Button.h"
#include "source/cm/objects/ThresholdSprite.h"
#include "source/game/challenges/ChallengeBar.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

constexpr DemoDraw::Rgb kDisc = 0xF7F3E8;
constexpr DemoDraw::Rgb kGutter = 0xB9C2C9;
constexpr DemoDraw::Rgb kTeal = 0x2A9D8F;
constexpr DemoDraw::Rgb kRed = 0xD1495B;
// The ring's radius in units: the middle of its stroke.
constexpr float kRingRadius = 54.0f;

class ChallengeBarDemoDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        ASSERT_NE(world.ShowProbeScene(), nullptr);
        RunCheckoutFile("content/script/Hud.lua");
        const KX::LuaVar hud = world.State()->GetGlobals().Get("scenes").Get("game").Get("guiHud");
        KX::SmartPtr<KX::RefCount> made =
            KX::ObjectFactory::GetMain()->CreateObjectFromDescription(hud.Get("children").Get(1));
        bar = KX::SmartPtrCast<ChallengeBar>(made);
        ASSERT_TRUE(bar);
        // In the middle of the screen rather than at its edge, so that the
        // open panel shows too.
        bar->SetLocation(1400.0f, 300.0f);
        bar->Show(false);
        Scene()->AddChild(bar.Get());
    }
    KX::Scene* Scene() { return world.App().GetSceneManager()->GetActiveScene().Get(); }

    KX::SmartPtr<ChallengeBar> bar;
};

TEST_F(ChallengeBarDemoDrawTest, TheRingGoesRoundTheMiddleOfTheRoundPart) {
    for (const float sliderX : {0.0f, -600.0f}) {
        SCOPED_TRACE(sliderX);
        bar->GetSlider()->SetX(sliderX);
        Draw(Scene());
        KX::Button* circle = bar->GetCircle();
        const float x = circle->GetScreenX();
        const float y = circle->GetScreenY();
        EXPECT_TRUE(Near(At(x, y), kDisc)) << std::hex << At(x, y);
        // Above, below, left and right of the middle: the empty ring.
        const float offsets[][2] = {
            {0.0f, -kRingRadius}, {0.0f, kRingRadius}, {-kRingRadius, 0.0f}, {kRingRadius, 0.0f}};
        for (const auto& offset : offsets) {
            const DemoDraw::Rgb got = At(x + offset[0], y + offset[1]);
            EXPECT_TRUE(Near(got, kGutter)) << offset[0] << "," << offset[1] << ": " << std::hex << got;
        }
    }
}

// The stroke's outer half carries the normal fill, its inner half the
// alert's: in units, the middles of the two halves.
TEST_F(ChallengeBarDemoDrawTest, TheFullRingIsTealAndRedWhileInAlert) {
    struct Case {
        const char* fill;
        DemoDraw::Rgb outer;
        DemoDraw::Rgb inner;
    };
    const Case cases[] = {
        {"challenge_fill:gamescene", kTeal, kGutter},
        {"challenge_fill_red:gamescene", kGutter, kRed},
        {"challenge_fill:gamescene", kTeal, kGutter},
    };
    bar->GetRing()->SetProgress(1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        bar->SetFillImage(KX::utf8string(c.fill));
        Draw(Scene());
        KX::Button* circle = bar->GetCircle();
        const float x = circle->GetScreenX();
        const float y = circle->GetScreenY();
        const float directions[][2] = {{0.0f, -1.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}};
        for (const auto& d : directions) {
            const DemoDraw::Rgb outer = At(x + d[0] * 58.0f, y + d[1] * 58.0f);
            const DemoDraw::Rgb inner = At(x + d[0] * 50.0f, y + d[1] * 50.0f);
            EXPECT_TRUE(Near(outer, c.outer)) << d[0] << "," << d[1] << ": " << std::hex << outer;
            EXPECT_TRUE(Near(inner, c.inner)) << d[0] << "," << d[1] << ": " << std::hex << inner;
        }
    }
}

}  // namespace
