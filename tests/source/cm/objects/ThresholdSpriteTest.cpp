// The threshold sprite: which pixels of its picture show for a progress, a
// band and the mask's grey levels (drawn for real under Xvfb and read from
// the generated picture), when it rebuilds, how it stays inside a mask or a
// shown picture smaller than the source, and how descriptions and scripts
// set it up.

#include "source/cm/objects/ThresholdSprite.h"

#include <gtest/gtest.h>
#include <png.h>
#include <lua5.1/lua.hpp>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/Application.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageDataOpenGLES2.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/graphics/Mask.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaState.h"
#include "source/game/app/MazApp.h"
#include "tests/source/cm/objects/SpriteExtTestSupport.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/RecordingRenderer.h"

namespace {

using Shown = std::array<bool, 4>;

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;

// A one-byte-a-pixel mask of these grey levels, one row of them.
std::shared_ptr<KX::Mask> GreyMask(const std::vector<uint8_t>& levels, int kind = KX::Mask::kAlphaMask) {
    static int made = 0;
    const std::string name = "levels" + std::to_string(++made);
    const std::string path = KX::TestSupport::MakeTempFolder("threshold-" + name) + "/" + name + ".png";
    const KX::TestSupport::PngLayout layout(uint32_t(levels.size()), 1, PNG_COLOR_TYPE_GRAY, 8, false, levels);
    EXPECT_TRUE(KX::TestSupport::WriteFile(path, KX::TestSupport::EncodePng(layout)));
    auto mask = std::make_shared<KX::Mask>(KX::utf8string(path), kind);
    EXPECT_EQ(mask->Load(0.5f), -1);
    return mask;
}

// A row of opaque pixels of these colours (0xRRGGBB).
std::shared_ptr<KX::Image> Row(KX::Renderer& renderer, const std::vector<uint32_t>& colours) {
    const int width = int(colours.size());
    auto data =
        renderer.CreateImageData("row", KX::ImageDataOpenGLES2::kDroppableCopy, width, 1, KX::RGBA_32_8888, 0, false);
    EXPECT_TRUE(data->Lock(KX::Lockable::kWrite));
    for (int x = 0; x < width; ++x) {
        uint8_t* px = data->GetPixels() + x * 4;
        px[0] = uint8_t(colours[x] >> 16);
        px[1] = uint8_t(colours[x] >> 8);
        px[2] = uint8_t(colours[x]);
        px[3] = 255;
    }
    data->Unlock();
    return std::make_shared<KX::Image>(data, 1, 1);
}

// The pixels of an image's first frame as 0xRRGGBBAA, row after row.
std::vector<uint32_t> PixelsOf(const std::shared_ptr<KX::Image>& image) {
    std::vector<uint32_t> pixels;
    const std::shared_ptr<KX::ImageFrame> frame = image ? image->GetFirstFrame() : nullptr;
    if (!frame || !frame->GetImageData()) return pixels;
    KX::ImageData& data = *frame->GetImageData();
    if (!data.Lock(KX::Lockable::kRead)) return pixels;
    for (int y = 0; y < frame->GetHeight(); ++y) {
        for (int x = 0; x < frame->GetWidth(); ++x) {
            const uint8_t* px = data.GetPixels() + size_t(y) * data.GetStride() + size_t(x) * 4;
            pixels.push_back(uint32_t(px[0]) << 24 | uint32_t(px[1]) << 16 | uint32_t(px[2]) << 8 | px[3]);
        }
    }
    data.Unlock();
    return pixels;
}

// Which of the first four generated pixels are opaque.
Shown Opaque(const std::vector<uint32_t>& pixels) {
    Shown shown{};
    for (size_t i = 0; i < shown.size() && i < pixels.size(); ++i) shown[i] = (pixels[i] & 0xFF) == 0xFF;
    return shown;
}

std::string Describe(const Shown& shown) {
    std::string text;
    for (const bool on : shown) text += on ? '1' : '0';
    return text;
}

class ThresholdSpriteDrawn : public ::testing::Test {
protected:
    void SetUp() override {
        if (!screen.Open()) FAIL() << "no GL window";
        root = new KX::GameNode(KX::utf8string("root"));
        source = Row(Renderer(), {kRed, kGreen, kBlue, kWhite});
    }

    KX::Renderer& Renderer() { return *screen.renderer; }

