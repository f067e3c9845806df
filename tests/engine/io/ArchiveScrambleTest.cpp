/*
 * Pins what the scrambler produces and the rules its callers depend on. One operation both
 * scrambles and restores, and its offset argument is the position of the first byte in the whole
 * data, which lets a buffer be handled in pieces. The in-memory tests compare ApplyScramble
 * results with fixed bytes or with each other. The file tests then use ApplyScramble from offset 0
 * as the measure for ScrambleFileInPlace.
 */
#include "engine/io/ArchiveScramble.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/io/ArchiveTestSupport.h"

namespace {

using archive_test::Bytes;
using archive_test::ReadFile;
using archive_test::TempFolder;
using archive_test::ToBytes;
using archive_test::WriteFile;

// Values wrap at 256: index 36 gives 255, and index 37 gives 262, which is stored as 6.
Bytes Counting(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

// The seed and mask are part of the file format: files scrambled by earlier
// builds must stay readable, so the scrambled form of a known text is pinned.
TEST(ArchiveScrambleTest, ScrambledFormOfAKnownTextNeverChanges) {
    Bytes text = ToBytes("return \"scrambled\"\n");
    KX::ApplyScramble(text.data(), 0, static_cast<int64_t>(text.size()));
    const uint8_t expected[] = {0x6b, 0x3d, 0x09, 0x9e, 0xff, 0x2a, 0xab, 0x37, 0xa2, 0x2d,
                                0x9d, 0xdf, 0xf4, 0x4e, 0x45, 0xf9, 0x62, 0x69, 0x38};
    EXPECT_EQ(text, Bytes(std::begin(expected), std::end(expected)));
}

TEST(ArchiveScrambleTest, ApplyingTwiceRestoresAndPiecesEqualTheWhole) {
    const Bytes original = Counting(700);
    Bytes whole = original;
    KX::ApplyScramble(whole.data(), 0, 20);
    Bytes pieces = original;
    KX::ApplyScramble(pieces.data(), 0, 10);
    // The second piece passes its position in the whole, 10, along with the advanced pointer. With
    // offset 0 it would be treated like the first ten bytes and the comparison would fail.
    KX::ApplyScramble(pieces.data() + 10, 10, 10);
    EXPECT_EQ(whole, pieces);
    EXPECT_NE(whole, original);

    Bytes twice = original;
    // Covers positions 300 to 999, so undoing it takes the same offset as well as the same length.
    KX::ApplyScramble(twice.data(), 300, 700);
    KX::ApplyScramble(twice.data(), 300, 700);
    EXPECT_EQ(twice, original);
}

TEST(ArchiveScrambleTest, NegativeOffsetCountsAsItsAbsoluteValue) {
    Bytes negative = Counting(64), positive = Counting(64);
    KX::ApplyScramble(negative.data(), -77, 64);
    KX::ApplyScramble(positive.data(), 77, 64);
    EXPECT_EQ(negative, positive);
    // The most negative offset is still defined.
    Bytes extreme = Counting(8), zero = Counting(8);
    // The absolute value of INT64_MIN does not fit in int64_t; the test pins that this offset acts
    // like 0.
    KX::ApplyScramble(extreme.data(), INT64_MIN, 8);
    KX::ApplyScramble(zero.data(), 0, 8);
    EXPECT_EQ(extreme, zero);
}

TEST(ArchiveScrambleTest, ScrambleFileInPlaceRewritesTheWholeFile) {
    TempFolder folder;
    const std::string path = folder / "registry.lua";
    const Bytes original = Counting(5000);
    WriteFile(path, original);

    ASSERT_TRUE(KX::ScrambleFileInPlace(KX::utf8string(path)));
    Bytes expected = original;
    KX::ApplyScramble(expected.data(), 0, static_cast<int64_t>(expected.size()));
    EXPECT_EQ(ReadFile(path), expected);

    ASSERT_TRUE(KX::ScrambleFileInPlace(KX::utf8string(path)));
    EXPECT_EQ(ReadFile(path), original);
}

TEST(ArchiveScrambleTest, ScrambleFileInPlaceOnEmptyAndMissingFiles) {
    TempFolder folder;
    WriteFile(folder / "empty", Bytes());
    // An empty file is a success and stays empty, while a missing one is reported as a failure.
    EXPECT_TRUE(KX::ScrambleFileInPlace(KX::utf8string(folder / "empty")));
    EXPECT_TRUE(ReadFile(folder / "empty").empty());
    EXPECT_FALSE(KX::ScrambleFileInPlace(KX::utf8string(folder / "missing")));
}

}  // namespace
