// The demo's first cut-scene, "ward_morning", played in a real window with
// its own pictures and read back at its two tutorial steps: each prompt
// stands beside what it names, never over the door or the heroine, and
// inside a 4:3 and a 5:4 screen (the scene is laid out alike on both, the
// 5:4 one 1920 units wide), in English and in German; the door clicked
// stays open, and what the player drags is the trolley.

#include <gtest/gtest.h>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/cm/cinematics/CinematicObject.h"
#include "source/cm/cinematics/CinematicTask.h"
#include "source/cm/cinematics/CinematicWindow.h"
#include "source/cm/level/CinematicManager.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

// The hall's second door and the colours of the pictures
// (content/tools/make_cinematics.py): the closed door's leaf and pane, the
// corridor seen through the opened one, the trolley's shelves and the old
// yellow knob.
constexpr float kDoorX = 1100.0f, kDoorY = 520.0f, kDoorW = 380.0f, kDoorH = 640.0f;
constexpr DemoDraw::Rgb kCorridor = 0xFBF4E2;
constexpr DemoDraw::Rgb kDoorLeaf = 0x8FB8C9;
constexpr DemoDraw::Rgb kTeal = 0x2F8F8A;
constexpr DemoDraw::Rgb kKnob = 0xFFE066;
// The narrowest screen the scene is shown on: 5:4.
constexpr float kNarrowWidth = 1920.0f;

bool Overlap(const DemoDraw::ScreenRect& a, const DemoDraw::ScreenRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool IsDark(DemoDraw::Rgb p) { return (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) < 150; }

class WardMorningDraw : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        RunCheckoutFile("content/script/Cinematics.lua");
        world.Run("dialogs = dialogs or {} dialogs.cinematic = { class = 'CinematicWindow', name = 'cinematic' }");
        scene = world.ShowProbeScene();
    }
    void Frame() {
        world.Tick(16);
        KX::TaskTickUpdate::TickTree(scene, 16);
        world.App().GetAnimTree()->Advance(16);
    }
    bool Runs(const char* id) const {
        for (CinematicTask* task : manager->GetRunning())
            if (task->GetId() == id) return true;
        return false;
    }
    // Frames until the task runs (at most 20 s of the scene), then a second
    // for it to settle.
    bool PlayUntil(const char* id) {
        for (int frame = 0; frame < 1250 && !Runs(id); ++frame) Frame();
        for (int frame = 0; frame < 60; ++frame) Frame();
        return Runs(id);
    }
    DemoDraw::ScreenRect PlaceOf(const char* name) {
        auto* sprite = manager->GetWindow()->FindChild<KX::Sprite>(KX::utf8string(name), true);
        EXPECT_NE(sprite, nullptr) << name;
        return sprite ? DemoDraw::ScreenPlaceOf(sprite) : DemoDraw::ScreenRect{0, 0, 0, 0};
    }
    DemoDraw::ScreenRect Door() {
        KX::GameNode* layer = manager->GetWindow()->GetObjectsLayer();
        const KX::Pointf a = layer->LocalToGlobal(kDoorX, kDoorY, true);
        const KX::Pointf b = layer->LocalToGlobal(kDoorX + kDoorW, kDoorY + kDoorH, true);
        return {a.x, a.y, b.x, b.y};
    }
    // A prompt's text beside the door and her, whole on a 5:4 screen and
    // between the bars, dark letters on a light ground.
    void ExpectBeside(const char* name) {
        SCOPED_TRACE(name);
        const DemoDraw::ScreenRect prompt = PlaceOf(name);
        EXPECT_FALSE(Overlap(prompt, Door())) << "over the door";
        EXPECT_FALSE(Overlap(prompt, PlaceOf("nurse"))) << "over her";
        EXPECT_GE(prompt.left, 0.0f);
        EXPECT_LE(prompt.right, kNarrowWidth);
        EXPECT_GE(prompt.top, 200.0f);
        EXPECT_LE(prompt.bottom, manager->GetWindow()->GetHeight() - 200.0f);
        EXPECT_GT(Count(prompt.left, prompt.top, prompt.right, prompt.bottom, IsDark), 400) << "its letters";
    }

    // The cut-scene played up to its trolley, in the texts read last.
    void Play();

    KX::Scene* scene = nullptr;
    KX::SmartPtr<CinematicManager> manager;
};

TEST_F(WardMorningDraw, ThePromptsStandBesideTheDoorAndHerTheDoorStaysOpenAndTheTrolleyIsDrawn) {
    ASSERT_NE(scene, nullptr);
    for (const char* texts : {"content/script/Text.lua", "content/de.lproj/script/Text.lua"}) {
        SCOPED_TRACE(texts);
        RunCheckoutFile(texts);
        manager = new CinematicManager();
        Play();
        manager->EndCinematic();
        for (int frame = 0; frame < 5; ++frame) Frame();
        KX::GameNode::Detach(manager.Get());
    }
}

void WardMorningDraw::Play() {
    world.Root()->AddChild(manager.Get());
    manager->PlayCinematic(KX::utf8string("ward_morning"));
    ASSERT_NE(manager->GetWindow(), nullptr);

    ASSERT_TRUE(PlayUntil("door"));
    Draw(scene);
    ExpectBeside("doorHint");
    const DemoDraw::ScreenRect door = Door();
    // Below the knob, right of the pointer's ring.
    const float middleX = door.left + (door.right - door.left) * 0.8f;
    const float middleY = door.top + (door.bottom - door.top) * 0.62f;
    EXPECT_TRUE(Near(At(middleX, middleY), kDoorLeaf, 24)) << "closed: " << std::hex << At(middleX, middleY);

    auto* pointer = manager->GetWindow()->FindChild<KX::Button>(KX::utf8string("button"), true);
    ASSERT_NE(pointer, nullptr);
    pointer->Click();
    ASSERT_TRUE(PlayUntil("trolley"));
    Draw(scene);
    EXPECT_TRUE(Near(At(middleX, middleY), kCorridor, 24)) << "opened: " << std::hex << At(middleX, middleY);
    ExpectBeside("dragHint");

    const DemoDraw::ScreenRect trolley = PlaceOf("trolleyHandle");
    EXPECT_GT(Count(trolley.left, trolley.top, trolley.right, trolley.bottom, Is(kTeal, 24)), 200) << "its shelves";
    EXPECT_LT(Count(trolley.left, trolley.top, trolley.right, trolley.bottom, Is(kKnob, 24)), 20) << "a knob";
}

}  // namespace
