// The spotlight: drawn for real (Mesa under Xvfb) it darkens the screen but
// for a window over its target and follows the target; its styles, light
// ray, hiding and skipping, the target brought in front and put back, and
// the script interface.

#include "source/game/story/Focus9Slice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "engine/framework/AnimTree.h"
#include "engine/graphics/ImageDataOpenGLES2.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/actors/Character.h"
#include "source/cm/level/LevelLayer.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"
#include "tests/source/cm/objects/SpriteExtTestSupport.h"

namespace {

constexpr uint32_t kRed = 0xC80000;
constexpr uint32_t kBlack = 0x000000;

// Pictures answered by name while it lives.
class Pictures {
public:
    Pictures() : m_Saved(KX::GetWidgetServices()) {
        KX::WidgetServices services = m_Saved;
        services.getImage = [this](const KX::utf8string& name) {
            auto found = named.find(name.Bytes());
            return found == named.end() ? std::shared_ptr<KX::Image>() : found->second;
        };
        KX::SetWidgetServices(services);
    }
    ~Pictures() { KX::SetWidgetServices(m_Saved); }
    std::map<std::string, std::shared_ptr<KX::Image>> named;

private:
    KX::WidgetServices m_Saved;
};

// A level with its hero at (60, 80), and a spotlight on a stage of its own.
// The game has no window, so the frame keeps the screen size a test gives it.
class Focus9SliceTest : public CmTest::ObjectFixture {
protected:
    Focus9SliceTest() {
        hero = dynamic_cast<Character*>(Add("{ class = 'Character', name = 'hero', x = 60, y = 80 }"));
        level->SetHero(KX::SmartPtr<Character>(hero));
        tree = KX::AnimTree::GetGlobal();
    }
    ~Focus9SliceTest() override {
        spot = nullptr;
        stage = nullptr;
    }

    // With a backdrop, a red square under the spotlight.
    void MakeSpot(const std::shared_ptr<KX::Image>& backdrop = nullptr) {
        stage = new KX::GameNode(KX::utf8string("stage"));
        if (backdrop) {
            KX::SmartPtr<KX::Sprite> red(new KX::Sprite(0.0f, 0.0f, backdrop));
            stage->AddChild(red.Get());
        }
        spot = new Focus9Slice();
        stage->AddChild(spot.Get());
    }
    // What the window's size gives the frame in the game: the drawing's size.
    void FrameTheDrawing() {
        spot->GetFrame()->SetWidth(128.0f);
        spot->GetFrame()->SetHeight(128.0f);
    }
    void Advance(int ms) {
        for (int t = 0; t < ms; t += 10) tree->Advance(10);
    }
    // A picture of that size that draws nothing of interest.
    std::shared_ptr<KX::Image> Blank(int width, int height) {
        auto data =
            std::make_shared<KX::test::RecordingImageData>(&recorder, "blank", uint32_t(width), uint32_t(height));
        return std::make_shared<KX::Image>(data, 1, 1);
    }

    KX::test::RecordingRenderer recorder;
    Pictures pictures;
    std::shared_ptr<KX::AnimTree> tree;
    Character* hero = nullptr;
    KX::SmartPtr<KX::GameNode> stage;
    KX::SmartPtr<Focus9Slice> spot;
};

class Focus9SliceDrawTest : public Focus9SliceTest {
protected:
    // A 32-unit frame picture: opaque black with an 8-unit border around a
    // clear middle.
    std::shared_ptr<KX::Image> Frame() {
        auto data = drawn.renderer->CreateImageData("frame", KX::ImageDataOpenGLES2::kDroppableCopy, 32, 32,
                                                    KX::RGBA_32_8888, 0, true);
        if (!data->Lock(KX::Lockable::kWrite)) return nullptr;
        for (int y = 0; y < 32; ++y) {
            uint8_t* row = data->GetPixels() + size_t(y) * data->GetStride();
            for (int x = 0; x < 32; ++x) {
                const bool middle = x >= 8 && x < 24 && y >= 8 && y < 24;
                row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 0;
                row[x * 4 + 3] = middle ? 0 : 255;
            }
        }
        data->Unlock();
        return std::make_shared<KX::Image>(data, 1, 1);
    }

