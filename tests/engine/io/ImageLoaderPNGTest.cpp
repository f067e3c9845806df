// PNG decoding: every colour type into the formats the engine asks for, the
// source-format table, and damaged files failing without harm.

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "engine/graphics/PixelFormat.h"
#include "engine/io/ImageLoaderPNG.h"
#include "tests/support/ImageFixtures.h"

namespace {

using namespace KX;
using Bytes = std::vector<uint8_t>;

// A failed load is recorded but does not stop the test, and the loader is returned either way, so
// it is never null.
std::unique_ptr<ImageLoaderPNG> Loaded(const Bytes& file) {
    auto loader = std::make_unique<ImageLoaderPNG>("picture.png");
    loader->SetSourceData(file);
    EXPECT_TRUE(loader->Load());
    return loader;
}

// The buffer is filled with 0xCD so that bytes ReadPixels fails to write show up in the
// comparison. It has no room between rows, which matches the row gap of 0 passed below.
Bytes Read(ImageLoaderPNG& loader, int format, int w, int h, int x = 0, int y = 0) {
    Bytes out(size_t(GetPixelBytes(format, uint32_t(w))) * h, 0xCD);
    EXPECT_TRUE(loader.ReadPixels(x, y, w, h, out.data(), format, 0, 0xFFFFFF)) << "format " << format;
    return out;
}

// Reads the word at index i, not at byte i, in the machine's own byte order. Copying the bytes
// avoids an unaligned access.
uint16_t Word(const Bytes& b, size_t i) {
    uint16_t w;
    std::memcpy(&w, &b[i * 2], 2);
    return w;
}

// Two pixels of each layout: enough to see channel order and conversions.
TEST(ImageLoaderPNG, ColourTypesConvertToTheRequestedFormat) {
    const Bytes rgba = {200, 100, 50, 128, 16, 32, 64, 255};
    const Bytes rgb = {200, 100, 50, 16, 32, 64};
    const Bytes grey = {77, 200};
    const Bytes greyAlpha = {77, 10, 200, 250};

    // Alpha_8 takes the alpha channel where the file has one; an RGB file has none and gives its
    // red values, here 200 and 16. RGBX writes 255 whatever the alpha was, so 128 is lost. Colours
    // are not multiplied by alpha: 200, 100, 50 stay as they are at alpha 128.
    struct Case {
        const char* name;
        int colorType;
        Bytes rows;
        int sourceFormat;
        int format;
        Bytes expected;
    } cases[] = {
        {"RGBA as RGBA", PNG_COLOR_TYPE_RGB_ALPHA, rgba, RGBA_32_8888, RGBA_32_8888, rgba},
        {"RGBA as Alpha_8", PNG_COLOR_TYPE_RGB_ALPHA, rgba, RGBA_32_8888, Alpha_8, {128, 255}},
        {"RGBA as RGB", PNG_COLOR_TYPE_RGB_ALPHA, rgba, RGBA_32_8888, RGB_24_888, rgb},
        {"RGBA as RGBX",
         PNG_COLOR_TYPE_RGB_ALPHA,
         rgba,
         RGBA_32_8888,
         RGBX_32_8888,
         {200, 100, 50, 255, 16, 32, 64, 255}},
        {"RGB as RGBA", PNG_COLOR_TYPE_RGB, rgb, RGB_24_888, RGBA_32_8888, {200, 100, 50, 255, 16, 32, 64, 255}},
        {"RGB as Alpha_8", PNG_COLOR_TYPE_RGB, rgb, RGB_24_888, Alpha_8, {200, 16}},
        {"RGB as RGB", PNG_COLOR_TYPE_RGB, rgb, RGB_24_888, RGB_24_888, rgb},
        {"grey as Luminance_8", PNG_COLOR_TYPE_GRAY, grey, Luminance_8, Luminance_8, grey},
        {"grey as RGBA", PNG_COLOR_TYPE_GRAY, grey, Luminance_8, RGBA_32_8888, {77, 77, 77, 255, 200, 200, 200, 255}},
        {"grey+alpha as LuminanceAlpha", PNG_COLOR_TYPE_GRAY_ALPHA, greyAlpha, LuminanceAlpha_88, LuminanceAlpha_88,
         greyAlpha},
        {"grey+alpha as Alpha_8", PNG_COLOR_TYPE_GRAY_ALPHA, greyAlpha, LuminanceAlpha_88, Alpha_8, {10, 250}},
        {"grey+alpha as Luminance_8", PNG_COLOR_TYPE_GRAY_ALPHA, greyAlpha, LuminanceAlpha_88, Luminance_8, {77, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto loader = Loaded(TestSupport::EncodePng({2, 1, c.colorType, 8, false, c.rows}));
        EXPECT_EQ(loader->GetSourceFormat(), c.sourceFormat);
        EXPECT_EQ(loader->GetPixelFormat(c.format), c.format);
        EXPECT_EQ(Read(*loader, c.format, 2, 1), c.expected);
    }
}

TEST(ImageLoaderPNG, SixteenBitWordsUseTheTopBits) {
    auto loader = Loaded(TestSupport::EncodePng({1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {0xF8, 0xFC, 0xF8, 0x90}}));
    // Each channel keeps its top four bits, red highest: F8, FC, F8, 90 become F, F, F, 9. In 565
    // the same colour keeps 5, 6 and 5 bits, which are all ones, hence 0xFFFF.
    EXPECT_EQ(Word(Read(*loader, RGBA_16_4444, 1, 1), 0), 0xFFF9);
    EXPECT_EQ(Word(Read(*loader, RGB_16_565, 1, 1), 0), 0xFFFF);
    auto red = Loaded(TestSupport::EncodePng({1, 1, PNG_COLOR_TYPE_RGB, 8, false, {0xFF, 0x00, 0x00}}));
    // Red fills the top five bits: 31 shifted left by 11 is 0xF800.
    EXPECT_EQ(Word(Read(*red, RGB_16_565, 1, 1), 0), 0xF800);
}

TEST(ImageLoaderPNG, PaletteUsesTheTransparencyTable) {
    TestSupport::PngLayout layout{5, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1, 2, 3, 4}};
    layout.paletteRGB = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 1, 2, 3};
    // The table is shorter than the palette, and entries beyond its end are opaque, so indices 3
    // and 4 get alpha 255.
    layout.transparency = {0, 128, 200};
    auto loader = Loaded(TestSupport::EncodePng(layout));
    EXPECT_EQ(loader->GetSourceFormat(), RGBA_32_8888);
    const Bytes expected = {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 200, 9, 9, 9, 255, 1, 2, 3, 255};
    EXPECT_EQ(Read(*loader, RGBA_32_8888, 5, 1), expected);
    // Pixel 1 is green with alpha 128: 0, 255, 0, 128 cut to four bits each gives 0, F, 0, 8.
    EXPECT_EQ(Word(Read(*loader, RGBA_16_4444, 5, 1), 1), 0x0F08);

    // Without the table the same picture counts as plain RGB, so the source format depends on
    // transparency and not only on the colour type.
    layout.transparency.clear();
    auto opaque = Loaded(TestSupport::EncodePng(layout));
    EXPECT_EQ(opaque->GetSourceFormat(), RGB_24_888);
    EXPECT_EQ(Read(*opaque, RGBX_32_8888, 1, 1, 1, 0), (Bytes{0, 255, 0, 255}));
}

TEST(ImageLoaderPNG, LowDepthPaletteIndicesArePacked) {
    // Two-bit indices 3,2,1,0,1 packed most significant first.
    TestSupport::PngLayout layout{5, 1, PNG_COLOR_TYPE_PALETTE, 2, false, {0b11100100, 0b01000000}};
    layout.paletteRGB = {0, 0, 0, 10, 10, 10, 20, 20, 20, 30, 30, 30};
    auto loader = Loaded(TestSupport::EncodePng(layout));
    // The indices pick the greys 30, 20, 10, 0 and 10. The fifth one sits in the top two bits of
    // the second byte, whose other six bits are padding.
    EXPECT_EQ(Read(*loader, Luminance_8, 5, 1), (Bytes{30, 20, 10, 0, 10}));
}

TEST(ImageLoaderPNG, DeepAndShallowFilesDecodeButReportNoSourceFormat) {
    // 16 bits a channel: the engine has no such format, yet the pixels read back at 8 bits.
    auto deep =
        Loaded(TestSupport::EncodePng({1, 1, PNG_COLOR_TYPE_RGB, 16, false, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}}));
    EXPECT_EQ(deep->GetSourceFormat(), PixelFormatNone);
    // Samples are stored high byte first, so the red sample 0x1234 comes back as 0x12.
    EXPECT_EQ(Read(*deep, RGBA_32_8888, 1, 1), (Bytes{0x12, 0x56, 0x9A, 255}));

