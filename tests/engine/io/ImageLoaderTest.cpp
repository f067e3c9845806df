// Choosing a loader by extension, and copying decoded pictures into image
// data: placement, row padding, edge extrusion and the size checks.

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/framework/Application.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageDataOpenGLES2.h"
#include "engine/graphics/Mask.h"
#include "engine/graphics/RendererOpenGLES2.h"
#include "engine/io/ImageLoader.h"
#include "engine/io/ImageLoaderJPEG.h"
#include "engine/io/ImageLoaderPNG.h"
#include "engine/io/ImageLoaderPVR.h"
#include "tests/support/GLWindow.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/packwriter/PackWriter.h"

namespace {

using namespace KX;

// Image data without a renderer: a plain pixel copy behind the write lock.
class MemoryImageData : public ImageData {
public:
    // There is no renderer behind this object, so the base gets null. The buffer is allocated in
    // the constructor, where the virtual call resolves to this class's own AllocatePixels.
    MemoryImageData(uint32_t w, uint32_t h, uint32_t tw, uint32_t th, ePixelFormat format)
        : ImageData(nullptr, "memory", w, h, tw, th, format, false) {
        AllocatePixels(true);
    }
    bool CanLock(int) override { return true; }
    void Upload() override {}
    void ReloadFromFile() override {}
    void FreePixels() override {}
    void ReleaseTexture() override {}
    uint8_t* GetPixels() override { return m_Pixels.empty() ? nullptr : m_Pixels.data(); }
    uint32_t GetPixelsSize() const override { return uint32_t(m_Pixels.size()); }
    // The stride comes from the texture width, not the picture width, which is what creates row
    // padding. The zero fill matters: the tests read a zero as "never written".
    bool AllocatePixels(bool) override {
        m_Pixels.assign(CalcPixelsSize(), 0);
        m_Stride = GetPixelBytes(m_Format, m_TextureWidth);
        return true;
    }
    void SetNeedsReload(bool) override {}

    // Works for four-byte formats only. The bytes are copied in memory order, as in Rgba below, so
    // the two compare equal on a host of either byte order.
    uint32_t Pixel32(uint32_t x, uint32_t y) const {
        uint32_t v;
        std::memcpy(&v, &m_Pixels[y * m_Stride + x * 4], 4);
        return v;
    }

    std::vector<uint8_t> m_Pixels;
};

// The encoded bytes are handed over directly, so no picture.png has to exist. The loader comes
// back not yet loaded; the tests call Load themselves.
std::unique_ptr<ImageLoader> PngLoader(const TestSupport::PngLayout& layout) {
    auto loader = std::make_unique<ImageLoaderPNG>("picture.png");
    loader->SetSourceData(TestSupport::EncodePng(layout));
    return loader;
}

// An RGBA picture whose pixel (x, y) is (x, y, 7, 255).
TestSupport::PngLayout Gradient(uint32_t w, uint32_t h) {
    // Coordinates are stored in one byte each, so pixels are distinct only up to 256 in either
    // direction.
    TestSupport::PngLayout layout{w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8};
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) layout.rows.insert(layout.rows.end(), {uint8_t(x), uint8_t(y), 7, 255});
    return layout;
}

uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t bytes[4] = {r, g, b, a};
    uint32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