    SpriteExtTest::DrawnLevel drawn;
};

TEST_F(Focus9SliceDrawTest, TheScreenIsDarkButForTheWindowThatFollowsTheTarget) {
    if (!drawn.Open()) FAIL() << "no GL window";
    pictures.named["focus9slice_focus"] = Frame();
    MakeSpot(drawn.Solid(kRed, 128, 128));
    spot->SetFollowOffset(KX::Pointf(0.0f, -20.0f));
    spot->Show(Focus9Slice::kFocus, 1.0f);
    FrameTheDrawing();
    Advance(1500);
    spot->Tick(16);
    drawn.Draw(stage.Get());
    // The 32-unit window centred 20 units above the hero at (60, 80).
    for (auto [x, y] : {std::pair{60, 60}, {47, 47}, {73, 73}})
        EXPECT_TRUE(drawn.Near(drawn.Pixel(x, y), kRed)) << x << "," << y;
    for (auto [x, y] : {std::pair{5, 5}, {40, 60}, {80, 60}, {60, 40}, {60, 80}, {120, 120}})
        EXPECT_TRUE(drawn.Near(drawn.Pixel(x, y), kBlack)) << x << "," << y;

    hero->SetLocation(30.0f, 40.0f);
    spot->Tick(16);
    drawn.Draw(stage.Get());
    EXPECT_TRUE(drawn.Near(drawn.Pixel(30, 20), kRed));
    EXPECT_TRUE(drawn.Near(drawn.Pixel(60, 60), kBlack));
}

TEST_F(Focus9SliceDrawTest, AStyleWithoutItsImageDarkensNothingAndOpensNoWindow) {
    if (!drawn.Open()) FAIL() << "no GL window";
    MakeSpot(drawn.Solid(kRed, 128, 128));
    for (int mode : {Focus9Slice::kDevil, Focus9Slice::kCustom}) {
        spot->Show(mode, 1.0f);
        FrameTheDrawing();
        Advance(600);
        spot->Tick(16);
        EXPECT_EQ(spot->GetWindow()->GetScaledSize(), KX::Pointf(0.0f, 0.0f));
        drawn.Draw(stage.Get());
        EXPECT_TRUE(drawn.Near(drawn.Pixel(10, 10), kRed));
    }
}

TEST_F(Focus9SliceTest, StylesSizeAndAnchorTheWindowAndOnlyTheAngelHasALightRay) {
    pictures.named["focus9slice_angel"] = Blank(40, 60);
    pictures.named["custom"] = Blank(50, 30);
    MakeSpot();
    spot->SetTargetScale(2.0f);
    spot->Show(-1, 1.0f);
    EXPECT_FALSE(spot->IsVisible());

    spot->Show(Focus9Slice::kAngel, 0.5f);
    EXPECT_TRUE(spot->IsVisible());
    EXPECT_FLOAT_EQ(spot->GetWindow()->GetWidth(), 40.0f);
    EXPECT_FLOAT_EQ(spot->GetWindow()->GetScaleY(), 2.0f);
    EXPECT_FLOAT_EQ(spot->GetWindow()->GetAnchor().y, 60.0f);
    KX::SmartPtr<KX::ParticleEffect> ray(spot->GetLightRay());
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->GetParent(), spot.Get());
    Advance(500);
    EXPECT_FLOAT_EQ(spot->GetWindow()->GetScaleX(), 2.0f);
    EXPECT_NEAR(spot->GetColor().alpha, 0.5f, 1e-3f);

    spot->SetCustomImage(KX::utf8string("custom"));
    spot->SetCustomImage(KX::utf8string("no such picture"));
    spot->Show(Focus9Slice::kCustom, 1.0f);
    EXPECT_TRUE(ray->IsObsolete());
    EXPECT_EQ(spot->GetLightRay(), nullptr);
    EXPECT_FLOAT_EQ(spot->GetWindow()->GetWidth(), 50.0f);
    EXPECT_FLOAT_EQ(spot->GetWindow()->GetAnchor().y, 15.0f);
    // Already visible: the fade is not replayed.
    EXPECT_NEAR(spot->GetColor().alpha, 0.5f, 1e-3f);
}

