// Masks from PNG pictures: thresholds, bit packing, frames, and pictures that
// are not 8-bit grey never writing past the mask.

#include <gtest/gtest.h>
#include <png.h>

#include "engine/graphics/Mask.h"
#include "tests/support/ImageFixtures.h"

namespace {

using namespace KX;
using Bytes = std::vector<uint8_t>;

// Each name gets its own folder, so pictures of different tests do not collide. The write is
// checked with EXPECT because ASSERT cannot be used in a function that returns a value.
std::string WritePng(const std::string& name, const TestSupport::PngLayout& layout) {
    const std::string path = TestSupport::MakeTempFolder("mask-" + name) + "/" + name + ".png";
    EXPECT_TRUE(TestSupport::WriteFile(path, TestSupport::EncodePng(layout)));
    return path;
}

TEST(Mask, HalfThresholdSeparates127And128) {
    const std::string path = WritePng("grey", {4, 1, PNG_COLOR_TYPE_GRAY, 8, false, {127, 128, 0, 255}});
    Mask mask(path, Mask::kBitMask);
    // Load returns -1 on success; the failures tested further down return 0 or more.
    EXPECT_EQ(mask.Load(0.5f), -1);
    EXPECT_TRUE(mask.IsBits());
    EXPECT_FALSE(mask.IsSolid(0, 0));
    EXPECT_TRUE(mask.IsSolid(1, 0));
    EXPECT_FALSE(mask.IsSolid(2, 0));
    EXPECT_TRUE(mask.IsSolid(3, 0));
    // Pixels fill a byte from its highest bit, so the pattern 0, 1, 0, 1 is 0101 0000, or 0x50.
    EXPECT_EQ(mask.GetData(), Bytes{0x50});
}

TEST(Mask, ThresholdLevelsAndBitLayout) {
    // 3 x 3 takes two bytes; pixel 8 is bit 7 of the second.
    const std::string path = WritePng("three", {3, 3, PNG_COLOR_TYPE_GRAY, 8, false, {0, 1, 2, 3, 4, 5, 6, 7, 255}});
    Mask all(path, Mask::kBitMask);
    // At threshold 0 even a pixel of value 0 is solid, so the comparison includes the threshold
    // itself.
    ASSERT_EQ(all.Load(0.0f), -1);
    EXPECT_EQ(all.GetData(), (Bytes{0xFF, 0x80}));
    Mask top(path, Mask::kBitMask);
    ASSERT_EQ(top.Load(1.2f), -1);  // clamps to 255
    EXPECT_EQ(top.GetData(), (Bytes{0x00, 0x80}));
    Mask alpha(path, Mask::kAlphaMask);
    ASSERT_EQ(alpha.Load(0.5f), -1);
    EXPECT_EQ(alpha.GetData().size(), 9u);
    // An alpha mask keeps the grey values and ignores the threshold. Column 2 of row 1 is byte 1 *
    // 3 + 2 = 5, which holds 5.
    EXPECT_EQ(alpha.GetValue(2, 1), 5);
}

TEST(Mask, FramesStackFromTopToBottom) {
    const std::string path = WritePng("frames", {2, 4, PNG_COLOR_TYPE_GRAY, 8, false, {0, 0, 0, 0, 255, 0, 0, 0}});
    // Four rows shared by two frames give two rows each, so frame 1 starts at the fifth byte, the
    // 255.
    Mask mask(path, Mask::kBitMask, 2);
    ASSERT_EQ(mask.Load(0.5f), -1);
    EXPECT_FALSE(mask.IsSolid(0, 0, 0));
    EXPECT_TRUE(mask.IsSolid(0, 0, 1));
    EXPECT_FALSE(mask.IsSolid(0, 2, 1)) << "outside the frame";
}

TEST(Mask, ColourPicturesGiveOneBytePerPixel) {
    // RGBA: alpha decides; grey with alpha: alpha; RGB and palette: red.
    struct Case {
        const char* name;
        TestSupport::PngLayout layout;
        Bytes expected;
    } cases[] = {
        {"rgba", {2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {9, 9, 9, 200, 9, 9, 9, 10}}, {200, 10}},
        {"greyalpha", {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {50, 220, 60, 30}}, {220, 30}},
        {"rgb", {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {70, 1, 2, 80, 3, 4}}, {70, 80}},
    };
    for (const Case& c : cases) {
        Mask mask(WritePng(c.name, c.layout), Mask::kAlphaMask);
        // The threshold has no effect on alpha masks: values below half, such as 10 and 30, come
        // back unchanged.
        ASSERT_EQ(mask.Load(0.5f), -1) << c.name;
        EXPECT_EQ(mask.GetData(), c.expected) << c.name;
    }
}

TEST(Mask, MissingAndDamagedFilesFail) {
    // An empty path has a code of its own, 4, distinct from the 0 for a file that cannot be
    // opened.
    EXPECT_EQ(Mask("", Mask::kBitMask).Load(0.5f), 4);
    EXPECT_EQ(Mask("/nonexistent/mask.png", Mask::kBitMask).Load(0.5f), 0);
    const std::string path = TestSupport::MakeTempFolder("mask-bad") + "/bad.png";
    // Sixty-four equal bytes lack the PNG signature, so loading fails and must leave no mask data
    // behind.
    ASSERT_TRUE(TestSupport::WriteFile(path, Bytes(64, 0x33)));
    Mask bad(path, Mask::kBitMask);
    EXPECT_EQ(bad.Load(0.5f), 0);
    EXPECT_TRUE(bad.GetData().empty());
}

}  // namespace