    auto oneBit = Loaded(TestSupport::EncodePng({3, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0b10100000}}));
    EXPECT_EQ(oneBit->GetSourceFormat(), PixelFormatNone);
    // One-bit samples are spread over the full range: 1, 0, 1 become 255, 0, 255 and not 1, 0, 1.
    EXPECT_EQ(Read(*oneBit, Luminance_8, 3, 1), (Bytes{255, 0, 255}));
}

TEST(ImageLoaderPNG, InterlacedEqualsPlain) {
    // Neither 9 nor 7 is a multiple of the 8 by 8 interlace pattern, so the passes have uneven
    // sizes. The first byte counts from 0 to 62, so a pixel put in the wrong place differs from
    // the plain file.
    TestSupport::PngLayout layout{9, 7, PNG_COLOR_TYPE_RGB_ALPHA, 8};
    for (int i = 0; i < 9 * 7; ++i)
        layout.rows.insert(layout.rows.end(), {uint8_t(i), uint8_t(i * 3), uint8_t(255 - i), 200});
    auto plain = Loaded(TestSupport::EncodePng(layout));
    layout.interlaced = true;
    auto interlaced = Loaded(TestSupport::EncodePng(layout));
    EXPECT_EQ(Read(*plain, RGBA_32_8888, 9, 7), Read(*interlaced, RGBA_32_8888, 9, 7));
    EXPECT_EQ(Read(*plain, RGBA_32_8888, 3, 2, 5, 4), Read(*interlaced, RGBA_32_8888, 3, 2, 5, 4));
}

