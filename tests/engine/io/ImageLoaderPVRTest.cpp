// PVR version 3 containers, plain and LZMA-packed: formats, metadata, the
// first level only, and damaged headers failing.

#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/PixelFormat.h"
#include "engine/io/ImageLoaderPVR.h"
#include "tests/support/ImageFixtures.h"

namespace {

using namespace KX;
using Bytes = std::vector<uint8_t>;

// The odd step of 7 keeps values from repeating for 256 bytes, so a copy that begins at a wrong
// offset does not match by chance. From start 1 the bytes run 1, 8, 15.
Bytes Sequence(size_t n, uint8_t start = 1) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(start + i * 7);
    return b;
}

// Callers take data() of the returned temporary, which lives only to the end of the full
// expression, so the pointer must be used inside that same call.
Bytes Rgba8888() { return TestSupport::PvrChannelFormat("rgba", 8, 8, 8, 8); }

TEST(ImageLoaderPVR, FormatTable) {
    // Codes 4 and 12 sit beside accepted ones and must still give PixelFormatNone. The "bgra" row
    // has the same bit widths as "rgba", so the channel letters and their order count too.
    struct Case {
        Bytes field;
        int format;
    } cases[] = {
        {TestSupport::PvrPredefinedFormat(0), RGB_2_PVRTC1},
        {TestSupport::PvrPredefinedFormat(1), RGBA_2_PVRTC1},
        {TestSupport::PvrPredefinedFormat(2), RGB_4_PVRTC1},
        {TestSupport::PvrPredefinedFormat(3), RGBA_4_PVRTC1},
        {TestSupport::PvrPredefinedFormat(4), PixelFormatNone},
        {TestSupport::PvrPredefinedFormat(6), RGB_4_ETC1},
        {TestSupport::PvrPredefinedFormat(7), RGB_4_DXT1},
        {TestSupport::PvrPredefinedFormat(8), RGBA_8_44_DXT2},
        {TestSupport::PvrPredefinedFormat(9), RGBA_8_44_DXT3},
        {TestSupport::PvrPredefinedFormat(10), RGBA_8_44_DXT4},
        {TestSupport::PvrPredefinedFormat(11), RGBA_8_44_DXT5},
        {TestSupport::PvrPredefinedFormat(12), PixelFormatNone},
        {Rgba8888(), RGBA_32_8888},
        {TestSupport::PvrChannelFormat("rgba", 4, 4, 4, 4), RGBA_16_4444},
        {TestSupport::PvrChannelFormat("rgb\0", 5, 6, 5, 0), RGB_16_565},
        {TestSupport::PvrChannelFormat("rgb\0", 8, 8, 8, 0), RGB_24_888},
        {TestSupport::PvrChannelFormat("a\0\0\0", 8, 0, 0, 0), Alpha_8},
        {TestSupport::PvrChannelFormat("bgra", 8, 8, 8, 8), PixelFormatNone},
        {TestSupport::PvrChannelFormat("la\0\0", 8, 8, 0, 0), PixelFormatNone},
    };
    for (const Case& c : cases) EXPECT_EQ(ImageLoaderPVR::FormatFromHeader(c.field.data()), c.format);
}

TEST(ImageLoaderPVR, MetadataIsSkippedAndBytesLandExactly) {
    const Bytes pixels = Sequence(4 * 2 * 4);
    ImageLoaderPVR loader("t.pvr");
    // Seven bytes of metadata put the pixels at an unaligned offset. The filler 0xEE (238) is
    // above the largest pixel byte, 1 + 31 * 7 = 218, so metadata read as pixels would show.
    loader.SetSourceData(TestSupport::MakePvr(4, 2, Rgba8888().data(), Bytes(7, 0xEE), pixels));
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(loader.GetImageSize(w, h));
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(h, 2u);
    EXPECT_EQ(loader.GetSourceFormat(), RGBA_32_8888);
    // Asking for Alpha_8 changes nothing: the answer is the file's own format, which is also the
    // one ReadPixels takes below.
    EXPECT_EQ(loader.GetPixelFormat(Alpha_8), RGBA_32_8888);
    ASSERT_TRUE(loader.Load());
    Bytes out(pixels.size());
    ASSERT_TRUE(loader.ReadPixels(0, 0, 4, 2, out.data(), RGBA_32_8888, 0, 0));
    EXPECT_EQ(out, pixels);

    // A sub-rectangle with a row gap.
    Bytes part(2 * 4 + 3 + 2 * 4, 0);
    // The gap of 3 is in bytes. Each row is 2 * 4 bytes, so row two lands at 8 + 3 = 11; in the
    // source it starts at 16 + 4 = 20.
    ASSERT_TRUE(loader.ReadPixels(1, 0, 2, 2, part.data(), RGBA_32_8888, 3, 0));
    EXPECT_EQ(Bytes(part.begin(), part.begin() + 8), Bytes(pixels.begin() + 4, pixels.begin() + 12));
    EXPECT_EQ(Bytes(part.begin() + 11, part.end()), Bytes(pixels.begin() + 20, pixels.begin() + 28));
    EXPECT_FALSE(loader.ReadPixels(0, 0, 4, 2, out.data(), RGBX_32_8888, 0, 0)) << "another format";
}

