// The demo's map after the first day with a trophy won, drawn in a real
// window and read back: the trophies' introduction stands beside the
// trophy button, and the diamonds' introduction that follows it stands
// whole on the screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/framework/SceneManager.h"
#include "source/dialogs/HintDialog.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/MazTrophyManager.h"
#include "source/scenes/MapScene.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

class MapIntroductionsDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        RunCheckoutFile("content/script/Episodes.lua");
        auto config = std::make_shared<EpisodesConfig>();
        config->Setup(world.State()->GetGlobals());
        world.App().SetEpisodesConfig(config);
        for (const char* file : {"content/script/Dialogs.lua", "content/script/GameScenes.lua"}) RunCheckoutFile(file);
        const char* source = std::getenv("KX_SOURCE_DIR");
        std::filesystem::create_directory_symlink(std::filesystem::path(source ? source : ".") / "content/script/rooms",
                                                  "script/rooms");
        player = world.App().GetCurrentMazPlayer();
        ASSERT_NE(player, nullptr);
        player->SetPlayerChanged(false);
        // The demo's second shift is a challenge: the first day won opens
        // the third; the room's own introduction already seen.
        player->UnlockLevel(1, 2);
        player->SetLastStartedShift(1, 3);
        player->SetNeverShowHint(KX::utf8string("METAGAME_HINT_2_1"));
        player->GetTrophyManager()->AwardTrophy(0, false);
    }

    MapScene* OpenMap() {
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        scenes->GotoScene(KX::utf8string("map"), 0, 0);
        Frames(30);
        return dynamic_cast<MapScene*>(scenes->GetActiveScene().Get());
    }
    void Frames(int n) {
        for (int frame = 0; frame < n; ++frame) {
            world.App().GetSceneManager()->Update(16);
            world.App().GetAnimTree()->Advance(16);
        }
    }
    HintDialog* OpenHint(MapScene& map) {
        for (const KX::SmartPtr<KX::Dialog>& dialog : map.GetDialogs())
            if (dialog->GetState() == KX::Dialog::kStateShown)
                if (auto* hint = dynamic_cast<HintDialog*>(dialog.Get())) return hint;
        return nullptr;
    }
    // Pixels of the hint panel's blue band anywhere on the screen.
    int BandPixels(float left, float right) const { return Count(left, 0.0f, right, ScreenHeight(), Is(kBand, 20)); }
    float ScreenHeight() const { return float(Height()) / Scale(); }
    // The band's whole area, as the panel is drawn (892 x 92 units inside its edge).
    float BandArea() const { return 880.0f * 88.0f * Scale() * Scale(); }

    static constexpr DemoDraw::Rgb kBand = 0x3D8FD1;
    static constexpr DemoDraw::Rgb kGold = 0xF6C945;
    static constexpr DemoDraw::Rgb kArrow = 0xFFD23F;

    MazPlayer* player = nullptr;
};

// The trophies' hint stands whole beside the trophy button, its arrow at
// the button and the trophy uncovered; the diamonds' introduction stands
// whole in the middle of the screen.
TEST_F(MapIntroductionsDrawTest, TheTrophiesHintPointsAtTheButtonAndTheDiamondsIntroductionStandsInTheMiddle) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    HintDialog* trophies = OpenHint(*map);
    ASSERT_NE(trophies, nullptr);
    ASSERT_EQ(trophies->GetDescription()->hintId, "TROPHIES_HINT");
    Draw(map);
    const float width = float(Width()) / Scale();
    const DemoDraw::ScreenRect trophy =
        DemoDraw::ScreenPlaceOf(map->FindChild<KX::Sprite>(KX::utf8string("trophy"), true));
    EXPECT_GT(Count(trophy.left, trophy.top, trophy.right, trophy.bottom, Is(kGold, 30)), 100) << "the trophy covered";
    EXPECT_GT(float(BandPixels(0.0f, width)), 0.9f * BandArea()) << "the panel leaves the screen";
    EXPECT_GT(Count(trophy.left - 250.0f, trophy.top, trophy.right, trophy.bottom + 250.0f, Is(kArrow, 30)), 50)
        << "no arrow at the trophy";

    trophies->Tick(HintDialog::kCloseGuardMs + 10);
    trophies->Close();
    Frames(30);
    EXPECT_EQ(OpenHint(*map), nullptr) << "the diamonds wait for the second shift, a challenge in the demo";
    map->ShowDiamondsHint();
    Frames(30);
    ASSERT_NE(OpenHint(*map), nullptr);
    Draw(map);
    const int left = BandPixels(0.0f, width / 2.0f);
    const int right = BandPixels(width / 2.0f, width);
    EXPECT_GT(float(left + right), 0.9f * BandArea()) << "the panel leaves the screen";
    EXPECT_NEAR(float(left), float(right), 0.1f * float(left + right)) << "the panel is not in the middle";
}

}  // namespace
