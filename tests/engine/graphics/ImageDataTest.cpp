// Pixel formats and image data without drawing: the format table, byte
// sizes, texture sizing, the pixel copy's states and flags, companion names,
// and image data that outlive their renderer.

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <memory>

#include "engine/graphics/ImageDataOpenGLES2.h"
#include "engine/graphics/PixelFormat.h"
#include "engine/graphics/RendererOpenGLES2.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace KX;

// Looking a format up by name is the inverse of naming it for each index in the table. An index
// past the last format, 18, has an empty name rather than reading beyond the table.
TEST(PixelFormat, NamesAndLookup) {
    EXPECT_STREQ(GetPixelFormatName(0), "RGBA_32_8888");
    EXPECT_STREQ(GetPixelFormatName(17), "RGBA_8_44_DXT5");
    EXPECT_STREQ(GetPixelFormatName(18), "");
    for (int f = 0; f < kPixelFormatCount; ++f) EXPECT_EQ(PixelFormatFromName(GetPixelFormatName(f)), f);
    EXPECT_EQ(PixelFormatFromName("rgba_32_8888"), RGBA_32_8888);
    EXPECT_EQ(PixelFormatFromName("Alpha_8"), Alpha_8);
    EXPECT_EQ(PixelFormatFromName("Luminance_8"), Luminance_8);
    // Names must match in full. The trailing space matches nothing, and a name without a match
    // yields RGBA_32_8888, so callers cannot tell an unknown name from that format.
    EXPECT_EQ(PixelFormatFromName("Alpha_8 "), RGBA_32_8888);
}

TEST(PixelFormat, SizesAndColumns) {
    // Byte counts come from bits per pixel, rounded down: 3 pixels at 2 bits are 6 bits and give 0
    // bytes, while 5 pixels are 10 bits and give 1.
    EXPECT_EQ(GetPixelBytes(RGBA_2_PVRTC1, 3), 0u);
    EXPECT_EQ(GetPixelBytes(RGBA_2_PVRTC1, 5), 1u);
    EXPECT_EQ(GetPixelBytes(RGB_24_888, 3), 9u);
    EXPECT_EQ(GetImageBytes(RGBA_8_44_DXT5, 8, 8), 64u);
    // A format number outside the table is sized like a 32-bit format instead of failing.
    EXPECT_EQ(GetPixelBits(40), 32u);
    EXPECT_EQ(GetBytesPerPixel(40), 4u);
    EXPECT_EQ(GetImageBytes(RGBA_32_8888, 0xFFFFFFFFu, 0xFFFFFFFFu), 0xFFFFFFFFu) << "clamped, not wrapped";
    // The compressed formats are one block of numbers, 8 to 17. The checks at 7 and 18 pin both
    // ends, so a format inserted into the table would shift them.
    EXPECT_TRUE(IsCompressedPixelFormat(8));
    EXPECT_TRUE(IsCompressedPixelFormat(17));
    EXPECT_FALSE(IsCompressedPixelFormat(18));
    EXPECT_FALSE(IsCompressedPixelFormat(7));
    EXPECT_TRUE(PixelFormatHasAlpha(Alpha_8));
    EXPECT_FALSE(PixelFormatHasAlpha(RGBX_32_8888));
    EXPECT_FALSE(IsPixelFormatUploadable(RGBA_8_44_DXT2));
    EXPECT_FALSE(IsPixelFormatUploadable(RGBA_8_44_DXT4));
}

TEST(RendererOpenGLES2, TextureSizing) {
    RendererOpenGLES2 renderer(nullptr);
    struct Case {
        int format, width, expected;
    } cases[] = {
        {Alpha_8, 101, 104}, {Alpha_8, 13, 16},        {Alpha_8, 100, 100},      {Alpha_8, 5, 8},
        {Alpha_8, 7, 12},    {RGBA_16_4444, 101, 104}, {RGBA_32_8888, 101, 101},
    };
    for (const Case& c : cases) {
        int w = c.width, h = 37;
        // Width and height are adjusted in place. For the 8-bit and 16-bit formats here the width
        // grows to a multiple of four, though not always the nearest: 7 becomes 12, not 8. The
        // 32-bit width and the odd height stay as they are.
        renderer.AdjustTextureSize(c.format, w, h);
        EXPECT_EQ(w, c.expected) << GetPixelFormatName(c.format) << " " << c.width;
        EXPECT_EQ(h, 37);
    }
    auto data = renderer.CreateImageData("a", ImageDataOpenGLES2::kDroppableCopy, 100, 50, Alpha_8, 0, true);
    EXPECT_EQ(data->GetTextureWidth(), 100u);
    EXPECT_EQ(renderer.FindImageData("a"), data);
    // Forgetting the names does not destroy the image data: the test still holds it, yet a lookup
    // by name no longer finds it. Its release afterwards has to cope with the missing entry.
    renderer.InvalidateImageNames();
    EXPECT_EQ(renderer.FindImageData("a"), nullptr);
    data.reset();
}

