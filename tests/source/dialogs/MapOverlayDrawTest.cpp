// The map overlay's warm gradient drawn for real (Mesa under Xvfb) and read
// back: clear along the top, the warm colour at 58 of 255 along the bottom.

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/GameNode.h"
#include "engine/widgets/Sprite.h"
#include "source/dialogs/MapOverlay.h"
#include "tests/source/cm/objects/SpriteExtTestSupport.h"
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
    if (!drawn.Open()) GTEST_SKIP() << "no OpenGL window";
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

}  // namespace
