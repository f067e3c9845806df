/*
 * Compresses sample content with the pack writer or liblzma and checks that the archive decoder
 * returns the same bytes or a clear failure. The parameterised tests run for Brotli, LZMA and zlib
 * through DecodeEntry, with intact, damaged and wrongly sized streams. The LZMA tests call
 * DecodeLzma directly, as it takes the five property bytes separately from the data. Throughout,
 * the caller states the unpacked size, and a stream that does not yield exactly that size is a
 * failure.
 */
#include "engine/io/ArchiveDecoder.h"

#include <gtest/gtest.h>
#include <lzma.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/engine/io/ArchiveTestSupport.h"
#include "tools/packwriter/PackWriter.h"

namespace {

using archive_test::Bytes;
using KX::ArchiveBuffer;
using KX::ArchiveDecoder;
using KX::ArchiveDecodeResult;
using packwriter::PackWriter;

// Repeats a 15-character text so that it compresses well, and adds the number of the 4096-byte
// stretch so that neighbouring stretches differ. At i = 4096 the index is 4096 % 15 = 1, the
// letter 'o', and adding 1 gives 'p'. Sums past 255 wrap in the byte.
Bytes SampleContent(size_t size) {
    Bytes content(size);
    for (size_t i = 0; i < size; ++i) content[i] = static_cast<uint8_t>("hospital shift "[i % 15] + i / 4096);
    return content;
}

// Pairs the entry kind given to the decoder with the compressor that makes a matching stream.
struct Codec {
    const char* name;
    int32_t kind;
    std::function<bool(const Bytes&, Bytes*)> compress;
};

const Codec kCodecs[] = {
    {"brotli", KX::kArchiveEntryBrotli,
     [](const Bytes& in, Bytes* out) { return PackWriter::CompressBrotli(in, 5, out); }},
    {"lzma", KX::kArchiveEntryLzma,
     [](const Bytes& in, Bytes* out) { return PackWriter::CompressLzmaRaw(in, 1, out); }},
    {"zlib", KX::kArchiveEntryZlib, [](const Bytes& in, Bytes* out) { return PackWriter::CompressZlib(in, 6, out); }},
};

// GoogleTest finds this by argument lookup and prints the codec's name in messages instead of the
// struct's raw bytes.
void PrintTo(const Codec& codec, std::ostream* out) { *out << codec.name; }

class ArchiveDecoderTest : public ::testing::TestWithParam<Codec> {};

TEST_P(ArchiveDecoderTest, DecodesExactlyThePromisedSizeFollowedByZeroPadding) {
    // Larger than the first output block, so the output has to grow.
    const Bytes content = SampleContent(3 << 20);
    Bytes packed;
    ASSERT_TRUE(GetParam().compress(content, &packed));
    ArchiveBuffer out;
    // The 2 asks for two zero bytes after the content, which the capacity must also have room for.
    // They are not part of the promised size.
    ASSERT_EQ(ArchiveDecoder::DecodeEntry(GetParam().kind, packed.data(), packed.size(),
                                          static_cast<uint32_t>(content.size()), 2, out),
              ArchiveDecodeResult::Ok);
    ASSERT_GE(out.Capacity(), content.size() + 2);
    EXPECT_EQ(std::memcmp(out.Data(), content.data(), content.size()), 0);
    EXPECT_EQ(out.Data()[content.size()], 0);
    EXPECT_EQ(out.Data()[content.size() + 1], 0);
}

// A failed decode is a failure, never content: the buffer is empty afterwards.
TEST_P(ArchiveDecoderTest, DamagedTruncatedOrMissizedStreamsFail) {
    const Bytes content = SampleContent(200000);
    Bytes packed;
    ASSERT_TRUE(GetParam().compress(content, &packed));
    const uint32_t size = static_cast<uint32_t>(content.size());

    Bytes damaged = packed;
    // XOR with a value other than zero changes each of the 16 bytes for certain, which writing a
    // fixed value would not.
    for (size_t i = damaged.size() / 3; i < damaged.size() / 3 + 16; ++i) damaged[i] ^= 0x5A;
    // The same intact stream is used with a size one too large and one too small: it must fail
    // both ways, not be cut short or padded out.
    const struct {
        const char* what;
        Bytes input;
        uint32_t size;
    } cases[] = {
        {"truncated", Bytes(packed.begin(), packed.begin() + packed.size() / 2), size},
        {"damaged", damaged, size},
        {"promises more", packed, size + 1},
        {"promises less", packed, size - 1},
        {"empty input", Bytes(), size},
    };
    for (const auto& c : cases) {
        ArchiveBuffer out;
        EXPECT_NE(ArchiveDecoder::DecodeEntry(GetParam().kind, c.input.data(), c.input.size(), c.size, 2, out),
                  ArchiveDecodeResult::Ok)
            << c.what;
        EXPECT_TRUE(out.IsEmpty()) << c.what;
    }
}

// Names the instances by codec, as in "brotli". GoogleTest requires these names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ArchiveDecoderTest, ::testing::ValuesIn(kCodecs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArchiveDecoderLzmaTest, TruncatedInputIsReportedAsInputEnd) {
    const Bytes content = SampleContent(100000);
    Bytes packed;
    ASSERT_TRUE(PackWriter::CompressLzmaRaw(content, 1, &packed));
    ArchiveBuffer out;
    // Half the stream cannot yield 100000 bytes. Running out of input has a result of its own,
    // apart from damaged data.
    EXPECT_EQ(ArchiveDecoder::DecodeLzma(ArchiveDecoder::kPackLzmaProperties, packed.data(), packed.size() / 2, 100000,
                                         0, out),
              ArchiveDecodeResult::InputEnd);
}

