// Image resources: buffer modes and formats from the description, frame file
// names, frames whose files fail, and a loader that never carries one file's
// pixels over to another.

#include "engine/io/ResourceImage.h"

#include <gtest/gtest.h>
#include <png.h>

#include "engine/graphics/Image.h"
#include "engine/graphics/ImageDataOpenGLES2.h"
#include "engine/graphics/ImageFrame.h"
#include "tests/engine/io/ResourceTestSupport.h"
#include "tests/support/ImageFixtures.h"

namespace {

using namespace resource_test;
using KX::ResourceObject;
using KX::utf8string;

Bytes ImagePng(uint32_t width, uint32_t height) {
    // Four bytes a pixel, so 6 by 4 needs 96. The cast comes first so that the product is not
    // computed in 32 bits.
    std::vector<uint8_t> rows(size_t(width) * height * 4, 200);
    return KX::TestSupport::EncodePng({width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, rows});
}

class ResourceImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!world.HasRenderer()) FAIL() << "no OpenGL window";
        // The two files differ in both width and height, so a frame's size tells which file its
        // pixels came from.
        world.WriteLoose("images/a.png", ImagePng(6, 4));
        world.WriteLoose("images/b.png", ImagePng(10, 2));
        Bytes broken = ImagePng(3, 3);
        // Half the bytes keep the PNG signature but lose the end, so the file looks like a PNG and
        // fails while being read.
        broken.resize(broken.size() / 2);
        world.WriteLoose("images/broken.png", broken);
        world.Mount();
    }

    std::shared_ptr<KX::ResourceImage> Make(const std::string& description) {
        const KX::LuaVar table = world.Lua()->DoString(utf8string("return " + description));
        return std::dynamic_pointer_cast<KX::ResourceImage>(world.Factory().CreateSharedObjectFromDescription(table));
    }

    // GoogleTest builds a new fixture for each test, so no image data loaded by one test is found
    // by another.
    ResourceWorld world;
};

TEST_F(ResourceImageTest, SoftwareBufferSkipsTheFormatAndTheUpload) {
    auto software = Make("{ class = 'Image', file = 'images/a.png', buffer = 'software', format = 'RGBA_16_4444' }");
    EXPECT_EQ(software->GetBuffer(), KX::ResourceImage::kBufferSoftware);
    // The format is a valid one, as the second description shows, but is left at 0 because of the
    // software buffer.
    EXPECT_EQ(software->GetPixelFormat(), 0);
    ASSERT_TRUE(world.manager->GetLoader().LoadNow(software));
    auto data =
        std::dynamic_pointer_cast<KX::ImageDataOpenGLES2>(software->GetImage()->GetFirstFrame()->GetImageData());
    ASSERT_NE(data, nullptr);
    // OpenGL does not give out 0 as a texture name, so 0 means that no texture was made.
    EXPECT_EQ(data->GetTextureName(), 0u) << "not uploaded";
    EXPECT_TRUE(data->HasPixels());

    auto formatted = Make("{ class = 'Image', file = 'images/b.png', buffer = 'yes', format = 'RGBA_16_4444' }");
    EXPECT_EQ(formatted->GetBuffer(), KX::ResourceImage::kBufferYes);
    EXPECT_EQ(formatted->GetPixelFormat(), KX::RGBA_16_4444);
    // Unknown words fall back to 0 for both keys. Nothing is loaded here, so x.png need not exist.
    EXPECT_EQ(Make("{ class = 'Image', file = 'x.png', buffer = 'maybe', format = 'rgba' }")->GetBuffer(), 0);
    EXPECT_EQ(Make("{ class = 'Image', file = 'x.png', format = 'rgba' }")->GetPixelFormat(), 0);
}