TEST(ImageData, PaddedAlphaCopyAndClearing) {
    // The picture is 100 x 50 inside a 128 x 64 texture. The copy is laid out for the texture, so
    // a row is 128 bytes at one byte per pixel and the whole is 128 * 64 = 8192.
    ImageDataOpenGLES2 data(nullptr, "a", 100, 50, 128, 64, Alpha_8, true, ImageDataOpenGLES2::kDroppableCopy, 0);
    EXPECT_EQ(data.GetStride(), 128u);
    EXPECT_EQ(data.GetPixelsSize(), 8192u);
    EXPECT_EQ(data.GetRowPadding(0), 128u);
    // A non-zero fill lets the checks below tell bytes that were cleared from bytes that were left
    // alone.
    std::memset(data.GetPixels(), 0xAB, data.GetPixelsSize());
    data.ClearPixels();
    const uint8_t* p = data.GetPixels();
    EXPECT_EQ(p[50 * 128 + 100], 0) << "one extra row and column are cleared";
    EXPECT_EQ(p[50 * 128 + 101], 0xAB);
    EXPECT_EQ(p[51 * 128 + 0], 0xAB);
}

// Image data whose copy counts as uploaded, without touching OpenGL.
class Uploaded : public ImageDataOpenGLES2 {
public:
    using ImageDataOpenGLES2::ImageDataOpenGLES2;
    // There is no renderer here to upload anything, so the flag is lowered by hand. Without this
    // the flag would still be up from construction, and a read lock could not be shown to leave it
    // down.
    void MarkUploaded() { m_NeedsUpload = false; }
};

TEST(ImageData, LockFlagsAndDroppingTheCopy) {
    Uploaded data(nullptr, "a", 4, 4, 4, 4, RGBA_32_8888, true, ImageDataOpenGLES2::kDroppableCopy, 0);
    EXPECT_TRUE(data.NeedsUpload());
    data.MarkUploaded();
    ASSERT_TRUE(data.Lock(Lockable::kRead));
    data.Unlock();
    EXPECT_FALSE(data.NeedsUpload());
    // Asking for write access is enough to raise the upload flag; no pixel has to change.
    ASSERT_TRUE(data.Lock(Lockable::kWrite));
    data.Unlock();
    EXPECT_TRUE(data.NeedsUpload());

    // The copy goes only because this image data is both managed and droppable. Dropping it also
    // marks the data for reload, since the pixels must then come from elsewhere.
    data.FreePixels();
    EXPECT_FALSE(data.HasPixels());
    EXPECT_EQ(data.GetPixelState(), ImageDataOpenGLES2::kNoCopy);
    EXPECT_TRUE(data.NeedsReload());
    EXPECT_FALSE(data.Lock(Lockable::kRead)) << "no texture and no file: the lock is refused";

    for (int state : {ImageDataOpenGLES2::kKeptCopy, ImageDataOpenGLES2::kKeptCopyReuploaded}) {
        ImageDataOpenGLES2 kept(nullptr, "k", 4, 4, 4, 4, RGBA_32_8888, true, state, 0);
        kept.FreePixels();
        EXPECT_TRUE(kept.HasPixels()) << state;
    }
    // A droppable state alone does not let the copy go: image data that is not managed keeps its
    // pixels.
    ImageDataOpenGLES2 unmanaged(nullptr, "u", 4, 4, 4, 4, RGBA_32_8888, false, ImageDataOpenGLES2::kDroppableCopy, 0);
    unmanaged.FreePixels();
    EXPECT_TRUE(unmanaged.HasPixels());
}