TEST(ImageLoaderPVR, OnlyTheFirstLevelIsCopied) {
    // 8 x 8 DXT5: one level is 64 bytes; the header claims three levels and two
    // faces, but the copy never goes past the first level.
    const Bytes level = Sequence(64);
    Bytes data = level;
    // The 20 extra bytes are fewer than the claimed levels and faces need, yet Load has to
    // succeed, so those claims are not held against the length.
    data.resize(64 + 16 + 4, 0x77);
    ImageLoaderPVR loader("t.pvr");
    loader.SetSourceData(TestSupport::MakePvr(8, 8, TestSupport::PvrPredefinedFormat(11).data(), {}, data, 3, 2));
    ASSERT_TRUE(loader.Load());
    // The last 8 bytes are a guard that shows a write past the level.
    Bytes out(64 + 8, 0x11);
    ASSERT_TRUE(loader.ReadPixels(0, 0, 8, 8, out.data(), RGBA_8_44_DXT5, 0, 0));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 64), level);
    EXPECT_EQ(out[64], 0x11);
    // The rectangle is aligned to 4 x 4 blocks and is refused all the same.
    EXPECT_FALSE(loader.ReadPixels(4, 0, 4, 8, out.data(), RGBA_8_44_DXT5, 0, 0)) << "no sub-blocks";
}

TEST(ImageLoaderPVR, LzmaPackedFileUnpacks) {
    const Bytes pixels = Sequence(16 * 16 * 4, 3);
    const Bytes plain = TestSupport::MakePvr(16, 16, Rgba8888().data(), Bytes(12, 1), pixels);
    ImageLoaderPVR loader("textures/t.pvr.lzma");
    loader.SetSourceData(TestSupport::PackLzma(plain));
    ASSERT_TRUE(loader.Load());
    Bytes out(pixels.size());
    ASSERT_TRUE(loader.ReadPixels(0, 0, 16, 16, out.data(), RGBA_32_8888, 0, 0));
    EXPECT_EQ(out, pixels);

    // A packed file that the archive layer already unpacked is read as it is.
    ImageLoaderPVR unpacked("textures/t.pvr.lzma");
    // The path still ends in .lzma, so the contents have to decide whether unpacking is needed.
    unpacked.SetSourceData(plain);
    EXPECT_TRUE(unpacked.Load());
}

TEST(ImageLoaderPVR, DamagedFilesFail) {
    const Bytes good = TestSupport::MakePvr(4, 4, Rgba8888().data(), Bytes(5, 0), Sequence(64));
    Bytes swapped = good;
    swapped[0] = 0x03, swapped[1] = 0x52, swapped[2] = 0x56, swapped[3] = 0x50;
    Bytes shortData(good.begin(), good.end() - 1);
    Bytes hugeMeta = good;
    // Little-endian 0xFFFFFFF0. Added to the 52-byte header in 32 bits it would wrap to 36 and
    // seem to fit the file.
    hugeMeta[48] = 0xF0, hugeMeta[49] = 0xFF, hugeMeta[50] = 0xFF, hugeMeta[51] = 0xFF;
    Bytes hugeSize = good;
    // A height of 0x7FFFFFFF with 16 bytes a row does not fit 32 bits, so the size has to be
    // worked out in a wider type.
    hugeSize[24] = 0xFF, hugeSize[25] = 0xFF, hugeSize[26] = 0xFF, hugeSize[27] = 0x7F;
    Bytes zeroWidth = good;
    zeroWidth[28] = 0;
    Bytes badFormat = good;
    badFormat[8] = 'x';
    Bytes packed = TestSupport::PackLzma(good);
    // The first eight bytes stay intact, so the "packing cut short" case, which takes four of
    // them, fails for its length alone.
    for (size_t i = 8; i < packed.size(); i += 3) packed[i] ^= 0x5A;

    struct Case {
        const char* name;
        const char* path;
        Bytes file;
    } cases[] = {
        {"empty", "t.pvr", {}},
        {"short header", "t.pvr", Bytes(good.begin(), good.begin() + 40)},
        {"other byte order", "t.pvr", swapped},
        {"data cut short", "t.pvr", shortData},
        {"metadata past the end", "t.pvr", hugeMeta},
        {"size past the end", "t.pvr", hugeSize},
        {"zero width", "t.pvr", zeroWidth},
        {"unknown format", "t.pvr", badFormat},
        {"damaged packing", "t.pvr.lzma", packed},
        {"packing cut short", "t.lzma", Bytes(packed.begin(), packed.begin() + 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageLoaderPVR loader(c.path);
        loader.SetSourceData(c.file);
        EXPECT_FALSE(loader.Load());
        uint32_t w = 0, h = 0;
        // The size and format queries must fail as well, even for a file whose header is whole and
        // only the last pixel byte is gone.
        EXPECT_FALSE(loader.GetImageSize(w, h));
        EXPECT_EQ(loader.GetPixelFormat(RGBA_32_8888), PixelFormatNone);
    }
}

}  // namespace
