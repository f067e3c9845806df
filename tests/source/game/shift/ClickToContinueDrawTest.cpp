// The demo HUD's "Click to continue" drawn in a real window with its own
// font over the ward's floor, and read back: its letters stand out from the
// pale floor, not white on it.

#include <gtest/gtest.h>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/Scene.h"
#include "engine/widgets/Sprite.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

bool IsDark(DemoDraw::Rgb p) { return (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) < 200; }

class ClickToContinueDrawTest : public DemoDraw::DemoWorld {};

TEST_F(ClickToContinueDrawTest, ItsWordsReadOnTheWardsPaleFloor) {
    KX::Scene* scene = world.ShowProbeScene();
    ASSERT_NE(scene, nullptr);
    RunCheckoutFile("content/script/Hud.lua");
    KX::SmartPtr<KX::Sprite> floor =
        KX::SmartPtrCast<KX::Sprite>(KX::ObjectFactory::GetMain()->CreateObjectFromDescription(
            world.Run("return { class = 'Sprite', image = 'level_floor:level' }")));
    const KX::LuaVar blueprint = world.State()->GetGlobals().Get("blueprints").Get("click_to_continue");
    KX::SmartPtr<KX::Sprite> label =
        KX::SmartPtrCast<KX::Sprite>(KX::ObjectFactory::GetMain()->CreateObjectFromDescription(blueprint));
    ASSERT_TRUE(floor && label);
    scene->AddChild(floor.Get());
    // The level fades it in at the bottom middle; here it shows at once over
    // the floor's tiles.
    label->SetAlpha(1.0f);
    label->SetLocation(1024.0f, 1200.0f);
    scene->AddChild(label.Get());
    Draw(scene);

    const DemoDraw::ScreenRect words = DemoDraw::ScreenPlaceOf(label.Get());
    ASSERT_GT(words.right - words.left, 100.0f);
    EXPECT_GT(Count(words.left, words.top, words.right, words.bottom, IsDark), 300) << "ink around the letters";
    EXPECT_GT(Count(words.left, words.top, words.right, words.bottom, Is(0xFFFFFF, 30)), 300) << "the letters";
}

}  // namespace
