// JPEG decoding: colour and grey files land as RGB with alpha 255 in the
// requested layout; damaged and unsupported files fail without harm.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/graphics/PixelFormat.h"
#include "engine/io/ImageLoaderJPEG.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace KX;
using Bytes = std::vector<uint8_t>;

// 16 x 16: left half red, right half blue (flat 8 x 8 blocks survive JPEG).
Bytes TwoColours() {
    Bytes px;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (x < 8)
                px.insert(px.end(), {255, 0, 0});
            else
                px.insert(px.end(), {0, 0, 255});
        }
    return px;
}

void ExpectNear(const Bytes& got, const Bytes& want, int tolerance) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_LE(std::abs(int(got[i]) - int(want[i])), tolerance) << "byte " << i;
}

TEST(ImageLoaderJPEG, ColourPictureReadsAsRgbWithOpaqueAlpha) {
    ImageLoaderJPEG loader("photo.jpg");
    loader.SetSourceData(TestSupport::EncodeJpeg(16, 16, 3, TwoColours()));
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(loader.GetImageSize(w, h));
    EXPECT_EQ(w, 16u);
    EXPECT_EQ(h, 16u);
    EXPECT_EQ(loader.GetSourceFormat(), RGB_24_888);
    EXPECT_EQ(loader.GetPixelFormat(RGBA_32_8888), RGB_24_888);
    ASSERT_TRUE(loader.Load());

    Bytes rgbx(16 * 16 * 4);
    ASSERT_TRUE(loader.ReadPixels(0, 0, 16, 16, rgbx.data(), RGBX_32_8888, 0, 0));
    ExpectNear(Bytes(rgbx.begin() + (5 * 16 + 2) * 4, rgbx.begin() + (5 * 16 + 3) * 4), {255, 0, 0, 255}, 2);
    ExpectNear(Bytes(rgbx.begin() + (9 * 16 + 12) * 4, rgbx.begin() + (9 * 16 + 13) * 4), {0, 0, 255, 255}, 2);
    for (size_t i = 3; i < rgbx.size(); i += 4) ASSERT_EQ(rgbx[i], 255);

    Bytes rgb(2 * 3);
    ASSERT_TRUE(loader.ReadPixels(3, 3, 2, 1, rgb.data(), RGB_24_888, 0, 0));
    ExpectNear(rgb, {255, 0, 0, 255, 0, 0}, 2);
}

TEST(ImageLoaderJPEG, GreyPictureIsConvertedToRgb) {
    Bytes grey(8 * 8);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = 90;
    ImageLoaderJPEG loader("grey.jpeg");
    loader.SetSourceData(TestSupport::EncodeJpeg(8, 8, 1, grey));
    ASSERT_TRUE(loader.Load());
    Bytes out(8 * 8 * 4);
    ASSERT_TRUE(loader.ReadPixels(0, 0, 8, 8, out.data(), RGBA_32_8888, 0, 0));
    ExpectNear(Bytes(out.begin(), out.begin() + 8), {90, 90, 90, 255, 90, 90, 90, 255}, 1);
}

TEST(ImageLoaderJPEG, DamagedFilesFail) {
    const Bytes good = TestSupport::EncodeJpeg(16, 16, 3, TwoColours());
    Bytes headerOnly(good.begin(), good.begin() + 20);
    Bytes zeroWidth = good;
    for (size_t i = 0; i + 8 < zeroWidth.size(); ++i)
        if (zeroWidth[i] == 0xFF && zeroWidth[i + 1] == 0xC0) {  // frame header: width at +7
            zeroWidth[i + 7] = 0;
            zeroWidth[i + 8] = 0;
            break;
        }
    Bytes badTables = good;
    for (size_t i = 0; i + 4 < badTables.size(); ++i)
        if (badTables[i] == 0xFF && badTables[i + 1] == 0xC4) {  // Huffman table: claim far too many codes
            for (size_t k = i + 5; k < i + 21 && k < badTables.size(); ++k) badTables[k] = 0xFF;
            break;
        }
    const Bytes cases[] = {{}, {0xFF, 0xD8}, Bytes(300, 0x11), headerOnly, zeroWidth, badTables};
    int index = 0;
    for (const Bytes& file : cases) {
        SCOPED_TRACE(index++);
        ImageLoaderJPEG loader("bad.jpg");
        loader.SetSourceData(file);
        EXPECT_FALSE(loader.Load());
        uint32_t w = 0, h = 0;
        EXPECT_FALSE(loader.GetImageSize(w, h));
        Bytes out(16, 0);
        EXPECT_FALSE(loader.ReadPixels(0, 0, 1, 1, out.data(), RGBA_32_8888, 0, 0));
    }
}