TEST(ImageLoader, CreateChoosesByExtension) {
    // Letter case does not matter, and the last part of the name is enough: "t.lzma" gives the PVR
    // loader without ".pvr". A bare "png" with no dot still counts as the extension, while "noext"
    // matches nothing and gives null.
    struct Case {
        const char* path;
        const char* kind;
    } cases[] = {
        {"a/b.JPEG", "jpeg"}, {"b.Jpg", "jpeg"}, {"b.jpeg", "jpeg"}, {"t.pvr.lzma", "pvr"}, {"t.pvr", "pvr"},
        {"t.lzma", "pvr"},    {"p.png", "png"},  {"png", "png"},     {"p.gif", nullptr},    {"noext", nullptr},
    };
    for (const Case& c : cases) {
        auto loader = ImageLoader::Create(c.path);
        if (!c.kind) {
            EXPECT_EQ(loader, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(loader, nullptr) << c.path;
        const std::string kind = c.kind;
        const bool matches = (kind == "jpeg" && dynamic_cast<ImageLoaderJPEG*>(loader.get())) ||
                             (kind == "pvr" && dynamic_cast<ImageLoaderPVR*>(loader.get())) ||
                             (kind == "png" && dynamic_cast<ImageLoaderPNG*>(loader.get()));
        EXPECT_TRUE(matches) << c.path;
    }
}

TEST(ImageLoader, IsSameFileComparesPaths) {
    // None of the three has source data, so the paths alone decide.
    ImageLoaderPNG a("x.png"), b("x.png"), c("y.png");
    EXPECT_TRUE(a.IsSameFile(b));
    EXPECT_FALSE(a.IsSameFile(c));
}

TEST(ImageLoader, CopyExtrudesEdgesIntoTheTexturePadding) {
    auto loader = PngLoader(Gradient(100, 50));
    ASSERT_TRUE(loader->Load());
    // The texture is larger than the picture by 28 columns and 14 rows, which leaves room for the
    // extruded edge and for checking that nothing lies beyond it.
    MemoryImageData data(128, 64, 128, 64, RGBA_32_8888);
    ASSERT_TRUE(loader->CopyToImageData(0, 0, 100, 50, &data, 0, 0, true, 0xFFFFFF));
    EXPECT_EQ(data.Pixel32(42, 17), Rgba(42, 17, 7, 255));
    // The edge is one pixel wide: column 100 repeats column 99 and row 50 repeats row 49, while
    // column 101 and row 51 stay zero.
    for (uint32_t y = 0; y < 50; ++y) EXPECT_EQ(data.Pixel32(100, y), data.Pixel32(99, y)) << y;
    for (uint32_t x = 0; x < 100; ++x) EXPECT_EQ(data.Pixel32(x, 50), data.Pixel32(x, 49)) << x;
    EXPECT_EQ(data.Pixel32(100, 50), 0u) << "corners are not filled";
    EXPECT_EQ(data.Pixel32(101, 0), 0u);
    EXPECT_EQ(data.Pixel32(0, 51), 0u);
    // The copy takes the write lock itself and must have given it back by the time it returns.
    EXPECT_FALSE(data.IsLocked());
}

TEST(ImageLoader, CopyAtAnOffsetExtrudesAllFourSides) {
    auto loader = PngLoader(Gradient(4, 3));
    ASSERT_TRUE(loader->Load());
    MemoryImageData data(8, 8, 8, 8, RGBA_32_8888);
    // Placed at (2, 2), the 4 x 3 picture covers columns 2 to 5 and rows 2 to 4, so the extruded
    // pixels are in columns 1 and 6 and rows 1 and 5.
    ASSERT_TRUE(loader->CopyToImageData(0, 0, 4, 3, &data, 2, 2, true, 0));
    EXPECT_EQ(data.Pixel32(2, 2), Rgba(0, 0, 7, 255));
    EXPECT_EQ(data.Pixel32(3, 1), data.Pixel32(3, 2));  // top
    EXPECT_EQ(data.Pixel32(3, 5), data.Pixel32(3, 4));  // bottom
    EXPECT_EQ(data.Pixel32(1, 3), data.Pixel32(2, 3));  // left
    EXPECT_EQ(data.Pixel32(6, 3), data.Pixel32(5, 3));  // right
    EXPECT_EQ(data.Pixel32(1, 1), 0u);
}

TEST(ImageLoader, RowsLandOnTheStrideOfAPaddedTexture) {
    // 101 one-byte pixels a row in a texture 104 wide: 3 bytes of padding a row.
    TestSupport::PngLayout layout{101, 3, PNG_COLOR_TYPE_GRAY, 8};
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 101; ++x) layout.rows.push_back(uint8_t(x + y));
    auto loader = PngLoader(layout);
    ASSERT_TRUE(loader->Load());
    MemoryImageData data(101, 3, 104, 3, Alpha_8);
    EXPECT_EQ(data.GetStride(), 104u);
    // The padding is the stride less the row's own bytes: 104 - 101 = 3.
    EXPECT_EQ(data.GetRowPadding(101), 3u);
    ASSERT_TRUE(loader->CopyToImageData(0, 0, 101, 3, &data, 0, 0, false, 0));
    for (uint32_t y = 0; y < 3; ++y) {
        // A copy that ignored the stride would put row 1 at byte 101 instead of 104, and the first
        // and last pixel of the later rows would both be wrong.
        EXPECT_EQ(data.m_Pixels[y * 104 + 0], uint8_t(y));
        EXPECT_EQ(data.m_Pixels[y * 104 + 100], uint8_t(100 + y));
        EXPECT_EQ(data.m_Pixels[y * 104 + 101], 0);  // padding untouched without extrusion
    }
}

TEST(ImageLoader, CopyRefusesWhatDoesNotFit) {
    auto loader = PngLoader(Gradient(16, 16));
    ASSERT_TRUE(loader->Load());
    MemoryImageData small(8, 8, 8, 8, RGBA_32_8888);
    EXPECT_FALSE(loader->CopyToImageData(0, 0, 16, 16, &small, 0, 0, true, 0));
    MemoryImageData exact(16, 16, 16, 16, RGBA_32_8888);
    // The sizes match, but the offset pushes the last column to 1 + 16 = 17 in a texture 16 wide.
    EXPECT_FALSE(loader->CopyToImageData(0, 0, 16, 16, &exact, 1, 0, false, 0));
    // Here the source rectangle ends at 8 + 16 = 24 in a picture of 16.
    EXPECT_FALSE(loader->CopyToImageData(8, 8, 16, 16, &exact, 0, 0, false, 0)) << "source outside the picture";
    EXPECT_FALSE(loader->CopyToImageData(0, 0, 16, 16, nullptr, 0, 0, false, 0));
    // A refusal has to come before the first write: nothing is clipped or copied in part.
    for (uint8_t b : small.m_Pixels) ASSERT_EQ(b, 0);
    EXPECT_FALSE(small.IsLocked());
    // The same target accepts a copy that fits, so the refusals above left it neither locked nor
    // otherwise unusable.
    EXPECT_TRUE(loader->CopyToImageData(0, 0, 16, 16, &exact, 0, 0, false, 0));
}

TEST(ImageLoader, FilesOnDiskLoadThroughArchiveFiles) {
    // Each kind of file written to disk, opened by path and copied into image data.
    const std::string folder = TestSupport::MakeTempFolder("loader-files");
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 4 * 2; ++i) rgba.insert(rgba.end(), {uint8_t(i * 9), uint8_t(100 + i), uint8_t(200 - i), 255});
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 4 * 2; ++i) rgb.insert(rgb.end(), {250, 5, 5});
    const std::vector<uint8_t> format = TestSupport::PvrChannelFormat("rgba", 8, 8, 8, 8);
    const std::vector<uint8_t> pvr = TestSupport::MakePvr(4, 2, format.data(), std::vector<uint8_t>(9, 1), rgba);
    ASSERT_TRUE(TestSupport::WriteFile(folder + "/a.png",
                                       TestSupport::EncodePng({4, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, rgba})));
    ASSERT_TRUE(TestSupport::WriteFile(folder + "/a.jpg", TestSupport::EncodeJpeg(4, 2, 3, rgb)));
    ASSERT_TRUE(TestSupport::WriteFile(folder + "/a.pvr", pvr));
    ASSERT_TRUE(TestSupport::WriteFile(folder + "/a.pvr.lzma", TestSupport::PackLzma(pvr)));

    for (const char* name : {"a.png", "a.pvr", "a.pvr.lzma", "a.jpg"}) {
        SCOPED_TRACE(name);
        auto loader = ImageLoader::Create(folder + "/" + name);
        ASSERT_NE(loader, nullptr);
        uint32_t w = 0, h = 0;
        // The size is asked for before Load, so the loader has to be able to get it from the file
        // on its own.
        ASSERT_TRUE(loader->GetImageSize(w, h));
        EXPECT_EQ(w, 4u);
        EXPECT_EQ(h, 2u);
        ASSERT_TRUE(loader->Load());
        const bool jpeg = std::string(name) == "a.jpg";
        // The JPEG has no alpha, so it is copied into RGBX, where the fourth byte is expected to
        // be 255.
        MemoryImageData data(4, 2, 4, 2, jpeg ? RGBX_32_8888 : RGBA_32_8888);
        ASSERT_TRUE(loader->CopyToImageData(0, 0, 4, 2, &data, 0, 0, false, 0xFFFFFF));
        if (jpeg) {
            // JPEG is lossy, so a flat colour is compared with a tolerance of 3; the other formats
            // must match byte for byte.
            EXPECT_NEAR(data.m_Pixels[0], 250, 3);
            EXPECT_EQ(data.m_Pixels[3], 255);
        } else {
            EXPECT_EQ(data.m_Pixels, rgba);
        }
    }
    // Create looks at the name only and returns a loader even for a file that does not exist; the
    // failure shows in Load.
    EXPECT_FALSE(ImageLoader::Create(folder + "/missing.png")->Load());
}