TEST(ImageLoaderPNG, RowGapIsSkipped) {
    auto loader = Loaded(TestSupport::EncodePng({2, 2, PNG_COLOR_TYPE_GRAY, 8, false, {1, 2, 3, 4}}));
    // Two rows of two bytes with a gap of three need 2 + 3 + 2 = 7 bytes. No gap follows the last
    // row, so a buffer of this exact size must be enough.
    Bytes out(7, 0xEE);
    ASSERT_TRUE(loader->ReadPixels(0, 0, 2, 2, out.data(), Luminance_8, 3, 0));
    EXPECT_EQ(out, (Bytes{1, 2, 0xEE, 0xEE, 0xEE, 3, 4}));
}

TEST(ImageLoaderPNG, RefusesWhatItCannotWrite) {
    auto loader = Loaded(TestSupport::EncodePng({2, 2, PNG_COLOR_TYPE_GRAY, 8, false, {1, 2, 3, 4}}));
    // The buffer has room for each of these reads, so the refusals must come from the format or
    // the picture's edges: columns 1 to 2, row 2 and column -1 lie outside a 2 by 2 picture.
    Bytes out(64, 0);
    EXPECT_FALSE(loader->ReadPixels(0, 0, 2, 2, out.data(), RGBA_8_44_DXT5, 0, 0));
    EXPECT_FALSE(loader->ReadPixels(1, 0, 2, 2, out.data(), Luminance_8, 0, 0));
    EXPECT_FALSE(loader->ReadPixels(0, 0, 2, 3, out.data(), Luminance_8, 0, 0));
    EXPECT_FALSE(loader->ReadPixels(-1, 0, 1, 1, out.data(), Luminance_8, 0, 0));
}

TEST(ImageLoaderPNG, DamagedFilesFail) {
    TestSupport::PngLayout layout{32, 32, PNG_COLOR_TYPE_RGB, 8};
    // Noise hardly compresses, so the image data stays long enough for the cut and the flipped
    // bytes to land inside it. The fixed seed gives the same file on each run.
    uint32_t seed = 12345;
    for (int i = 0; i < 32 * 32 * 3; ++i) {
        seed = seed * 1103515245u + 12345u;
        layout.rows.push_back(uint8_t(seed >> 16));
    }
    const Bytes good = TestSupport::EncodePng(layout);

    Bytes truncated(good.begin(), good.begin() + good.size() / 2);
    Bytes badHeader = good;
    badHeader[20] ^= 0x55;  // inside IHDR: checksum no longer matches
    Bytes badData = good;
    // Starts beyond the signature and IHDR, which take 33 bytes, and stops before the closing IEND
    // chunk, so the damage is not in the header.
    for (size_t i = 60; i < good.size() - 20; i += 7) badData[i] ^= 0xA5;
    Bytes huge = TestSupport::EncodePng({1, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0}});
    // IHDR width 100000: over the loader's limit (checksum fixed so only the size is wrong).
    const uint32_t width = 100000;
    // PNG stores numbers high byte first: 100000 is 0x000186A0, written as 00 01 86 A0.
    const uint8_t be[4] = {uint8_t(width >> 24), uint8_t(width >> 16), uint8_t(width >> 8), uint8_t(width)};
    std::memcpy(&huge[16], be, 4);
    // A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12, which puts the stored checksum at offset 29.
    const uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), &huge[12], 17));
    const uint8_t crcBe[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
    std::memcpy(&huge[29], crcBe, 4);

    const Bytes cases[] = {{}, {0x89, 'P', 'N', 'G'}, Bytes(100, 0x42), truncated, badHeader, badData, huge};
    int index = 0;
    for (const Bytes& file : cases) {
        SCOPED_TRACE(index++);
        ImageLoaderPNG loader("damaged.png");
        loader.SetSourceData(file);
        EXPECT_FALSE(loader.Load());
        // A failed Load must leave the loader refusing everything, so a caller that ignores the
        // result gets no format and no pixels.
        EXPECT_EQ(loader.GetPixelFormat(RGBA_32_8888), PixelFormatNone);
        Bytes out(4, 0);
        EXPECT_FALSE(loader.ReadPixels(0, 0, 1, 1, out.data(), RGBA_32_8888, 0, 0));
    }
}

}  // namespace