TEST(ImageData, ReleasedAfterItsRendererCallsNothingOfIt) {
    // Scripts and caches may keep pictures longer than the renderer lives;
    // under the address sanitizer any call into the dead renderer fails here.
    auto renderer = std::make_unique<RendererOpenGLES2>(nullptr);
    auto registered =
        renderer->CreateImageData("kept.png", ImageDataOpenGLES2::kDroppableCopy, 4, 4, RGBA_32_8888, 0, true);
    auto unregistered =
        renderer->CreateImageData("loose.png", ImageDataOpenGLES2::kDroppableCopy, 4, 4, RGBA_32_8888, 0, false);
    auto target = renderer->CreateImageDataUnmanaged("target", 4, 4, RGBA_32_8888, false, true);
    EXPECT_EQ(registered->GetRenderer(), renderer.get());
    EXPECT_EQ(target->GetRenderer(), renderer.get());

    // The renderer must clear the back pointer in image data it has registered by name and in
    // image data it has not, so it has to keep track of both.
    renderer.reset();
    EXPECT_EQ(registered->GetRenderer(), nullptr);
    EXPECT_EQ(unregistered->GetRenderer(), nullptr);
    // Without a renderer, marking a use has no effect and the last use stays 0.
    registered->MarkUsed();
    EXPECT_EQ(registered->GetLastUse(), 0u);
    // The destructors run here, after the renderer has gone, which is where a leftover call into
    // it would happen.
    registered.reset();
    unregistered.reset();
    target.reset();
}

TEST(ImageData, ReloadsItsFileWithoutARendererThroughItsOwnLock) {
    // Without a renderer the loader writes under the image data's lock, whose
    // hook is what asked for the reload: it must not start it again.
    KX::Test::TempFolder folder("kx_image_reload");
    const std::string path = folder / "pic.png";
    ASSERT_TRUE(TestSupport::WriteFile(
        path, TestSupport::EncodePng({2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {1, 2, 3, 4, 5, 6, 7, 8}})));
    auto renderer = std::make_unique<RendererOpenGLES2>(nullptr);
    std::shared_ptr<ImageData> data =
        renderer->CreateImageData(path, ImageDataOpenGLES2::kNoCopy, 2, 1, RGBA_32_8888, 0, true);
    // With the renderer gone before any pixels were loaded, the lock below has to read the file by
    // itself.
    renderer.reset();
    data->SetFreeAfterUpload(true);
    data->SetNeedsReload(true);

    ASSERT_TRUE(data->Lock(Lockable::kRead));
    ASSERT_NE(data->GetPixels(), nullptr);
    // The escapes are octal, so \10 is the byte 8 and the string holds 1 to 8, the two RGBA pixels
    // exactly as written to the file.
    EXPECT_EQ(std::memcmp(data->GetPixels(), "\1\2\3\4\5\6\7\10", 8), 0);
    data->Unlock();

    // A file that cannot be read leaves no copy behind, and the lock is refused.
    auto missing = std::make_shared<ImageDataOpenGLES2>(nullptr, utf8string(folder / "gone.png"), 2, 1, 2, 1,
                                                        RGBA_32_8888, true, ImageDataOpenGLES2::kNoCopy, 0);
    missing->SetFreeAfterUpload(true);
    missing->SetNeedsReload(true);
    EXPECT_FALSE(missing->Lock(Lockable::kRead));
    EXPECT_FALSE(missing->HasPixels());
    EXPECT_EQ(missing->GetPixelState(), ImageDataOpenGLES2::kNoCopy);
}

TEST(ImageData, AlphaCompanionNames) {
    EXPECT_EQ(ImageDataOpenGLES2::AlphaCompanionName("images/logo.png"), utf8string("images/logo_alpha.png"));
    EXPECT_EQ(ImageDataOpenGLES2::AlphaCompanionName("./logo.png"), utf8string("./logo_alpha.png"));
    EXPECT_EQ(ImageDataOpenGLES2::AlphaCompanionName("art/v1.2/x.png"), utf8string("art/v1.2/x_alpha.png"));
    EXPECT_EQ(ImageDataOpenGLES2::AlphaCompanionName("t.pvr.lzma"), utf8string("t_alpha.pvr.lzma"));
    EXPECT_TRUE(ImageDataOpenGLES2::AlphaCompanionName("noext").IsEmpty());
}

}  // namespace
