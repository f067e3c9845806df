// The ward as a window narrower than 4:3 (1280 x 1024 pixels, 2048 x 1638.4
// units) shows it, drawn for real with the demo's floor and read back: the
// floor reaches the window's bottom edge all along, so the story's
// invitation to click on, which stands 80 units above that edge, stands on
// the floor and not half over the black below it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/framework/GameNode.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/game/shift/level/MazLevelLayoutFit.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

// The ward's tiles and their joints (content/art/level_floor.svg).
constexpr DemoDraw::Rgb kTile = 0xA8D8C0;
constexpr DemoDraw::Rgb kJoint = 0x86B9A2;
// Where the wards put their floor in the level (content/script/levels).
constexpr float kWardX = 189.5f;

class WardFloorDrawTest : public DemoDraw::DemoWorld {};

TEST_F(WardFloorDrawTest, TheFloorReachesTheBottomEdgeOfAWindowNarrowerThanFourToThree) {
    const float windowHeight = 2048.0f * 1024.0f / 1280.0f;
    const std::optional<LevelLayoutFit> fit = FitLevelToWindow(2048.0f, windowHeight);
    ASSERT_TRUE(fit.has_value());
    // The level placed as the fit places it, then raised so that the
    // window's bottom band lands inside the window these tests draw in.
    const float raise = windowHeight - 1000.0f;
    KX::SmartPtr<KX::GameNode> root(new KX::GameNode(KX::utf8string("window")));
    auto* level = new KX::Sprite(fit->offset.x, fit->offset.y - raise);
    root->AddChild(level);
    level->SetUniformScale(fit->scale);
    const std::shared_ptr<KX::Image> floor = KX::GetImageResource(KX::utf8string("level_floor:level"));
    ASSERT_NE(floor, nullptr);
    level->AddChild(new KX::Sprite(kWardX, 0.0f, floor));
    Draw(root.Get());

    const auto isFloor = [](DemoDraw::Rgb p) { return Near(p, kTile, 24) || Near(p, kJoint, 24); };
    // From the invitation's place down to the window's bottom edge.
    EXPECT_TRUE(All(0.0f, 1000.0f - 160.0f, 2048.0f, 999.0f, isFloor));
}

}  // namespace