TEST(ImageLoaderJPEG, TruncatedScanDataStillEnds) {
    // Cut inside the entropy-coded data: the decoder gets an end marker and
    // finishes the picture; what matters is that it ends and stays in bounds.
    const Bytes good = TestSupport::EncodeJpeg(16, 16, 3, TwoColours());
    Bytes cut(good.begin(), good.end() - 40);
    ImageLoaderJPEG loader("cut.jpg");
    loader.SetSourceData(cut);
    if (loader.Load()) {
        Bytes out(16 * 16 * 4);
        EXPECT_TRUE(loader.ReadPixels(0, 0, 16, 16, out.data(), RGBA_32_8888, 0, 0));
    }
}

TEST(ImageLoaderJPEG, APictureWhoseDataRunsOutLeavesTheRowsBelowBlankAndSaysSo) {
    // A tall flat picture cut a quarter of the way into its coded data: the
    // rows decoded before the cut keep their colour, decoding stops soon after
    // it instead of making grey rows out of nothing, and the log names the file.
    const uint32_t width = 16, height = 1024;
    Bytes red;
    for (uint32_t i = 0; i < width * height; ++i) red.insert(red.end(), {255, 0, 0});
    const Bytes good = TestSupport::EncodeJpeg(width, height, 3, red);
    size_t scan = 0;
    for (size_t i = 0; i + 1 < good.size(); ++i)
        if (good[i] == 0xFF && good[i + 1] == 0xDA) scan = i;
    ASSERT_GT(scan, 0u);
    const Bytes cut(good.begin(), good.begin() + scan + (good.size() - scan) / 4);

    TestSupport::LogCapture log;
    ImageLoaderJPEG loader("tall.jpg");
    loader.SetSourceData(cut);
    ASSERT_TRUE(loader.Load());
    EXPECT_EQ(log.Count("'tall.jpg' ends after row"), 1) << log.Text();
    Bytes top(4), bottom(4);
    ASSERT_TRUE(loader.ReadPixels(3, 10, 1, 1, top.data(), RGBA_32_8888, 0, 0));
    ASSERT_TRUE(loader.ReadPixels(3, height - 1, 1, 1, bottom.data(), RGBA_32_8888, 0, 0));
    ExpectNear(top, {255, 0, 0, 255}, 2);
    EXPECT_EQ(bottom, (Bytes{0, 0, 0, 255}));
}

TEST(ImageLoaderJPEG, ReadingOutsideThePictureIsRefused) {
    ImageLoaderJPEG loader("photo.jpg");
    loader.SetSourceData(TestSupport::EncodeJpeg(16, 16, 3, TwoColours()));
    ASSERT_TRUE(loader.Load());
    Bytes out(17 * 17 * 4);
    EXPECT_FALSE(loader.ReadPixels(0, 0, 17, 1, out.data(), RGBA_32_8888, 0, 0));
    EXPECT_FALSE(loader.ReadPixels(0, 16, 1, 1, out.data(), RGBA_32_8888, 0, 0));
    EXPECT_FALSE(loader.ReadPixels(0, 0, 1, 1, out.data(), RGB_4_DXT1, 0, 0));
}

}  // namespace
