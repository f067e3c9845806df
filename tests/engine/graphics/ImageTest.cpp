// Images and frames: grid cutting, explicit frame lists with their keys and
// defaults, scaling once, offsets when mirrored, texture coordinates.

#include <gtest/gtest.h>

#include <memory>

#include "engine/framework/Application.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageDataOpenGLES2.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaVar.h"
#include "tests/engine/framework/ApplicationTestSupport.h"
#include "tests/support/DisplayTurn.h"

namespace {

using namespace KX;

// Image data without a renderer and without a pixel copy: sizes only.
std::shared_ptr<ImageData> Data(uint32_t w, uint32_t h, uint32_t tw = 0, uint32_t th = 0) {
    // A texture size of 0 means the same size as the picture, so only tests about padding need to
    // pass one.
    return std::make_shared<ImageDataOpenGLES2>(nullptr, "sheet.png", w, h, tw ? tw : w, th ? th : h, RGBA_32_8888,
                                                true, ImageDataOpenGLES2::kNoCopy, 0);
}

class ScaledImage : public Image {
public:
    // Stands in for the width an application would report, so scaling can be tested without a
    // window. Set it before Setup and before attaching image data, so that the scaling sees it.
    int builtFor = 0;

protected:
    int GetBuiltForWidth() const override { return builtFor; }
};

struct Rect {
    int x, y, w, h;
};

void ExpectRect(const ImageFrame& f, Rect r) {
    EXPECT_EQ(f.GetX(), r.x);
    EXPECT_EQ(f.GetY(), r.y);
    EXPECT_EQ(f.GetWidth(), r.w);
    EXPECT_EQ(f.GetHeight(), r.h);
}

class ImageSetup : public ::testing::Test {
protected:
    // The description is a bare table constructor; the return in front turns it into a chunk that
    // hands the table back.
    LuaVar Table(const char* source) { return lua.DoString(utf8string("return ") + source); }
    // Sets up an image from a description and attaches the same image data to every frame.
    std::unique_ptr<Image> Make(const char* source, const std::shared_ptr<ImageData>& data = nullptr) {
        auto image = std::make_unique<Image>();
        image->SetFilePath("sheet.png");
        // Setup sees only the table, so the cell size of a grid has to come from image data
        // attached afterwards. Without data, the frame and column counts can still be checked.
        image->Setup(Table(source));
        if (data)
            for (int i = 0; i < image->GetFrameCount(); ++i) image->SetFrameImageData(data, i);
        return image;
    }