TEST(ArchiveDecoderLzmaTest, WholeFileFormDecodesWithItsOwnProperties) {
    const Bytes content = SampleContent(70000);
    Bytes file;
    ASSERT_TRUE(PackWriter::CompressLzmaWholeFile(content, 6, &file));
    ArchiveBuffer out;
    // In this form the stream begins with its own five property bytes, so they are passed as the
    // properties and the data starts after them.
    ASSERT_EQ(ArchiveDecoder::DecodeLzma(file.data(), file.data() + 5, file.size() - 5,
                                         static_cast<uint32_t>(content.size()), 0, out),
              ArchiveDecodeResult::Ok);
    EXPECT_EQ(std::memcmp(out.Data(), content.data(), content.size()), 0);
}

// Pack entries written by other tools may end without the end marker: the
// entry's size says where the data stops.
Bytes CompressLzmaWithoutEndMarker(const Bytes& content) {
    lzma_options_lzma options;
    // The preset fills in the whole struct, so it has to come before the two fields set below or
    // it would overwrite them.
    lzma_lzma_preset(&options, 1);
    options.dict_size = 1 << 16;
    options.ext_flags = 0;  // no end marker
    // LZMA1EXT is the filter that heeds ext_flags; the entry with LZMA_VLI_UNKNOWN ends the list.
    const lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    // Leaves 4096 bytes to spare in case the content does not shrink. The encoder fails rather
    // than write past the end, and the caller sees that as an empty result.
    Bytes out(content.size() + 4096);
    size_t written = 0;
    if (lzma_raw_buffer_encode(filters, nullptr, content.data(), content.size(), out.data(), &written, out.size()) !=
        LZMA_OK) {
        return Bytes();
    }
    out.resize(written);
    return out;
}

TEST(ArchiveDecoderLzmaTest, StreamWithoutEndMarkerDecodesToItsKnownSize) {
    const Bytes content = SampleContent(50000);
    const Bytes unmarked = CompressLzmaWithoutEndMarker(content);
    ASSERT_FALSE(unmarked.empty());
    ArchiveBuffer out;
    // Nothing in the stream marks its end, so the decoder has to accept it as complete once 50000
    // bytes are out.
    ASSERT_EQ(ArchiveDecoder::DecodeLzma(ArchiveDecoder::kPackLzmaProperties, unmarked.data(), unmarked.size(), 50000,
                                         0, out),
              ArchiveDecodeResult::Ok);
    EXPECT_EQ(std::memcmp(out.Data(), content.data(), content.size()), 0);
}

TEST(ArchiveDecoderLzmaTest, PromiseBeyondWhatLzmaCanExpandIsRefusedWithoutAllocating) {
    const uint8_t tiny[16] = {};
    ArchiveBuffer out;
    // 16 bytes of input promise 4294967280 bytes of output, over 268 million for each input byte.
    // The sizes alone rule that out, so no buffer may be made for it.
    EXPECT_EQ(ArchiveDecoder::DecodeLzma(ArchiveDecoder::kPackLzmaProperties, tiny, sizeof tiny, 0xFFFFFFF0u, 0, out),
              ArchiveDecodeResult::DataError);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(ArchiveDecoderLzmaTest, UnsupportedPropertiesAreReported) {
    // The first byte packs the three settings as (pb * 5 + lp) * 9 + lc, at most (4 * 5 + 4) * 9 +
    // 8 = 224, so 255 cannot be valid.
    const uint8_t properties[5] = {0xFF, 0, 0, 0, 1};  // lc/lp/pb out of range
    const uint8_t input[16] = {};
    ArchiveBuffer out;
    EXPECT_EQ(ArchiveDecoder::DecodeLzma(properties, input, sizeof input, 100, 0, out),
              ArchiveDecodeResult::Unsupported);
    EXPECT_STREQ(ArchiveDecoder::ResultName(ArchiveDecodeResult::Unsupported), "SZ_ERROR_UNSUPPORTED");
}

TEST(ArchiveDecoderTest, UnknownKindIsUnsupported) {
    const uint8_t input[4] = {1, 2, 3, 4};
    ArchiveBuffer out;
    // The input is not empty and the size is small, so only the kind can be the reason for
    // refusal.
    EXPECT_EQ(ArchiveDecoder::DecodeEntry(3, input, sizeof input, 10, 0, out), ArchiveDecodeResult::Unsupported);
}

}  // namespace