TEST_F(ResourceImageTest, FileNamesAreTheFrameFilesWhenThereAreAny) {
    auto listed = Make(
        "{ class = 'Image', file = 'images/a.png', f = { { 0, 0, 2, 2, filePath = 'images/a.png' },"
        " { 0, 0, 2, 2 }, { 0, 0, 2, 2, filePath = 'images/b.png' } } }");
    KX::KXVector<utf8string> names = listed->GetFileNames();
    // Three frames give two names: the middle frame has no filePath and adds none, and the
    // resource's own file is not listed a second time.
    ASSERT_EQ(names.Count(), 2);
    EXPECT_EQ(names[0], "images/a.png");
    EXPECT_EQ(names[1], "images/b.png");
    KX::KXVector<utf8string> single = Make("{ class = 'Image', file = 'images/a.png' }")->GetFileNames();
    ASSERT_EQ(single.Count(), 1);
    EXPECT_EQ(single[0], "images/a.png");
    // The frames play no part in this comparison: one resource has three, the other none.
    EXPECT_TRUE(listed->IsSameFile(*Make("{ class = 'Image', file = 'images/a.png' }")));
    // A resource of another type is never the same file.
    EXPECT_FALSE(listed->IsSameFile(*std::make_shared<KX::ResourceFont>(nullptr)));
}

TEST_F(ResourceImageTest, AFailedFileNeverHandsItsLoaderToTheNextFrame) {
    // The order matters: the broken file comes first, so that images/b.png is read right after a
    // failure and would show any leftovers.
    auto image = Make(
        "{ class = 'Image', file = 'images/a.png', f = {"
        " { 0, 0, 3, 3, filePath = 'images/broken.png' },"
        " { 0, 0, 10, 2, filePath = 'images/b.png' },"
        " { 0, 0, 2, 2, filePath = 'images/a.txt' } } }");
    EXPECT_FALSE(world.manager->GetLoader().LoadNow(image)) << "a frame failed";
    // A false result does not mean there is no image, so code that draws it has to check the data
    // of each frame.
    ASSERT_NE(image->GetImage(), nullptr) << "the image is held all the same";
    EXPECT_EQ(image->GetImage()->GetFrame(0)->GetImageData(), nullptr);
    std::shared_ptr<KX::ImageData> b = image->GetImage()->GetFrame(1)->GetImageData();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetName(), "images/b.png");
    // The size of images/b.png; pixels left from the broken file would be 3 by 3.
    EXPECT_EQ(b->GetWidth(), 10u);
    EXPECT_EQ(b->GetHeight(), 2u);
    EXPECT_EQ(image->GetImage()->GetFrame(2)->GetImageData(), nullptr);
    // SetUp writes no images/a.txt, yet the status is about the format and not about a missing
    // file.
    EXPECT_EQ(image->GetStatus(), ResourceObject::kInvalidFormat) << "no loader reads a .txt file";
    // The failed file must not stay registered under its name, or a later lookup would find data
    // without a usable picture.
    EXPECT_EQ(world.GetRenderer()->FindImageData("images/broken.png"), nullptr);
}

TEST_F(ResourceImageTest, WithoutAFileOrARendererTheLoadFailsAtOnce) {
    auto unnamed = Make("{ class = 'Image' }");
    EXPECT_FALSE(world.manager->GetLoader().LoadNow(unnamed));
    EXPECT_EQ(unnamed->GetStatus(), ResourceObject::kFileNameEmpty);
    EXPECT_FALSE(unnamed->IsLoaded());

    KX::ResourceImage blind(nullptr, "images/a.png", 2, 2);
    // Load is called directly, because an object on the stack has no shared pointer to pass to
    // LoadNow.
    blind.Load(world.manager.get());
    EXPECT_EQ(blind.GetStatus(), ResourceObject::kPrerequisitesMissing);

    // Made outside the lists: the file cut into a grid.
    auto grid = std::make_shared<KX::ResourceImage>(world.GetRenderer(), "/images/a.png", 2, 2);
    // The path starts with a slash, and still finds the file written as images/a.png.
    ASSERT_TRUE(world.manager->GetLoader().LoadNow(grid));
    ASSERT_EQ(grid->GetImage()->GetFrameCount(), 2);
    // The file is 6 pixels wide, so two frames side by side get 6 / 2 = 3 each.
    EXPECT_EQ(grid->GetImage()->GetFrame(1)->GetWidth(), 3);
    // Both frames point to the same data and differ only in the part they show, so the pixels are
    // held once.
    EXPECT_EQ(grid->GetImage()->GetFrame(1)->GetImageData(), grid->GetImage()->GetFrame(0)->GetImageData());
}

}  // namespace
