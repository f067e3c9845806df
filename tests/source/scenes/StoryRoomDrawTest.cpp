// The demo's story room drawn in the two windows players have, with its own
// pictures, scene and level, and read back: the room carries its title
// beside the way back, the diamonds' counter lies wholly inside the window,
// and the room's items stand as the player has them: the fish tank, a gift
// of the second week's first day, is not there in the first week.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/framework/SceneManager.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/cm/level/Level.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/VTMetagameScene.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

// Runs the checkout's own story room scripts in a headless world, once for each window size, and
// checks the room by node places, drawn pixels and the state of the level's objects. SetUp has to
// finish first, because it loads the episodes, links the content folders and puts the player at a
// known point. Enter then brings the room up through the scene manager. The first test draws once
// and measures the result; the second changes the player's progress and activates the same room
// again.
struct StoryWindow {
    int width, height;
};

class StoryRoomDrawTest : public DemoDraw::DemoWorld, public ::testing::WithParamInterface<StoryWindow> {
protected:
    // The window's size has to be in the start script that the base class receives, so it is read
    // while the bases are still being constructed. That works because gtest's GetParam is static.
    // Both windows use 2048 x 1536 units: 1024 x 768 has that same shape, while 1280 x 1024 is
    // taller for its width.
    StoryRoomDrawTest()
        : DemoDraw::DemoWorld(std::string(GameTest::kHeadlessScript) + "{ name = 'GameWindow', width = " +
                              std::to_string(GetParam().width) + ", height = " + std::to_string(GetParam().height) +
                              ", unitWidth = 2048, unitHeight = 1536 },\n{ name = 'Renderer' },\n") {}

    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the steps below would run on a half-built world.
        if (HasFatalFailure()) return;
        RunCheckoutFile("content/script/Episodes.lua");
        auto config = std::make_shared<EpisodesConfig>();
        // Setup reads the script's globals, so Episodes.lua has to have run before it.
        config->Setup(world.State()->GetGlobals());
        world.App().SetEpisodesConfig(config);
        for (const char* file :
             {"content/script/Dialogs.lua", "content/script/StoryAnimations.lua", "content/script/StoryRoom.lua"})
            RunCheckoutFile(file);
        world.Run("dialogFadeTime = 200\nscenes.map = { class = 'Scene', name = 'map' }");
        const char* source = std::getenv("KX_SOURCE_DIR");
        const std::filesystem::path script = std::filesystem::path(source ? source : ".") / "content/script";
        // The room and its level are opened by paths under "script/", so these folders are linked
        // into the working directory. This overload throws if a link can't be made, which fails
        // the test here rather than later in a missing file.
        for (const char* folder : {"rooms", "levels", "animations"})
            std::filesystem::create_directory_symlink(script / folder, std::filesystem::path("script") / folder);
        player = GetCurrentMazPlayer();
        ASSERT_NE(player, nullptr);
        // Progress is cleared before the room is entered, so that the tank's absence comes from a
        // fresh player and not from an earlier state.
        player->ResetProgress();
        player->SetLevelFile(KX::utf8string("script/levels/ward_day2.lua"));
    }

    VTMetagameScene* Enter() {
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        scenes->GotoScene(KX::utf8string("storyroom"), 0, 0);
        // 30 frames of 16 ms give 480 ms, more than the 200 ms of dialogFadeTime. If another scene
        // is active by then, the cast gives null and the caller's ASSERT reports it.
        for (int frame = 0; frame < 30; ++frame) scenes->Update(16);
        return dynamic_cast<VTMetagameScene*>(scenes->GetActiveScene().Get());
    }
    static KX::Sprite* Node(VTMetagameScene& room, const char* name) {
        return room.FindChild<KX::Sprite>(KX::utf8string(name), true);
    }
    float WindowHeight() const { return float(Height()) / Scale(); }

    MazPlayer* player = nullptr;
};

TEST_P(StoryRoomDrawTest, TheRoomHasItsTitleBesideTheWayBackAndItsCounterInsideTheWindow) {
    VTMetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    Draw(room);
    auto* title = dynamic_cast<KX::Label*>(Node(*room, "title"));
    // A missing title is noted without ending the test, so that the counter below is still
    // checked.
    EXPECT_NE(title, nullptr) << "no title";
    if (title) {
        EXPECT_TRUE(title->IsVisible());
        EXPECT_EQ(title->GetText(), world.Run("return texts.STORYROOM_TITLE").ToString());
        const DemoDraw::ScreenRect words = DemoDraw::ScreenPlaceOf(title);
        const DemoDraw::ScreenRect back = DemoDraw::ScreenPlaceOf(Node(*room, "back"));
        EXPECT_GE(words.left, back.right) << "the title under the back button";
        EXPECT_GE(words.top, 0.0f);
        // White letters with a dark rim on the wall.
        EXPECT_GT(Count(words.left, words.top, words.right, words.bottom, Is(0xFFFFFF, 20)), 100);
        // In either language the title ends before the counter begins.
        const DemoDraw::ScreenRect icon = DemoDraw::ScreenPlaceOf(Node(*room, "icon"));
        EXPECT_LT(words.right, icon.left);
        // Running the German texts replaces the table but not the label's text, so the title is
        // set by hand. Nothing is drawn again: only the label's new extent is compared, with the
        // counter's place measured before.
        RunCheckoutFile("content/de.lproj/script/Text.lua");
        title->SetText(world.Run("return texts.STORYROOM_TITLE").ToString());
        EXPECT_LT(DemoDraw::ScreenPlaceOf(title).right, icon.left) << title->GetText().c_str();
    }

    KX::Sprite* counter = Node(*room, "hud_diamond");
    ASSERT_NE(counter, nullptr);
    const DemoDraw::ScreenRect box = DemoDraw::ScreenPlaceOf(counter);
    EXPECT_GE(box.top, 4.0f) << "the counter's box cut by the window's top edge";
    // The box's rim along its top, in the window.
    EXPECT_GT(Count(box.left, box.top, box.right, box.top + 8.0f, Is(0x1D6F65, 30)), 20);
}

TEST_P(StoryRoomDrawTest, TheFishTankStandsInTheRoomOnlyOnceTheSecondWeeksFirstDayIsDone) {
    VTMetagameScene* room = Enter();
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->GetLevel(), nullptr);
    Object* tank = room->GetLevel()->GetObject(KX::utf8string("s4"));
    // The tank has to exist even when the player doesn't have it: the room hides the object and
    // does not leave it out.
    ASSERT_NE(tank, nullptr);
    EXPECT_FALSE(tank->IsVisible()) << "the first week's room holds the second week's gift";

    ASSERT_TRUE(player->UnlockLevel(2, 2));
    // Hiding and activating makes the room look at the player's progress again without a change of
    // scene. The level and the tank are then fetched anew, so the check doesn't rest on pointers
    // from before the activation.
    room->Hide();
    room->Activate();
    ASSERT_NE(room->GetLevel(), nullptr);
    tank = room->GetLevel()->GetObject(KX::utf8string("s4"));
    ASSERT_NE(tank, nullptr);
    EXPECT_TRUE(tank->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Windows, StoryRoomDrawTest, ::testing::Values(StoryWindow{1024, 768}, StoryWindow{1280, 1024}),
                         [](const ::testing::TestParamInfo<StoryWindow>& info) {
                             // The size becomes the end of the test's name, as in "1024x768".
                             // gtest takes only letters, digits and underscores there, so the "x"
                             // can't be a sign such as "*".
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