TEST(ImageLoader, PicturesMasksAndReloadsReadTheApplicationsPacks) {
    // The files exist only inside a pack the application has mounted, stored
    // compressed, as the content build stores them.
    KX::Test::TempFolder folder("kx_loader_pack");
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 4 * 2; ++i) rgba.insert(rgba.end(), {uint8_t(i * 9), uint8_t(100 + i), uint8_t(200 - i), 255});
    packwriter::PackWriter pack;
    pack.Add("packed/picture.png", TestSupport::EncodePng({4, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, rgba}),
             packwriter::PackMethod::Zlib);
    pack.Add("packed/hit.png", TestSupport::EncodePng({4, 1, PNG_COLOR_TYPE_GRAY, 8, false, {127, 128, 0, 255}}),
             packwriter::PackMethod::Lzma);
    std::string error;
    ASSERT_TRUE(pack.Write(folder / "main.dat", &error)) << error;
    // A file of that name in the working directory would let the test pass without the pack, so
    // its absence is a precondition.
    ASSERT_FALSE(std::filesystem::exists("packed/picture.png"));
    Application application("script/Application.lua");
    // The pack has to be mounted before the first loader opens a path inside it.
    ASSERT_TRUE(application.AddArchive("main", utf8string(folder / "main.dat")));

    auto loader = ImageLoader::Create("packed/picture.png");
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(loader->GetImageSize(w, h));
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(h, 2u);
    ASSERT_TRUE(loader->Load());
    MemoryImageData copy(4, 2, 4, 2, RGBA_32_8888);
    ASSERT_TRUE(loader->CopyToImageData(0, 0, 4, 2, &copy, 0, 0, false, 0xFFFFFF));
    EXPECT_EQ(copy.m_Pixels, rgba);

    Mask mask("packed/hit.png", Mask::kBitMask);
    EXPECT_EQ(mask.Load(0.5f), -1);
    // At a threshold of 0.5 the pixels 127, 128, 0, 255 give the bits 0, 1, 0, 1. The first pixel
    // takes the highest bit and the unused low bits stay clear: 0101 0000 is 0x50.
    EXPECT_EQ(mask.GetData(), std::vector<uint8_t>{0x50});

    // Image data that gave up its copy and its texture read the pack again.
    TestSupport::GLWindow window(16, 16);
    if (!window.IsOpen()) FAIL() << "no OpenGL window: " << window.GetError();
    RendererOpenGLES2 renderer(nullptr);
    ASSERT_EQ(renderer.Initialize(), 0);
    renderer.Reset();
    std::shared_ptr<ImageData> data =
        renderer.CreateImageData("packed/picture.png", ImageDataOpenGLES2::kNoCopy, 4, 2, RGBA_32_8888, 0, true);
    // Set before Upload, since it decides whether the pixels outlive the upload.
    data->SetFreeAfterUpload(true);
    data->SetNeedsReload(true);
    data->Upload();
    EXPECT_FALSE(data->HasPixels()) << "the copy goes once uploaded";
    ASSERT_TRUE(data->Lock(Lockable::kRead));  // read back from the texture
    EXPECT_EQ(std::vector<uint8_t>(data->GetPixels(), data->GetPixels() + rgba.size()), rgba);
    data->Unlock();

    // With both the copy and the texture gone, the next lock has only the file to read from,
    // unlike the lock above.
    data->FreePixels();
    data->ReleaseTexture();
    ASSERT_FALSE(data->HasPixels());
    ASSERT_TRUE(data->Lock(Lockable::kRead));  // no texture: reloaded from the file
    EXPECT_EQ(std::vector<uint8_t>(data->GetPixels(), data->GetPixels() + rgba.size()), rgba);
    data->Unlock();
    data->Upload();
    EXPECT_TRUE(TestSupport::GLWindow::DrainGLErrors().empty());
}

TEST(ImageLoader, CopyBeforeLoadingFails) {
    // Having source data is not enough: the copy does not call Load by itself, and failing must
    // not leave the target locked.
    ImageLoaderPNG loader("p.png");
    loader.SetSourceData(TestSupport::EncodePng(Gradient(4, 4)));
    MemoryImageData data(4, 4, 4, 4, RGBA_32_8888);
    EXPECT_FALSE(loader.CopyToImageData(0, 0, 4, 4, &data, 0, 0, false, 0));
    EXPECT_FALSE(data.IsLocked());
}

}  // namespace