    // A sprite over the source with the 4 x 1 mask {0, 64, 128, 255}, at (10, 10).
    KX::SmartPtr<ThresholdSprite> Add(float minProgress = 0.0f) {
        KX::SmartPtr<ThresholdSprite> sprite(new ThresholdSprite(minProgress));
        sprite->SetMask(steps);
        sprite->SetSourceImage(source);
        sprite->SetLocation(10.0f, 10.0f);
        root->AddChild(sprite.Get());
        return sprite;
    }
    Shown Draw(ThresholdSprite& sprite) {
        screen.Draw(root.Get());
        return Opaque(PixelsOf(sprite.GetImage()));
    }

    SpriteExtTest::DrawnLevel screen;
    KX::SmartPtr<KX::GameNode> root;
    std::shared_ptr<KX::Image> source;
    std::shared_ptr<KX::Mask> steps = GreyMask({0, 64, 128, 255});
};

TEST_F(ThresholdSpriteDrawn, HalfwayShowsTheMiddleGreyLevelsOnScreenWithTheirColoursKept) {
    KX::SmartPtr<ThresholdSprite> sprite = Add();
    sprite->SetProgress(0.5f);
    EXPECT_EQ(Describe(Draw(*sprite)), "0110");
    const uint32_t background = screen.Pixel(2, 2);
    EXPECT_TRUE(screen.Near(screen.Pixel(10, 10), background));
    EXPECT_TRUE(screen.Near(screen.Pixel(11, 10), kGreen));
    EXPECT_TRUE(screen.Near(screen.Pixel(12, 10), kBlue));
    EXPECT_TRUE(screen.Near(screen.Pixel(13, 10), background));
    // A hidden pixel only loses its alpha.
    EXPECT_EQ(PixelsOf(sprite->GetImage())[0], 0xFF000000u);
    EXPECT_EQ(sprite->GetSize().x, 4.0f);
    EXPECT_EQ(sprite->GetImage()->GetFirstFrame()->GetImageData()->GetName().Bytes(), "ThresholdSprite image");
}

TEST_F(ThresholdSpriteDrawn, TheBandTheInversionAndTheEndLevelsDecideWhatShows) {
    struct Case {
        float minProgress, progress;
        bool inverse, white, black;
        const char* shown;
    } const cases[] = {
        {0.0f, 0.0f, false, true, false, "0000"},
        // Black never shows unless allowed, white only while allowed.
        {0.0f, 1.0f, false, true, false, "0111"},
        {0.0f, 1.0f, false, false, false, "0110"},
        {0.0f, 1.0f, false, true, true, "1111"},
        // Inverted, the levels read 255, 191, 127, 0.
        {0.0f, 0.5f, true, true, false, "0010"},
        {0.0f, 1.0f, true, true, false, "1110"},
        // A lower bound of 102 hides what lies below it.
        {0.4f, 1.0f, false, true, false, "0011"},
    };
    for (const Case& c : cases) {
        KX::SmartPtr<ThresholdSprite> sprite = Add(c.minProgress);
        sprite->SetInverse(c.inverse);
        sprite->SetCanShowWhite(c.white);
        sprite->SetCanShowBlack(c.black);
        // The progress must move for a draw to rebuild; a new source has never been built.
        sprite->SetProgress(c.progress == 0.0f ? 1.0f : 0.0f);
        sprite->SetProgress(c.progress);
        EXPECT_EQ(Describe(Draw(*sprite)), c.shown)
            << "min " << c.minProgress << " progress " << c.progress << " inverse " << c.inverse;
        KX::GameNode::Detach(sprite.Get());
    }
}

TEST_F(ThresholdSpriteDrawn, OnlyANewLevelOrANewSourceRebuilds) {
    KX::SmartPtr<ThresholdSprite> sprite = Add();
    sprite->SetProgress(0.5f);
    EXPECT_EQ(Describe(Draw(*sprite)), "0110");
    EXPECT_EQ(sprite->GetBuiltLevel(), 128);

    // 0.502 is level 128 again: the new flag waits for another level.
    sprite->SetInverse(true);
    sprite->SetProgress(0.502f);
    EXPECT_EQ(Describe(Draw(*sprite)), "0110");
    sprite->SetProgress(0.6f);
    EXPECT_EQ(Describe(Draw(*sprite)), "0010");

    // The same source keeps the picture; another one is built at the same level.
    const std::shared_ptr<KX::Image> shown = sprite->GetImage();
    sprite->SetSourceImage(source);
    EXPECT_EQ(sprite->GetImage(), shown);
    sprite->SetInverse(false);
    sprite->SetSourceImage(Row(Renderer(), {kWhite, kWhite, kWhite, kWhite}));
    EXPECT_NE(sprite->GetImage(), shown);
    EXPECT_EQ(sprite->GetBuiltLevel(), ThresholdSprite::kNeverBuilt);
    EXPECT_EQ(Describe(Draw(*sprite)), "0110");
    EXPECT_TRUE(screen.Near(screen.Pixel(11, 10), kWhite));
    EXPECT_TRUE(screen.Near(screen.Pixel(12, 10), kWhite));
}

TEST_F(ThresholdSpriteDrawn, ARebuildStaysInsideASmallerMaskOrShownPicture) {
    struct Case {
        const char* name;
        std::shared_ptr<KX::Mask> mask;
        bool smallerShownPicture;
        std::vector<uint32_t> pixels;
    } const cases[] = {
        {"mask 2 x 1", GreyMask({255, 64}), false, {0xFF0000FF, 0x00FF00FF, 0, 0}},
        {"shown 2 x 1", steps, true, {0xFF000000, 0x00FF00FF}},
        {"bit mask", GreyMask({255, 255, 255, 255}, KX::Mask::kBitMask), false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        KX::SmartPtr<ThresholdSprite> sprite = Add();
        sprite->SetMask(c.mask);
        if (c.smallerShownPicture) {
            sprite->SetImage(Renderer().CreateImage("small", KX::ImageDataOpenGLES2::kKeptCopyReuploaded, 2, 1,
                                                    KX::RGBA_32_8888, 1, 1, false));
        }
        sprite->SetProgress(1.0f);
        screen.Draw(root.Get());
        EXPECT_EQ(PixelsOf(sprite->GetImage()), c.pixels) << c.name;
        KX::GameNode::Detach(sprite.Get());
    }
}

// Descriptions and scripts, without drawing: the pictures and masks are
// answered by name.
class ThresholdSpriteSetup : public ::testing::Test {
protected:
    ThresholdSpriteSetup() : m_Saved(KX::GetWidgetServices()) {
        KX::WidgetServices services = m_Saved;
        services.getMask = [this](const KX::utf8string& name) {
            asked.push_back(name.Bytes());
            return mask;
        };
        KX::SetWidgetServices(services);
    }
    ~ThresholdSpriteSetup() override { KX::SetWidgetServices(m_Saved); }

    KX::SmartPtr<ThresholdSprite> Make(const std::string& description) {
        return KX::SmartPtrCast<ThresholdSprite>(world.App().GetObjectFactory()->CreateObject(
            KX::utf8string("ThresholdSprite"), world.Run("return " + description)));
    }

    LevelTest::LevelWorld world;
    KX::test::RecordingRenderer renderer;
    std::shared_ptr<KX::Mask> mask = std::make_shared<KX::Mask>(KX::utf8string("m"), KX::Mask::kAlphaMask);
    std::shared_ptr<KX::Image> picture =
        std::make_shared<KX::Image>(std::make_shared<KX::test::RecordingImageData>(&renderer, "dial", 30u, 20u), 1, 1);
    std::vector<std::string> asked;

private:
    KX::WidgetServices m_Saved;
};

TEST_F(ThresholdSpriteSetup, TheDescriptionNamesTheMaskAndThePictureBecomesTheSource) {
    ASSERT_TRUE(world.Started());
    KX::SmartPtr<ThresholdSprite> sprite = Make("{ section = 'gamescene', thresholdMask = 'dial_mask' }");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetMask(), mask);
    EXPECT_FLOAT_EQ(sprite->GetMinProgress(), 0.0f);
    // Without a picture there is nothing to reveal: a plain sprite.
    EXPECT_EQ(sprite->GetSourceImage(), nullptr);
    EXPECT_EQ(sprite->GetImage(), nullptr);

    // A name with its own section keeps it.
    Make("{ section = 'gamescene', thresholdMask = 'hud:other' }");
    EXPECT_EQ(asked, (std::vector<std::string>{"dial_mask:gamescene", "hud:other"}));

    // The picture shown at setup becomes the source, shown through a
    // generated picture of its size.
    sprite->SetImage(picture);
    sprite->Setup(world.Run("return {}"));
    EXPECT_EQ(sprite->GetSourceImage(), picture);
    ASSERT_NE(sprite->GetImage(), picture);
    EXPECT_EQ(sprite->GetImage()->GetFirstFrame()->GetImageData()->GetName().Bytes(), "ThresholdSprite image");
    EXPECT_EQ(sprite->GetImage()->GetFirstFrame()->GetWidth(), 30);
    EXPECT_EQ(sprite->GetSize().x, 30.0f);
}

// A picture drawn for a screen half as wide as the window's units.
class HalfWidthArt : public KX::Image {
public:
    using KX::Image::Image;

protected:
    int GetBuiltForWidth() const override { return 2048; }
};

TEST_F(ThresholdSpriteSetup, ASourceDrawnForANarrowerScreenIsShownAtItsScaledSize) {
    ASSERT_TRUE(world.Started());
    const auto pixels = std::make_shared<KX::test::RecordingImageData>(&renderer, "dial", 30u, 20u);
    auto art = std::make_shared<HalfWidthArt>(pixels, 1, 1);
    // Loaded as the resource list describes it, then given its pixels.
    art->Setup(world.Run("return { createdWidth = 1024 }"));
    art->SetFrameImageData(pixels, 0);
    ASSERT_FLOAT_EQ(art->GetScale(), 2.0f);
    ASSERT_EQ(art->GetFirstFrame()->GetFullWidth(), 60);
    KX::SmartPtr<ThresholdSprite> sprite = Make("{}");
    sprite->SetSourceImage(art);
    // The generated copy keeps the source's pixels, drawn twice as large.
    const std::shared_ptr<KX::ImageFrame> shown = sprite->GetImage()->GetFirstFrame();
    EXPECT_EQ(shown->GetWidth(), 30);
    EXPECT_EQ(shown->GetFullWidth(), 60);
    EXPECT_EQ(sprite->GetSize().x, 60.0f);
    EXPECT_EQ(sprite->GetSize().y, 40.0f);
}

TEST_F(ThresholdSpriteSetup, AnObjectForTheMaskIsOnlyFollowedWhenItLives) {
    ASSERT_TRUE(world.Started());
    KX::SmartPtr<ThresholdSprite> sprite = Make("{ thresholdMask = 'dial_mask' }");
    ASSERT_EQ(sprite->GetMask(), mask);
    world.State()->GetGlobals()["t"] = sprite->GetTable();

    // An address that is no live engine object is ignored: the mask stays.
    lua_State* L = world.State()->GetL();
    int notAnObject = 0;
    {
        KX::LuaStackGuard guard(L);
        lua_pushlightuserdata(L, &notAnObject);
        KX::LuaVar forged(world.State());
        forged.PopFromStack();
        world.State()->GetGlobals()["forged"] = forged;
    }
    sprite->Setup(world.Run("return { thresholdMask = { __cpp = forged } }"));
    EXPECT_EQ(sprite->GetMask(), mask);

    // A live object that is not a mask, and the null pointer, clear it.
    for (const char* value : {"root", "null"}) {
        sprite->SetMask(mask);
        sprite->Setup(world.Run(std::string("return { thresholdMask = ") + value + " }"));
        EXPECT_EQ(sprite->GetMask(), nullptr) << value;
    }
}

TEST_F(ThresholdSpriteSetup, ScriptsSeeTheProgressClampedAndTheFlags) {
    ASSERT_TRUE(world.Started());
    KX::SmartPtr<ThresholdSprite> sprite = Make("{}");
    world.State()->GetGlobals()["t"] = sprite->GetTable();
    const struct {
        const char* set;
        float read;
    } cases[] = {{"-0.5", 0.0f}, {"7", 1.0f}, {"0.25", 0.25f}};
    for (const auto& c : cases) {
        world.Run(std::string("t.progress = ") + c.set);
        EXPECT_FLOAT_EQ(float(world.Run("return t.progress").ToNumber()), c.read) << c.set;
    }
    sprite->SetProgress(std::nanf(""));
    EXPECT_FLOAT_EQ(sprite->GetProgress(), 1.0f);

    world.Run("t.inverse = true; t.canShowWhite = false; t.canShowBlack = true");
    EXPECT_TRUE(world.Run("return t.inverse").ToBoolean());
    EXPECT_TRUE(sprite->IsInverse());
    EXPECT_EQ(world.Run("return t.minProgress").ToNumber(), 0.0);
}

}  // namespace
