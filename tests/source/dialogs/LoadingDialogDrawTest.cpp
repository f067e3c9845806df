// The demo's loading screen drawn in a real window of 1280 x 1024 and read
// back: the loading dialog it opens shows "Loading" in white on its black
// band, and the band keeps clear of the screen's progress bar below it.

#include <gtest/gtest.h>

#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/widgets/Label.h"
#include "source/dialogs/LoadingDialog.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

const std::string kLoadingScreenGame = std::string(GameTest::kHeadlessScript) +
                                       "{ name = 'GameWindow', width = 1280, height = 1024, unitWidth = 2048, "
                                       "unitHeight = 1536 },\n{ name = 'Renderer' },\n";

class LoadingDialogDrawTest : public DemoDraw::DemoWorld {
protected:
    LoadingDialogDrawTest() : DemoDraw::DemoWorld(kLoadingScreenGame) {}
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        RunCheckoutFile("content/script/Dialogs.lua");
        RunCheckoutFile("content/script/GameScenes.lua");
    }
};

TEST_F(LoadingDialogDrawTest, TheWordStandsWhiteOnTheBandAndTheBarStaysInSight) {
    KX::SceneManager* scenes = world.App().GetSceneManager().get();
    KX::SmartPtr<KX::Scene> loading = scenes->CreateScene(KX::utf8string("loading"), KX::utf8string("LoadingScene"));
    ASSERT_TRUE(loading);
    loading->Activate();
    KX::SmartPtr<LoadingDialog> dialog =
        KX::SmartPtrCast<LoadingDialog>(loading->FindDialog(KX::utf8string("loading")));
    ASSERT_TRUE(dialog) << "the loading screen opens its dialog";
    Draw(loading.Get());

    KX::Sprite* band = dialog->GetBlackBackground();
    auto* word = dialog->FindChild<KX::Label>(KX::utf8string("loading_text"), true);
    auto* bar = loading->FindChild<KX::Sprite>(KX::utf8string("barFilled"), true);
    ASSERT_TRUE(band && word && bar);
    const DemoDraw::ScreenRect b = DemoDraw::ScreenPlaceOf(band);
    const DemoDraw::ScreenRect w = DemoDraw::ScreenPlaceOf(word);
    const DemoDraw::ScreenRect filled = DemoDraw::ScreenPlaceOf(bar);
    EXPECT_GE(w.top, b.top);
    EXPECT_LE(w.bottom, b.bottom);
    EXPECT_GT(Count(w.left, w.top, w.right, w.bottom, Is(0xFFFFFF, 30)), 50) << "the word in white";
    EXPECT_GE(filled.top, b.bottom) << "the bar below the band";
    // Drawn in full here: the scene manager that would clip it is not asked.
    EXPECT_TRUE(All(filled.left + 4.0f, filled.MiddleY() - 2.0f, filled.right - 4.0f, filled.MiddleY() + 2.0f,
                    Is(0x73C7DB, 16)));
}

}  // namespace
