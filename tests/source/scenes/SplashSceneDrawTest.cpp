// The demo's splash drawn for real with its own scene, pictures and fonts,
// and read back: the studio's card stands over the scene's own picture, and
// its line of small print is whole at the screen's bottom right corner, on
// large screens and on small ones (which draw the small pictures twice as
// big).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/framework/SceneManager.h"
#include "engine/graphics/TheoraVideo.h"
#include "engine/platform/Time.h"
#include "engine/widgets/Layer.h"
#include "engine/widgets/Sprite.h"
#include "source/scenes/SplashScene.h"
#include "tests/source/dialogs/DemoDrawSupport.h"

namespace {

// The studio's card (content/tools/make_front_end.py) and its small print.
constexpr DemoDraw::Rgb kStudioCard = 0x2B6F8F;
constexpr DemoDraw::Rgb kSmallPrint = 0xC8D8E0;
// The ward's floor tiles (content/art/level_floor.svg) and the heroine's
// scrubs (content/tools/make_heroine.py).
constexpr DemoDraw::Rgb kWardFloor = 0xA8D8C0;
constexpr DemoDraw::Rgb kScrubs = 0x2A9D8F;

class SplashSceneDrawTest : public DemoDraw::DemoWorld {
protected:
    void SetUp() override {
        DemoDraw::DemoWorld::SetUp();
        const char* binary = std::getenv("KX_BINARY_DIR");
        const std::filesystem::path drawn = std::filesystem::path(binary ? binary : ".") / "loose-content";
        std::error_code ignored;
        std::filesystem::remove_all("branding", ignored);
        std::filesystem::create_directory_symlink(drawn / "branding", "branding");
        RunCheckoutFile("content/engine/modifiers.lua");
        RunCheckoutFile("content/script/Scenes.lua");
        world.Run("SPLASH_DISPLAY_TIME = 100000\nsplashScreenOrder = { { splashName = 'studio' } }");
    }
    void TearDown() override {
        SplashScene::SetScreenWidthSource(nullptr);
        KX::SetTimeSource(nullptr);
    }

    // A new splash scene made active.
    SplashScene* Enter() {
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        const KX::Scene* before = scenes->GetActiveScene().Get();
        scenes->GotoScene("splash", 0, 0);
        for (int frame = 0; frame < 5 && scenes->GetActiveScene().Get() == before; ++frame) scenes->Update(16);
        return scenes->GetActiveScene().Get() == before ? nullptr : Splash();
    }
    SplashScene* Splash() { return dynamic_cast<SplashScene*>(world.App().GetSceneManager()->GetActiveScene().Get()); }
};

TEST_F(SplashSceneDrawTest, TheStudiosCardShowsOverTheSceneWithItsSmallPrintWhole) {
    for (const int screenWidth : {1920, 1024}) {
        SCOPED_TRACE(screenWidth);
        SplashScene::SetScreenWidthSource([screenWidth] { return screenWidth; });
        SplashScene* splash = Enter();
        ASSERT_NE(splash, nullptr);
        auto* container = dynamic_cast<KX::Sprite*>(splash->GetComponents()->GetLastChild());
        ASSERT_NE(container, nullptr);
        auto* card = dynamic_cast<KX::Sprite*>(container->GetFirstChild());
        auto* sub = container->FindChild<KX::Sprite>(KX::utf8string("sub"), false);
        ASSERT_NE(sub, nullptr);
        ASSERT_TRUE(card && sub);
        Draw(splash);

        // The card's lower right part, clear of its title and cross.
        const KX::Pointf corner = card->LocalToGlobal(card->GetWidth() * 0.9f, card->GetHeight() * 0.85f, true);
        EXPECT_TRUE(Near(At(corner.x, corner.y), kStudioCard)) << std::hex << At(corner.x, corner.y);

        // The small print shows, and none of it touches the picture's left
        // edge: the line is not cut off there.
        const KX::Pointf topLeft = sub->LocalToGlobal(0.0f, 0.0f, true);
        const KX::Pointf bottomRight = sub->LocalToGlobal(sub->GetWidth(), sub->GetHeight(), true);
        EXPECT_LE(bottomRight.x, splash->GetWidth() + 0.5f);
        EXPECT_LE(bottomRight.y, splash->GetHeight() + 0.5f);
        const auto print = Is(kSmallPrint, 40);
        EXPECT_GT(Count(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, print), 100) << "the small print";
        EXPECT_EQ(Count(topLeft.x, topLeft.y, topLeft.x + 16.0f, bottomRight.y, print), 0) << "cut at the left";
    }
}

// The demo's film, as the content build shoots it, played by the splash: it
// opens on the whole ward, its pale green floor filling the screen where a
// test picture of four coloured quarters would stand, and closes in on
// Velmira at her spot, her scrubs in the middle of the screen by its end.
TEST_F(SplashSceneDrawTest, TheWardFilmOpensOnTheWardAndClosesInOnTheHeroine) {
    uint64_t now = 1000;
    KX::SetTimeSource([&now] { return now; });
    world.Run("splashScreenOrder = { { splashName = 'ward', video = true } }");
    SplashScene* splash = Enter();
    ASSERT_NE(splash, nullptr);
    auto* container = dynamic_cast<KX::Sprite*>(splash->GetComponents()->GetLastChild());
    auto* film = dynamic_cast<KX::TheoraVideo*>(container ? container->GetFirstChild() : nullptr);
    ASSERT_NE(film, nullptr) << "branding/ward.ogv";
    ASSERT_TRUE(film->IsPlaying());
    const float width = splash->GetWidth();
    const float height = splash->GetHeight();
    const auto middle = [&](const std::function<bool(DemoDraw::Rgb)>& test) {
        return Count(width * 0.4f, height * 0.35f, width * 0.6f, height * 0.7f, test);
    };

    Draw(splash);
    const int all = Count(0.0f, 0.0f, width, height, [](DemoDraw::Rgb) { return true; });
    EXPECT_GT(Count(0.0f, 0.0f, width, height, Is(kWardFloor, 16)), all / 3) << "the floor's tiles";
    for (const DemoDraw::Rgb quarter : {0xFE0000u, 0x00FF00u, 0x0000FEu})
        EXPECT_LT(Count(0.0f, 0.0f, width, height, Is(quarter, 40)), 100) << std::hex << quarter;
    EXPECT_LT(middle(Is(kScrubs, 24)), 50) << "she stands right of the middle in the whole ward";

    for (int ms = 0; ms < 3800; ms += 20) {
        now += 20;
        film->Tick(20);
    }
    ASSERT_TRUE(film->IsPlaying());
    Draw(splash);
    EXPECT_GT(middle(Is(kScrubs, 24)), 2000) << "closed in on her";
}

}  // namespace
