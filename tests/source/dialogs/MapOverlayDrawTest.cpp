// The map overlay's warm gradient drawn for real (Mesa under Xvfb) and read
// back: clear along the top, the warm colour at 58 of 255 along the bottom;
// and the demo's title screen with its own pictures: the heroine stands
// whole on the grass, none of its buttons over her.

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/GameNode.h"
#include "engine/widgets/Sprite.h"
#include "source/dialogs/MapOverlay.h"
#include "tests/source/cm/objects/SpriteExtTestSupport.h"
#include "tests/source/dialogs/DemoDrawSupport.h"
#include "tests/support/DisplayTurn.h"

namespace {

const std::string kOverlayWindowedGame = std::string(GameTest::kHeadlessScript) +
                                         "{ name = 'GameWindow', width = 256, height = 192, unitWidth = 1024, "
                                         "unitHeight = 768 },\n";

struct OverlayTurnFirst {
    KX::Test::DisplayTurn turn;
};

class MapOverlayDrawTest : private OverlayTurnFirst, public ::testing::Test {
protected:
    MapOverlayDrawTest() : world(kOverlayWindowedGame.c_str()) {}
    LevelTest::LevelWorld world;
    SpriteExtTest::DrawnLevel drawn;
};

TEST_F(MapOverlayDrawTest, TheGradientBehindTheOverlayIsClearAtTheTopAndWarmAtTheBottom) {
    if (!drawn.Open()) FAIL() << "no OpenGL window";
    ASSERT_TRUE(world.Started());
    KX::SmartPtr<KX::GameNode> root(new KX::GameNode(KX::utf8string("drawn")));
    root->AddChild(new KX::Sprite(0.0f, 0.0f, drawn.Solid(0x000000, 128, 128)));
    // Twice as wide as the overlay, as tall: the gradient covers the window.
    KX::SmartPtr<MapOverlay> overlay(new MapOverlay());
    overlay->SetName("MapOverlay");
    overlay->SetWidth(64.0f);
    overlay->SetHeight(128.0f);
    overlay->doDarkenBackground = false;
    root->AddChild(overlay.Get());
    overlay->Show();
    KX::Sprite* gradient = overlay->GetGradient();
    ASSERT_NE(gradient, nullptr);
    ASSERT_EQ(gradient->GetParent(), root.Get());
    gradient->SetAlpha(1.0f);
    drawn.Draw(root.Get());

    const uint32_t top = drawn.Pixel(64, 1);
    const uint32_t bottom = drawn.Pixel(64, 126);
    EXPECT_TRUE(SpriteExtTest::DrawnLevel::Near(top, 0x000000)) << std::hex << top;
    // 255, 241, 198 at 58 of 255 over black.
    EXPECT_TRUE(SpriteExtTest::DrawnLevel::Near(bottom, 0x3A372D)) << std::hex << bottom;
    // Halfway down it is halfway there.
    const uint32_t middle = drawn.Pixel(120, 64);
    EXPECT_NEAR(int(middle >> 16), 29, 3) << std::hex << middle;
}

// The heroine's legs in her picture (content/tools/make_front_end.py,
// overlay_heroine: the ward's heroine 3.75 times as large in 240 x 480, drawn
// at twice its size), left, top, right and bottom in her own units, and the
// colour of her scrubs' trousers between her tunic and her shoes; her soles
// end at 940.
constexpr float kLegs[2][4] = {{158.0f, 780.0f, 225.0f, 890.0f}, {255.0f, 780.0f, 322.0f, 890.0f}};
constexpr float kSoles = 940.0f;
constexpr DemoDraw::Rgb kTrousers = 0x21867A;
// The grass along the bottom of the title screen's background.
constexpr DemoDraw::Rgb kGrass = 0x7CB86A;

bool TitleRectsOverlap(const DemoDraw::ScreenRect& a, const DemoDraw::ScreenRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class TitleScreenDrawTest : public DemoDraw::DemoWorld, public ::testing::WithParamInterface<const char*> {
protected:
    TitleScreenDrawTest() : DemoDraw::DemoWorld(DemoDraw::WindowedGame(GetParam())) {}
    KX::SmartPtr<MapOverlay> ShowOverlay() {
        if (!world.ShowProbeScene()) return nullptr;
        RunCheckoutFile("content/branding/branding.lua");
        RunCheckoutFile("content/script/Dialogs.lua");
        KX::Scene* scene = world.App().GetSceneManager()->GetActiveScene().Get();
        KX::SmartPtr<MapOverlay> overlay = CreateDialogOf<MapOverlay>(scene, KX::utf8string("map_overlay"));
        if (!overlay) return nullptr;
        scene->ShowDialog(KX::SmartPtr<KX::Dialog>(overlay.Get()));
        Draw(scene);
        return overlay;
    }
    DemoDraw::ScreenRect Place(MapOverlay* overlay, const char* name) {
        auto* sprite = overlay->FindChild<KX::Sprite>(KX::utf8string(name), true);
        EXPECT_NE(sprite, nullptr) << name;
        return sprite ? DemoDraw::ScreenPlaceOf(sprite) : DemoDraw::ScreenRect{};
    }
};

TEST_P(TitleScreenDrawTest, TheHeroineStandsWholeAsTheWardDrawsHerWithNoButtonOverHer) {
    KX::SmartPtr<MapOverlay> overlay = ShowOverlay();
    ASSERT_TRUE(overlay);
    auto* heroine = overlay->FindChild<KX::Sprite>(KX::utf8string("maren"), true);
    ASSERT_NE(heroine, nullptr);
    for (const auto& leg : kLegs) {
        // A little inside the leg, clear of its antialiased edges.
        const KX::Pointf a = heroine->LocalToGlobal(leg[0] + 6.0f, leg[1] + 6.0f, true);
        const KX::Pointf b = heroine->LocalToGlobal(leg[2] - 6.0f, leg[3] - 6.0f, true);
        EXPECT_TRUE(All(a.x, a.y, b.x, b.y, Is(kTrousers))) << "a leg covered at " << a.x << ", " << a.y;
        // She stands on the grass: it is right below her feet.
        const KX::Pointf below = heroine->LocalToGlobal((leg[0] + leg[2]) / 2.0f, kSoles + 8.0f, true);
        EXPECT_TRUE(Near(At(below.x, below.y), kGrass)) << "floating at " << below.x << ", " << below.y;
    }
}

// The buttons stand in one column, each with one word: the language's word
// beside its globe, level with it and over no button; all of them above the
// grass and inside the screen.
TEST_P(TitleScreenDrawTest, TheButtonsStandInOneColumnEachWithOneWordAboveTheGrass) {
    KX::SmartPtr<MapOverlay> overlay = ShowOverlay();
    ASSERT_TRUE(overlay);
    const DemoDraw::ScreenRect play = Place(overlay.Get(), "play");
    const char* const column[] = {"more_games", "change_player"};
    for (const char* name : column) {
        SCOPED_TRACE(name);
        const DemoDraw::ScreenRect button = Place(overlay.Get(), name);
        EXPECT_NEAR(button.MiddleX(), play.MiddleX(), 1.0f);
        EXPECT_GT(button.top, play.bottom);
    }
    const DemoDraw::ScreenRect globe = Place(overlay.Get(), "language");
    const DemoDraw::ScreenRect word = Place(overlay.Get(), "label_language");
    const DemoDraw::ScreenRect more = Place(overlay.Get(), "more_games");
    const DemoDraw::ScreenRect players = Place(overlay.Get(), "change_player");
    EXPECT_GT(globe.top, more.bottom) << "the language row below more games";
    EXPECT_LT(globe.bottom, players.top) << "and above the players";
    EXPECT_LE(word.right, globe.left) << "the word left of its globe";
    EXPECT_LT(globe.left - word.right, 80.0f) << "and beside it";
    EXPECT_NEAR(word.MiddleY(), globe.MiddleY(), 4.0f);
    // The row straddles the column: neither half stands off it.
    EXPECT_LT(word.left, play.MiddleX());
    EXPECT_GT(globe.right, play.MiddleX());
    for (const char* name : {"play", "more_games", "change_player", "language", "menu"}) {
        SCOPED_TRACE(name);
        const DemoDraw::ScreenRect button = Place(overlay.Get(), name);
        EXPECT_FALSE(TitleRectsOverlap(word, button) && std::string(name) != "language") << "the word over a button";
        EXPECT_GE(button.left, 0.0f);
        EXPECT_LE(button.right, world.App().GetGameWindow()->GetUnitWidth());
        EXPECT_GE(button.top, 0.0f);
        // Above the grass, with its bottom edge on the sky.
        EXPECT_FALSE(Near(At(button.MiddleX(), button.bottom + 6.0f), kGrass)) << "on the grass";
    }
    EXPECT_FALSE(TitleRectsOverlap(word, globe));
    // The word is dark ink on the pale sky, where white would hardly read.
    int ink = 0;
    for (float x = word.left; x < word.right; x += 2.0f)
        for (float y = word.top; y < word.bottom; y += 2.0f) {
            const DemoDraw::Rgb p = At(x, y);
            ink += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 300 ? 1 : 0;
        }
    EXPECT_GT(ink, 20) << "dark letters";
}

// Beside the logo stands nothing but sky: the demo has no partner's badge
// to show there.
TEST_P(TitleScreenDrawTest, NothingButSkyBesideTheLogo) {
    KX::SmartPtr<MapOverlay> overlay = ShowOverlay();
    ASSERT_TRUE(overlay);
    const DemoDraw::ScreenRect logo = Place(overlay.Get(), "logo");
    for (float x = logo.right + 20.0f; x < logo.right + 300.0f; x += 20.0f) {
        const DemoDraw::Rgb p = At(x, logo.MiddleY());
        EXPECT_GT(p & 0xFF, (p >> 16 & 0xFF) + 40) << "not sky blue at " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, TitleScreenDrawTest, ::testing::Values("1024x768", "1280x1024"));

}  // namespace
