// The demo's typed line, drawn in a real window with its pictures and font
// and read back as a player sees it: the second week's cut-scene types its
// line in, so part way through only its first words stand, where the whole
// line puts them, and at the end the whole line does.

#include <gtest/gtest.h>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/TaskTickUpdate.h"
#include "source/cm/cinematics/CinematicWindow.h"
#include "source/cm/level/CinematicManager.h"
#include "source/utils/TypeLabel.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

using DemoDraw::Rgb;
using DemoDraw::ScreenPlaceOf;
using DemoDraw::ScreenRect;

bool IsInk(Rgb p) { return (p >> 16 & 0xFF) < 80 && (p >> 8 & 0xFF) < 80 && (p & 0xFF) < 80; }

class TypedLineDraw : public DemoDraw::DemoWorld {
protected:
    void Frame() {
        world.Tick(16);
        KX::TaskTickUpdate::TickTree(scene, 16);
        world.App().GetAnimTree()->Advance(16);
    }
    // The ink of the line's left and right halves.
    std::pair<int, int> Ink(TypeLabel& line) {
        const ScreenRect r = ScreenPlaceOf(&line);
        return {Count(r.left, r.top, r.MiddleX(), r.bottom, IsInk),
                Count(r.MiddleX(), r.top, r.right, r.bottom, IsInk)};
    }

    KX::Scene* scene = nullptr;
};

TEST_F(TypedLineDraw, TheSecondWeeksLineIsTypedInFromItsStart) {
    scene = world.ShowProbeScene();
    ASSERT_NE(scene, nullptr);
    RunCheckoutFile("content/script/Cinematics.lua");
    world.Run("dialogs = dialogs or {} dialogs.cinematic = { class = 'CinematicWindow' }");
    KX::SmartPtr<CinematicManager> manager(new CinematicManager());
    world.Root()->AddChild(manager.Get());
    manager->PlayCinematic(KX::utf8string("ward_second_week"));
    ASSERT_NE(manager->GetWindow(), nullptr);
    TypeLabel* line = nullptr;
    for (int frame = 0; frame < 1000 && !line; ++frame) {
        Frame();
        line = manager->GetWindow()->FindChild<TypeLabel>(KX::utf8string("week"), true);
    }
    ASSERT_NE(line, nullptr) << "the week's line never came";
    const int length = line->GetText().Length();
    ASSERT_GT(length, 20);
    // Nothing typed yet: the hall behind the line.
    EXPECT_EQ(line->GetCharacterIndex(), 0);
    Draw(scene);
    const auto [hallLeft, hallRight] = Ink(*line);

    // A third of a second in: the first words only, on the left.
    for (int frame = 0; frame < 20; ++frame) Frame();
    Draw(scene);
    EXPECT_GT(line->GetCharacterIndex(), 3);
    EXPECT_LT(line->GetCharacterIndex(), length / 2);
    const auto [typedLeft, typedRight] = Ink(*line);
    EXPECT_GT(typedLeft, hallLeft);
    EXPECT_EQ(typedRight, hallRight);

    // Then the whole line, its first words where they stood.
    for (int frame = 0; frame < 60; ++frame) Frame();
    Draw(scene);
    EXPECT_GE(line->GetCharacterIndex(), length);
    const auto [wholeLeft, wholeRight] = Ink(*line);
    EXPECT_GT(wholeLeft, typedLeft);
    EXPECT_GT(wholeRight, hallRight);
}

}  // namespace