// Each style opens its window to the target scale and closes it its own way:
// the focus grows away, the angel folds on X alone, the custom one shrinks.
TEST_F(Focus9SliceTest, EachStyleOpensToTheTargetScaleAndClosesOnItsOwnAxes) {
    pictures.named["focus9slice_focus"] = Blank(32, 32);
    pictures.named["focus9slice_angel"] = Blank(40, 60);
    pictures.named["custom"] = Blank(50, 30);
    const struct {
        int mode;
        bool opensFromLarger;  // the focus closes in on its target from afar
        float closedX, closedY;
    } cases[] = {
        {Focus9Slice::kFocus, true, 5.0f, 5.0f},
        {Focus9Slice::kAngel, false, 0.0f, 1.5f},
        {Focus9Slice::kCustom, false, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        MakeSpot();
        spot->SetCustomImage(KX::utf8string("custom"));
        spot->SetTargetScale(1.5f);
        spot->Show(c.mode, 1.0f);
        KX::Sprite* window = spot->GetWindow();
        Advance(250);
        // Halfway the window is on its way from where the style opens it.
        if (c.opensFromLarger) {
            EXPECT_GT(window->GetScaleX(), 1.5f);
        } else {
            EXPECT_LT(window->GetScaleX(), 1.5f);
        }
        Advance(1300);
        EXPECT_FLOAT_EQ(window->GetScaleX(), 1.5f);
        EXPECT_FLOAT_EQ(window->GetScaleY(), 1.5f);
        spot->Hide();
        Advance(1010);
        EXPECT_FLOAT_EQ(window->GetScaleX(), c.closedX);
        EXPECT_FLOAT_EQ(window->GetScaleY(), c.closedY);
    }
}

TEST_F(Focus9SliceTest, HidingPutsAFrontTargetBackAtOnceAndSkippingLeavesItInFront) {
    pictures.named["focus9slice_focus"] = Blank(32, 32);
    MakeSpot();
    KX::SmartPtr<KX::GameNode> after(new KX::GameNode(KX::utf8string("after")));
    level->GetGameLayer()->AddChild(after.Get());
    spot->Show(Focus9Slice::kFocus, 1.0f);
    spot->ShowTargetInFront();
    EXPECT_EQ(spot->GetNextSibling(), hero);
    EXPECT_EQ(spot->GetRestorePoint(), after.Get());

    spot->Hide();
    EXPECT_EQ(hero->GetNextSibling(), after.Get());
    EXPECT_EQ(spot->GetRestorePoint(), nullptr);
    EXPECT_TRUE(spot->IsVisible());
    Advance(1010);
    EXPECT_FALSE(spot->IsVisible());

    spot->Show(Focus9Slice::kAngel, 1.0f);
    spot->ShowTargetInFront();
    spot->Skip();
    EXPECT_FALSE(spot->IsVisible());
    EXPECT_EQ(spot->GetLightRay(), nullptr);
    EXPECT_EQ(spot->GetNextSibling(), hero);
    // The skipped hide's steps do not show it again.
    Advance(1010);
    EXPECT_FALSE(spot->IsVisible());
}

TEST_F(Focus9SliceTest, ALastChildBroughtInFrontIsNeverPutBack) {
    MakeSpot();
    ASSERT_EQ(level->GetGameLayer()->GetLastChild(), hero);
    spot->ShowTargetInFront();
    EXPECT_EQ(spot->GetRestorePoint(), nullptr);
    spot->Hide();
    EXPECT_EQ(spot->GetNextSibling(), hero);
}

TEST_F(Focus9SliceTest, ScriptsDriveItThroughItsSettersAndMethods) {
    pictures.named["focus9slice_focus"] = Blank(32, 32);
    MakeSpot();
    world.State()->GetGlobals()["spot"] = spot->GetTable();
    world.Run("spot.setFollowOffset = { 3, 4 }; spot.setTargetScale = 1.5; spot.setFollowTarget = 'nobody'");
    EXPECT_EQ(spot->GetFollowOffset(), KX::Pointf(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(spot->GetTargetScale(), 1.5f);
    EXPECT_EQ(spot->GetFollowTarget(), nullptr);
    world.Run("spot:show('Jester', 1)");
    EXPECT_FALSE(spot->IsVisible());
    world.Run("spot:show('Focus', 1)");
    EXPECT_TRUE(spot->IsVisible());
    // Without a target the hero is followed again.
    spot->Tick(16);
    EXPECT_EQ(spot->GetFollowTarget(), hero);
    world.Run("spot:skip()");
    EXPECT_FALSE(spot->IsVisible());
}

}  // namespace
