#include <gtest/gtest.h>

#include <string>

#include "engine/framework/AnimTree.h"
#include "engine/framework/SceneManager.h"
#include "engine/graphics/RenderState.h"
#include "engine/io/PlayerManager.h"
#include "engine/widgets/Layer.h"
#include "source/cm/level/LevelLayer.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/scenes/GameScene.h"
#include "tests/source/game/shift/ShiftTestSupport.h"

namespace {

// A shift's level shown in the "game" scene with the scene's bar and menu
// bar; it logs each initialisation.
constexpr const char* kLevelFile = R"(
    levelDesc = { class = "MazLevel", onLevelInitialized = function() log("initialised") end }
)";

class MazLevelChoiceEndTest : public ShiftTest::ShiftFixture {
protected:
    void SetUp() override {
        ShiftFixture::SetUp();
        world.Run("scenes.game.guiBar = { class = 'Sprite' }; scenes.game.menuBar = { class = 'Sprite' }");
    }

    // The player's shift `shift` of episode 1, shown in the "game" scene.
    MazLevel* Show(int shift, const std::string& script = kLevelFile) {
        player->SetCurrentLevel(1, shift, 1);
        return Open(script);
    }

    void Advance(int ms) { world.App().GetAnimTree()->Advance(ms); }
    int Initialised() { return Count("initialised"); }
    // The chooser has no shop to offer yet and ends at once, so it is held
    // open here by hand: its state, its layers back and the HUD hidden.
    static void HoldChooserOpen(MazLevel* level) {
        level->SetShiftState(ShiftState::Chooser);
        for (int index : {5, 6}) {
            level->GetLayer(index)->SetObsolete(false);
            level->GetLayer(index)->SetVisible(true);
        }
        level->GetLayer(3)->SetVisible(false);
    }
    // The menu bar the scene's description made, in layer 6.
    static KX::GameNode* MenuBar(MazLevel* level) { return level->GetLayer(6)->GetFirstChild(); }

    // The scene's black overlay, or null.
    KX::Sprite* Overlay() const {
        for (KX::GameNode* node = scene->GetComponents()->GetFirstChild(); node; node = node->GetNextSibling()) {
            auto* sprite = dynamic_cast<KX::Sprite*>(node);
            if (sprite && sprite->GetDrawKind() == KX::eDrawColor) return sprite;
        }
        return nullptr;
    }
};

TEST_F(MazLevelChoiceEndTest, TheBlackFadeTakesInputAwaySkipsTheChoiceAtItsHeightAndThenLeaves) {
    MazLevel* level = Show(2);
    ASSERT_NE(level, nullptr);
    HoldChooserOpen(level);
    const int before = Initialised();

    scene->HandleCommand("choice_continue", nullptr);
    KX::SmartPtr<KX::Sprite> overlay(Overlay());
    ASSERT_NE(overlay.Get(), nullptr);
    EXPECT_FALSE(scene->IsSelfInputActive());
    EXPECT_FALSE(scene->IsChildrenInputActive());
    Advance(199);
    EXPECT_TRUE(level->IsChooserOpen());
    EXPECT_FALSE(level->GetLayer(6)->IsObsolete());
    Advance(1);
    EXPECT_FALSE(level->IsChooserOpen());
    EXPECT_TRUE(level->GetLayer(3)->IsVisible());
    EXPECT_EQ(Initialised(), before + 1);
    EXPECT_TRUE(scene->IsSelfInputActive());
    EXPECT_FALSE(MenuBar(level)->IsVisible());
    for (int index : {5, 6}) EXPECT_TRUE(level->GetLayer(index)->IsObsolete()) << index;
    Advance(619);
    EXPECT_FALSE(overlay->IsObsolete());
    Advance(1);
    EXPECT_TRUE(overlay->IsObsolete());

    scene->HandleCommand("choice_continue_after", nullptr);
    Advance(1000);
    EXPECT_EQ(Initialised(), before + 1);
    EXPECT_TRUE(scene->IsSelfInputActive());
}

TEST_F(MazLevelChoiceEndTest, AChallengeShiftEndsTheChoiceWithAShortFadeOfTheChoiceLayers) {
    MazLevel* level = Show(3);
    ASSERT_NE(level, nullptr);
    HoldChooserOpen(level);
    KX::SmartPtr<LevelLayer> choice(level->GetLayer(6));
    const int before = Initialised();

    scene->HandleCommand("choice_continue", nullptr);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_TRUE(scene->IsSelfInputActive());
    EXPECT_EQ(Initialised(), before + 1);
    EXPECT_FALSE(level->GetTable().Get("hasStoryFadeOut").ToBoolean());
    Advance(100);
    EXPECT_NEAR(choice->GetColor().alpha, 0.5f, 0.01f);
    EXPECT_FALSE(choice->IsObsolete());
    Advance(100);
    EXPECT_TRUE(choice->IsObsolete());
}

TEST_F(MazLevelChoiceEndTest, AShiftThatSkipsTheChooserHidesTheMenuBarAndStartsAlsoWithoutABar) {
    // The episode list is read again with the level file, so the level file marks its shift.
    world.Run("scenes.game.guiBar = nil");
    MazLevel* level = Show(2, std::string(kLevelFile) + "episodeLevels[1].shifts[2][1].skipChooser = true\n");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Initialised(), 1);
    EXPECT_FALSE(level->IsChooserOpen());
    EXPECT_FALSE(MenuBar(level)->IsVisible());
    for (int index : {5, 6}) EXPECT_TRUE(level->GetLayer(index)->IsObsolete()) << index;

    // Without the skip the chooser ends by itself and leaves the menu bar.
    level = Show(2);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(MenuBar(level)->IsVisible());
}

}  // namespace