    // The test framework builds a new fixture for each test, so no script state carries over from
    // one to the next.
    LuaState lua;
};

// Ten frames in four columns need three rows, the last only partly used, so a cell is 256 / 4 by
// 192 / 3, or 64 x 64. Frame 5 is column 1 of row 1, at (64, 64); frame 9 is column 1 of row 2, at
// (64, 128). Texture coordinates divide by the sheet size: 64 / 256 is 0.25 and 64 / 192 is one
// third.
TEST_F(ImageSetup, GridOfTenInFourColumnsOver256x192) {
    auto image = Make("{cols = 4, frames = 10}", Data(256, 192));
    ASSERT_EQ(image->GetFrameCount(), 10);
    EXPECT_EQ(image->GetColumns(), 4);
    ExpectRect(*image->GetFrame(5), {64, 64, 64, 64});
    ExpectRect(*image->GetFrame(0), {0, 0, 64, 64});
    ExpectRect(*image->GetFrame(9), {64, 128, 64, 64});
    EXPECT_EQ(image->GetFrame(5)->GetFullWidth(), 64);
    EXPECT_EQ(image->GetFrame(5)->GetDrawnHeight(), 64);
    EXPECT_FLOAT_EQ(image->GetFrame(5)->GetU(), 0.25f);
    EXPECT_FLOAT_EQ(image->GetFrame(5)->GetDV(), 1.0f / 3.0f);
    EXPECT_EQ(image->GetFrameFileName(3), utf8string("sheet.png"));

    // The constructor over ready image data cuts the same cells.
    Image direct(Data(256, 192), 10, 4);
    ExpectRect(*direct.GetFrame(5), {64, 64, 64, 64});
}

TEST_F(ImageSetup, FrameAndColumnCounts) {
    // Missing counts are derived from those given: 3 columns by 2 rows make 6 frames, and 7 frames
    // in 2 rows need 4 columns, rounded up. A frame count smaller than the columns is raised to
    // fill the row, so 2 becomes 5. An empty description is a single frame.
    struct Case {
        const char* description;
        int frames;
        int columns;
    } cases[] = {
        {"{cols = 3, rows = 2}", 6, 3},
        {"{frames = 7, rows = 2}", 7, 4},
        {"{frames = 2, cols = 5}", 5, 5},
        {"{}", 1, 1},
    };
    for (const Case& c : cases) {
        auto image = Make(c.description);
        EXPECT_EQ(image->GetFrameCount(), c.frames) << c.description;
        EXPECT_EQ(image->GetColumns(), c.columns) << c.description;
    }
}

TEST_F(ImageSetup, ExplicitFramesReadTheirKeys) {
    // A frame can be placed by either edge: maxX 100 with width 30 puts x at 70. With a negative
    // width, minX 10 and w -30 put x at 40, so the rectangle runs back from 40 to 10. Unnamed
    // values are read as x, y, w, h.
    auto image = Make(
        "{f = {{x = 10, y = 20, w = 30, h = 40}, {maxX = 100, w = 30}, {minX = 10, w = -30}, {10, 20, 30, 40},"
        "      {x = 1, y = 2, w = 3, h = 4, sw = 5, sh = 6, rx = 7, ry = 8, filePath = 'other.png'}}}",
        Data(256, 192));
    ASSERT_EQ(image->GetFrameCount(), 5);
    // An explicit list has no grid, which shows as -1 columns.
    EXPECT_EQ(image->GetColumns(), -1);
    const ImageFrame& a = *image->GetFrame(0);
    ExpectRect(a, {10, 20, 30, 40});
    // Without sw, sh and a full size, both the drawn and the full size fall back to the source
    // rectangle.
    EXPECT_EQ(a.GetDrawnWidth(), 30);
    EXPECT_EQ(a.GetFullWidth(), 30);
    EXPECT_EQ(a.GetDrawnHeight(), 40);
    EXPECT_EQ(a.GetFullHeight(), 40);
    EXPECT_EQ(a.GetRawOffsetX(), 0);
    EXPECT_EQ(image->GetFrame(1)->GetX(), 70);
    EXPECT_EQ(image->GetFrame(2)->GetX(), 40);
    ExpectRect(*image->GetFrame(3), {10, 20, 30, 40});
    const ImageFrame& e = *image->GetFrame(4);
    // A frame's own filePath replaces the image's path for that frame only; frame 0 still reports
    // sheet.png.
    EXPECT_EQ(e.GetFilePath(), utf8string("other.png"));
    EXPECT_EQ(e.GetFullWidth(), 5) << "ow defaults to the sw just read";
    EXPECT_EQ(e.GetRawOffsetY(), 8);
    EXPECT_EQ(image->GetFrameFileName(0), utf8string("sheet.png"));
}

TEST_F(ImageSetup, CreatedWidthScalesEveryFrameOnce) {
    // Both ways of getting a size are covered: the first description states the rectangle, while
    // the second learns it from the image data.
    for (const char* description : {"{createdWidth = 1024, f = {{0, 0, 100, 50}}}", "{createdWidth = 1024}"}) {
        ScaledImage image;
        image.builtFor = 1366;
        image.Setup(Table(description));
        image.SetFrameImageData(Data(100, 50), 0);
        // The factor is 1366 / 1024, about 1.334, so 100 becomes 133. Applied a second time, when
        // the image data arrives, it would give about 177.
        EXPECT_EQ(image.GetFrame(0)->GetDrawnWidth(), 133) << description;
        EXPECT_EQ(image.GetFrame(0)->GetFullWidth(), 133) << description;
        EXPECT_EQ(image.GetFrame(0)->GetWidth(), 100) << "the source rectangle stays";
    }
}

// The built-for width comes from the application's game window, and only
// when both exist.
TEST_F(ImageSetup, CreatedWidthFollowsTheGameWindowsBuiltForWidth) {
    KX::Test::DisplayTurn turn;  // its window opens on the shared display
    const char* kDescriptions[] = {"{createdWidth = 1024, f = {{0, 0, 100, 50}}}", "{createdWidth = 1024}"};
    // Each call builds a fresh image, so a size scaled in an earlier stage cannot leak into the
    // next one.
    const auto drawnWidth = [&](const char* description) {
        Image image;
        image.Setup(Table(description));
        image.SetFrameImageData(Data(100, 50), 0);
        return image.GetFrame(0)->GetDrawnWidth();
    };
    for (const char* description : kDescriptions) EXPECT_EQ(drawnWidth(description), 100) << "no application";

    test::ContentFolder content;
    content.WriteScript("");
    test::GameWindowKeeper window;
    Application application("script/Application.lua");
    ASSERT_TRUE(application.DetermineWorkingDirectory("script/Application.lua"));
    application.InitScripting();
    // An application alone is not enough: until it has a game window, sizes stay unscaled.
    for (const char* description : kDescriptions) EXPECT_EQ(drawnWidth(description), 100) << "no window";

    // The window is 1024 wide but 2048 units wide, and the built-for width follows the units. The
    // factor is therefore 2048 / 1024, and 100 is drawn as 200.
    application.ParseCommand(application.GetLuaState()->DoString(
        "return { name = 'GameWindow', width = 1024, height = 768, unitWidth = 2048, unitHeight = 1536,"
        "         fullScreen = false }"));
    if (!application.GetGameWindow()) FAIL() << "no window on this display";
    window.Keep(application.GetGameWindow());
    ASSERT_EQ(application.GetGameWindow()->GetBuiltForWidth(), 2048);
    for (const char* description : kDescriptions) EXPECT_EQ(drawnWidth(description), 200) << description;

    // A built-for width set on the application takes over from the one derived from the window's
    // units, giving 133 again.
    application.SetBuiltForSize(1366, 0);
    for (const char* description : kDescriptions) EXPECT_EQ(drawnWidth(description), 133) << description;
}

TEST(Image, FramesOutOfRangeAreEmpty) {
    Image image(Data(8, 8), 2, 1);
    // Valid indices run from 0 to the frame count less one. Both neighbours of that range give
    // null, so callers must check before using a frame.
    EXPECT_EQ(image.GetFrame(-1), nullptr);
    EXPECT_EQ(image.GetFrame(2), nullptr);
    EXPECT_TRUE(image.GetFrameFileName(2).IsEmpty());
    Image empty;
    EXPECT_EQ(empty.GetFirstFrame(), nullptr);
    empty.SetFrameImageData(Data(8, 8), 0);  // no frames: nothing happens
    // Copying an image makes new frame objects but shares the image data, so changing a copied
    // frame leaves the original's frame alone while the pixels exist once.
    Image copy(image);
    EXPECT_NE(copy.GetFrame(0), image.GetFrame(0));
    EXPECT_EQ(copy.GetFrame(0)->GetImageData(), image.GetFrame(0)->GetImageData());
}

TEST(ImageFrame, OffsetsMirrorAndCoverage) {
    // A 60 x 40 piece sits at (10, 5) in a full picture of 100 x 50. Mirrored, the space on its
    // other side becomes the offset: 100 - 60 - 10 = 30. The vertical offset ignores mirroring.
    ImageFrame f(utf8string("x.png"), 0, 0, 60, 40, 60, 40, 10, 5, 100, 50);
    EXPECT_EQ(f.GetOffsetX(false), 10);
    EXPECT_EQ(f.GetOffsetX(true), 30);
    EXPECT_EQ(f.GetOffsetY(true), 5);
    EXPECT_FALSE(f.IsUntrimmed());

    // 100 x 50 picture in a 128 x 64 texture.
    ImageFrame whole(Data(100, 50, 128, 64));
    EXPECT_TRUE(whole.IsUntrimmed());
    EXPECT_FLOAT_EQ(whole.GetDU(), 100.0f / 128.0f);
    EXPECT_FALSE(whole.CoversTextureWidth());
    ImageFrame exact(Data(64, 32));
    EXPECT_TRUE(exact.CoversTextureWidth());
    EXPECT_TRUE(exact.CoversTextureHeight());

    // A frame without image data keeps 0, 0, 1, 1.
    ImageFrame bare(utf8string("y.png"));
    EXPECT_FLOAT_EQ(bare.GetDU(), 1.0f);
    // Zero drawn and full sizes are filled in from the rectangle and the offset: width 4 + 1 gives
    // 5 and height 5 + 1 gives 6. The texture coordinates stay put, as there is no texture size to
    // divide by.
    bare.SetRect(2, 3, 4, 5, 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(bare.GetDrawnWidth(), 5);
    EXPECT_EQ(bare.GetFullHeight(), 6);
    EXPECT_FLOAT_EQ(bare.GetU(), 0.0f);
}

}  // namespace
