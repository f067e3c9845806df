// The demo HUD's story skip button drawn in a real window with its own
// picture and font, and read back: its word fills the dark part of the
// button left of the arrows and stays inside the button, whichever corner
// anchors it.

#include <gtest/gtest.h>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/Scene.h"
#include "engine/widgets/Button.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

// The button's face (content/tools/make_hud.py) and its word.
constexpr DemoDraw::Rgb kWhite = 0xFFFFFF;

class SkipStoryButtonDrawTest : public DemoDraw::DemoWorld {};

TEST_F(SkipStoryButtonDrawTest, ItsWordStandsLeftOfTheArrowsInsideTheButton) {
    KX::Scene* scene = world.ShowProbeScene();
    ASSERT_NE(scene, nullptr);
    RunCheckoutFile("content/script/Hud.lua");
    const KX::LuaVar blueprint = world.State()->GetGlobals().Get("blueprints").Get("skip_story");
    KX::SmartPtr<KX::Button> skip =
        KX::SmartPtrCast<KX::Button>(KX::ObjectFactory::GetMain()->CreateObjectFromDescription(blueprint));
    ASSERT_TRUE(skip);
    // The level fades it in; here it is shown at once, its bottom right
    // corner at the point.
    skip->SetAlpha(1.0f);
    skip->SetLocation(1200.0f, 700.0f);
    scene->AddChild(skip.Get());
    Draw(scene);

    const DemoDraw::ScreenRect button = DemoDraw::ScreenPlaceOf(skip.Get());
    const float width = button.right - button.left;
    const float arrows = button.left + width * 0.7f;
    const auto white = [](DemoDraw::Rgb p) { return Near(p, kWhite, 40); };
    // The word, in the dark part inside the white rim.
    EXPECT_GT(Count(button.left + 10.0f, button.top + 12.0f, arrows - 6.0f, button.bottom - 12.0f, white), 40);
    // The arrows are still there, and nothing of the word left of the button.
    EXPECT_GT(Count(arrows, button.top + 12.0f, button.right - 10.0f, button.bottom - 12.0f, white), 40);
    EXPECT_EQ(Count(button.left - 60.0f, button.top, button.left - 4.0f, button.bottom, white), 0);
}

}  // namespace
