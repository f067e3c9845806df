// The map overlay's warm gradient drawn for real (Mesa under Xvfb) and read
// back: clear along the top, the warm colour at 58 of 255 along the bottom;
// and the demo's title screen with its own pictures: the heroine stands
// whole on the grass, none of its buttons over her.

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/GameNode.h"
#include "engine/widgets/Sprite.h"
#include "source/dialogs/MapOverlay.h"
#include "tests/source/cm/objects/SpriteExtTestSupport.h"
#include "tests/source/dialogs/DemoDrawSupport.h"
#include "tests/support/DisplayTurn.h"

namespace {

const std::string kOverlayWindowedGame = std::string(GameTest::kHeadlessScript) +
                                         "{ name = 'GameWindow', width = 256, height = 192, unitWidth = 1024, "
                                         "unitHeight = 768 },\n";

struct OverlayTurnFirst {
    KX::Test::DisplayTurn turn;
};

class MapOverlayDrawTest : private OverlayTurnFirst, public ::testing::Test {
protected:
    MapOverlayDrawTest() : world(kOverlayWindowedGame.c_str()) {}
    LevelTest::LevelWorld world;
    SpriteExtTest::DrawnLevel drawn;
};

TEST_F(MapOverlayDrawTest, TheGradientBehindTheOverlayIsClearAtTheTopAndWarmAtTheBottom) {
    if (!drawn.Open()) FAIL() << "no OpenGL window";
    ASSERT_TRUE(world.Started());
    KX::SmartPtr<KX::GameNode> root(new KX::GameNode(KX::utf8string("drawn")));
    root->AddChild(new KX::Sprite(0.0f, 0.0f, drawn.Solid(0x000000, 128, 128)));
    // Twice as wide as the overlay, as tall: the gradient covers the window.
    KX::SmartPtr<MapOverlay> overlay(new MapOverlay());
    overlay->SetName("MapOverlay");
    overlay->SetWidth(64.0f);
    overlay->SetHeight(128.0f);
    overlay->doDarkenBackground = false;
    root->AddChild(overlay.Get());
    overlay->Show();
    KX::Sprite* gradient = overlay->GetGradient();
    ASSERT_NE(gradient, nullptr);
    ASSERT_EQ(gradient->GetParent(), root.Get());
    gradient->SetAlpha(1.0f);
    drawn.Draw(root.Get());

    const uint32_t top = drawn.Pixel(64, 1);
    const uint32_t bottom = drawn.Pixel(64, 126);
    EXPECT_TRUE(SpriteExtTest::DrawnLevel::Near(top, 0x000000)) << std::hex << top;
    // 255, 241, 198 at 58 of 255 over black.
    EXPECT_TRUE(SpriteExtTest::DrawnLevel::Near(bottom, 0x3A372D)) << std::hex << bottom;
    // Halfway down it is halfway there.
    const uint32_t middle = drawn.Pixel(120, 64);
    EXPECT_NEAR(int(middle >> 16), 29, 3) << std::hex << middle;
}

// The heroine's legs in her picture (content/tools/make_front_end.py,
// overlay_heroine: 240 x 480 drawn at twice its size), left, top, right and
// bottom in her own units, and their colour.
constexpr float kLegs[2][4] = {{140.0f, 740.0f, 220.0f, 940.0f}, {260.0f, 740.0f, 340.0f, 940.0f}};
constexpr DemoDraw::Rgb kLegBlue = 0x6AA6C8;
// The grass along the bottom of the title screen's background.
constexpr DemoDraw::Rgb kGrass = 0x7CB86A;

class TitleScreenDrawTest : public DemoDraw::DemoWorld {};

TEST_F(TitleScreenDrawTest, TheHeroineStandsWholeWithNoButtonOverHer) {
    ASSERT_NE(world.ShowProbeScene(), nullptr);
    RunCheckoutFile("content/script/Dialogs.lua");
    KX::Scene* scene = world.App().GetSceneManager()->GetActiveScene().Get();
    KX::SmartPtr<MapOverlay> overlay = CreateDialogOf<MapOverlay>(scene, KX::utf8string("map_overlay"));
    ASSERT_TRUE(overlay);
    scene->ShowDialog(KX::SmartPtr<KX::Dialog>(overlay.Get()));
    Draw(scene);
    auto* heroine = overlay->FindChild<KX::Sprite>(KX::utf8string("maren"), true);
    ASSERT_NE(heroine, nullptr);
    for (const auto& leg : kLegs) {
        // A little inside the leg, clear of its antialiased edges.
        const KX::Pointf a = heroine->LocalToGlobal(leg[0] + 4.0f, leg[1] + 4.0f, true);
        const KX::Pointf b = heroine->LocalToGlobal(leg[2] - 4.0f, leg[3] - 4.0f, true);
        EXPECT_TRUE(All(a.x, a.y, b.x, b.y, Is(kLegBlue))) << "a leg covered at " << a.x << ", " << a.y;
        // She stands on the grass: it is right below her feet.
        const KX::Pointf below = heroine->LocalToGlobal((leg[0] + leg[2]) / 2.0f, leg[3] + 4.0f, true);
        EXPECT_TRUE(Near(At(below.x, below.y), kGrass)) << "floating at " << below.x << ", " << below.y;
    }
}

}  // namespace
