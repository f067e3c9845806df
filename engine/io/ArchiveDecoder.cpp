/*
 * Turns compressed input held in memory into a buffer of exactly the promised size, through
 * Brotli, zlib or liblzma. Each decode function sets up its library's state, then runs a loop that
 * feeds the library and collects output through a shared growing-block helper. That helper decides
 * when to enlarge the block, and its final step either appends the zero padding or empties the
 * buffer. Library error codes are mapped onto one result type, so callers see the same outcomes
 * whichever format was used.
 */
#include "engine/io/ArchiveDecoder.h"

#include <brotli/decode.h>
#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace KX {

const uint8_t ArchiveDecoder::kPackLzmaProperties[kLzmaPropertiesSize] = {0x5D, 0x00, 0x00, 0x00, 0x08};

namespace {

// The first block is sized from the input; decoders grow it (doubling, never
// past the promised size) only as output actually arrives, so a directory that
// promises gigabytes costs nothing until real data backs the promise.
constexpr size_t kFirstBlockMinimum = size_t{1} << 20;
// With 100 KiB of input the guess is max(1 MiB, 400 KiB) = 1 MiB. A promise of 10 MiB then grows
// through 1, 2, 4, 8 and 10 MiB, while a promise of 300 bytes takes 300 bytes at once.
constexpr size_t kFirstBlockInputFactor = 4;

// LZMA cannot expand its input by much more than 7,000 times: a 273-byte repeat
// costs about 0.3 bits once its probabilities saturate. A larger promise cannot
// be kept, and is refused before a dictionary of that size is taken.
constexpr uint64_t kLzmaMaxExpansion = 16384;

// Tracks how far a decoder has filled the caller's buffer. The order m_Produced <= m_Capacity <=
// m_Size holds throughout, and m_Capacity leaves out the padding, which is added only when memory
// is requested. A decoder therefore can never write into the padding area.
class GrowingOutput {
public:
    GrowingOutput(ArchiveBuffer& buffer, uint32_t size, size_t padding)
        : m_Buffer(buffer), m_Size(size), m_Padding(padding) {}

    bool Start(size_t inputSize) {
        const size_t guess = std::max(kFirstBlockMinimum, inputSize * kFirstBlockInputFactor);
        m_Capacity = std::min<size_t>(m_Size, guess);
        return m_Buffer.Allocate(m_Capacity + m_Padding);
    }
    // Growing may move the block, so this pointer is stale after Grow; the loops fetch it again on
    // each turn.
    uint8_t* Next() { return m_Buffer.Data() + m_Produced; }
    size_t Room() const { return m_Capacity - m_Produced; }
    void Advance(size_t count) { m_Produced += count; }
    size_t Produced() const { return m_Produced; }
    bool IsFull() const { return m_Capacity == m_Size; }
    bool IsComplete() const { return m_Produced == m_Size; }

    bool Grow() {
        if (IsFull()) return false;
        const size_t next = std::min<size_t>(m_Size, std::max(m_Capacity * 2, size_t{1}));
        // m_Capacity changes only after the resize succeeds. On failure it still describes the old
        // block, which GrowFailure relies on to tell the two causes apart.
        if (!m_Buffer.Resize(next + m_Padding)) return false;
        m_Capacity = next;
        return true;
    }

    // Keeps the buffer only for a complete result, with its zero padding.
    ArchiveDecodeResult Finish(ArchiveDecodeResult result) {
        // A stream can end properly and still be short: 90 bytes from an entry that promises 100
        // become DataError here.
        if (result == ArchiveDecodeResult::Ok && !IsComplete()) result = ArchiveDecodeResult::DataError;
        if (result == ArchiveDecodeResult::Ok) {
            std::memset(m_Buffer.Data() + m_Produced, 0, m_Padding);
        } else {
            m_Buffer.Reset();
        }
        return result;
    }

    // When a decoder stops with a full block: more room, or the stream wants
    // to write past the promised size.
    ArchiveDecodeResult GrowFailure() const {
        return IsFull() ? ArchiveDecodeResult::DataError : ArchiveDecodeResult::MemoryError;
    }

private:
    ArchiveBuffer& m_Buffer;
    size_t m_Size;
    size_t m_Padding;
    size_t m_Capacity = 0;
    size_t m_Produced = 0;
};

struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};

// Runs inflate until the stream ends or fails, leaving inflateEnd and Finish to the caller. The
// produced count is taken from the drop in avail_out, so it must be added before the return code
// is looked at.
ArchiveDecodeResult RunZlib(z_stream& stream, GrowingOutput& output) {
    for (;;) {
        const size_t room = output.Room();
        const uInt inputBefore = stream.avail_in;
        stream.next_out = output.Next();
        // The room never exceeds m_Size, which comes from a uint32_t, so the cast to a 32-bit uInt
        // keeps its value.
        stream.avail_out = static_cast<uInt>(room);
        const int rc = inflate(&stream, Z_NO_FLUSH);
        output.Advance(room - stream.avail_out);
        if (rc == Z_STREAM_END) return ArchiveDecodeResult::Ok;
        if (rc == Z_MEM_ERROR) return ArchiveDecodeResult::MemoryError;
        // Z_BUF_ERROR is not fatal in zlib: it only says that this call could make no progress.
        // The checks below find out whether output room or input was missing.
        if (rc != Z_OK && rc != Z_BUF_ERROR) return ArchiveDecodeResult::DataError;
        // Output room is tested before input, because inflate may have consumed all input while it
        // still holds decoded bytes that did not fit.
        if (stream.avail_out == 0) {
            if (!output.Grow()) return output.GrowFailure();
            continue;
        }
        if (stream.avail_in == 0) return ArchiveDecodeResult::InputEnd;
        // Nothing was consumed and nothing was written although both sides had space; another turn
        // would repeat this forever.
        if (stream.avail_in == inputBefore && output.Room() == room) {
            return ArchiveDecodeResult::DataError;
        }
    }
}

// Brotli advances its own copies of the input pointer and count, which live across turns, while
// the output pair is set anew each turn because the block may have moved.
ArchiveDecodeResult RunBrotli(BrotliDecoderState* state, const uint8_t* input, size_t inputSize,
                              GrowingOutput& output) {
    size_t availableIn = inputSize;
    const uint8_t* nextIn = input;
    for (;;) {
        const size_t room = output.Room();
        const size_t inputBefore = availableIn;
        size_t availableOut = room;
        uint8_t* nextOut = output.Next();
        const BrotliDecoderResult rc =
            BrotliDecoderDecompressStream(state, &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
        output.Advance(room - availableOut);
        switch (rc) {
            case BROTLI_DECODER_RESULT_SUCCESS: return ArchiveDecodeResult::Ok;
            // The whole input was offered in the first call, so a request for more means the
            // stream is cut short.
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT: return ArchiveDecodeResult::InputEnd;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                // The decoder still holds bytes to deliver. If the block already has its final
                // size, Grow refuses and the result is DataError.
                if (availableOut == 0) {
                    if (!output.Grow()) return output.GrowFailure();
                } else if (availableIn == inputBefore && availableOut == room) {
                    return ArchiveDecodeResult::DataError;
                }
                break;
            default: {
                // Brotli's error codes are negative, so the range of allocation errors runs
                // downwards: the first name is the upper bound and the second the lower.
                const BrotliDecoderErrorCode code = BrotliDecoderGetErrorCode(state);
                const bool outOfMemory = code <= BROTLI_DECODER_ERROR_ALLOC_CONTEXT_MODES &&
                                         code >= BROTLI_DECODER_ERROR_ALLOC_BLOCK_TYPE_TREES;
                return outOfMemory ? ArchiveDecodeResult::MemoryError : ArchiveDecodeResult::DataError;
            }
        }
    }
}

ArchiveDecodeResult RunLzma(lzma_stream& stream, GrowingOutput& output) {
    for (;;) {
        const size_t room = output.Room();
        stream.next_out = output.Next();
        stream.avail_out = room;
        // LZMA_FINISH tells liblzma that avail_in already covers all the input there will ever be.
        const lzma_ret rc = lzma_code(&stream, LZMA_FINISH);
        output.Advance(room - stream.avail_out);
        switch (rc) {
            case LZMA_STREAM_END: return ArchiveDecodeResult::Ok;
            case LZMA_OK:
                // A full block of the final size is no error here. The next call runs with zero
                // room, so the decoder can still finish or read an end marker; if it cannot
                // advance, liblzma returns LZMA_BUF_ERROR on repeated idle calls and the loop
                // ends.
                if (stream.avail_out == 0 && !output.IsFull()) {
                    if (!output.Grow()) return output.GrowFailure();
                }
                break;
            case LZMA_BUF_ERROR:
                // No progress was possible: the input ended before the data did.
                return stream.avail_in == 0 ? ArchiveDecodeResult::InputEnd : ArchiveDecodeResult::DataError;
            case LZMA_MEM_ERROR: return ArchiveDecodeResult::MemoryError;
            case LZMA_OPTIONS_ERROR: return ArchiveDecodeResult::Unsupported;
            default: return ArchiveDecodeResult::DataError;
        }
    }
}

}  // namespace

ArchiveDecodeResult ArchiveDecoder::DecodeZlib(const uint8_t* input, size_t inputSize, uint32_t outputSize,
                                               size_t padding, ArchiveBuffer& out) {
    out.Reset();
    // avail_in is a uInt, so a larger input would be truncated by the cast below.
    if (inputSize > UINT_MAX) return ArchiveDecodeResult::Unsupported;
    GrowingOutput output(out, outputSize, padding);
    if (!output.Start(inputSize)) return ArchiveDecodeResult::MemoryError;

    // Zero initialisation leaves the allocator callbacks null, which makes zlib use its default
    // allocator. inflateInit also requires next_in and avail_in to be set beforehand.
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(input);
    stream.avail_in = static_cast<uInt>(inputSize);
    if (inflateInit(&stream) != Z_OK) return output.Finish(ArchiveDecodeResult::MemoryError);
    ArchiveDecodeResult result = RunZlib(stream, output);
    if (inflateEnd(&stream) != Z_OK && result == ArchiveDecodeResult::Ok) {
        result = ArchiveDecodeResult::DataError;
    }
    return output.Finish(result);
}

ArchiveDecodeResult ArchiveDecoder::DecodeBrotli(const uint8_t* input, size_t inputSize, uint32_t outputSize,
                                                 size_t padding, ArchiveBuffer& out) {
    out.Reset();
    GrowingOutput output(out, outputSize, padding);
    if (!output.Start(inputSize)) return ArchiveDecodeResult::MemoryError;

    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (state == nullptr) return output.Finish(ArchiveDecodeResult::MemoryError);
    const ArchiveDecodeResult result = RunBrotli(state, input, inputSize, output);
    BrotliDecoderDestroyInstance(state);
    return output.Finish(result);
}

ArchiveDecodeResult ArchiveDecoder::DecodeLzma(const uint8_t properties[kLzmaPropertiesSize], const uint8_t* input,
                                               size_t inputSize, uint32_t outputSize, size_t padding,
                                               ArchiveBuffer& out) {
    out.Reset();
    // A promise of 1 GiB gives 1073741824 / 16384 = 65536, so fewer than 65536 input bytes are
    // refused. Promises below 16384 bytes divide to 0 and pass for any input size.
    if (outputSize / kLzmaMaxExpansion > inputSize) return ArchiveDecodeResult::DataError;

    lzma_filter decoded{LZMA_FILTER_LZMA1, nullptr};
    const lzma_ret props = lzma_properties_decode(&decoded, nullptr, properties, kLzmaPropertiesSize);
    if (props == LZMA_MEM_ERROR) return ArchiveDecodeResult::MemoryError;
    if (props != LZMA_OK) return ArchiveDecodeResult::Unsupported;
    // The null allocator makes liblzma take the options from malloc, hence the deleter that calls
    // free. The filter list below only points at them, so they must live until the decoder has
    // been set up.
    std::unique_ptr<lzma_options_lzma, FreeDeleter> options(static_cast<lzma_options_lzma*>(decoded.options));

    // Nothing can refer further back than the output reaches, so the dictionary
    // (128 MiB for pack entries) never needs to exceed the output.
    options->dict_size = std::min<uint32_t>(options->dict_size, std::max<uint32_t>(outputSize, LZMA_DICT_SIZE_MIN));
    // The size is known, so streams with and without an end marker both decode.
    options->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    // The extended LZMA1 filter reads the uncompressed size from the options, as raw data has no
    // header to carry it.
    lzma_set_ext_size(*options, outputSize);
    const lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, options.get()}, {LZMA_VLI_UNKNOWN, nullptr}};

    GrowingOutput output(out, outputSize, padding);
    if (!output.Start(inputSize)) return ArchiveDecodeResult::MemoryError;
    lzma_stream stream = LZMA_STREAM_INIT;
    const lzma_ret init = lzma_raw_decoder(&stream, filters);
    // Finish is called on this path too, because Start has already allocated the block and a
    // failure must leave the buffer empty.
    if (init != LZMA_OK) {
        return output.Finish(init == LZMA_MEM_ERROR ? ArchiveDecodeResult::MemoryError
                                                    : ArchiveDecodeResult::Unsupported);
    }
    stream.next_in = input;
    stream.avail_in = inputSize;
    const ArchiveDecodeResult result = RunLzma(stream, output);
    lzma_end(&stream);
    return output.Finish(result);
}

ArchiveDecodeResult ArchiveDecoder::DecodeEntry(int32_t kind, const uint8_t* input, size_t inputSize,
                                                uint32_t outputSize, size_t padding, ArchiveBuffer& out) {
    switch (kind) {
        case kArchiveEntryBrotli: return DecodeBrotli(input, inputSize, outputSize, padding, out);
        case kArchiveEntryLzma: return DecodeLzma(kPackLzmaProperties, input, inputSize, outputSize, padding, out);
        case kArchiveEntryZlib: return DecodeZlib(input, inputSize, outputSize, padding, out);
        // The other cases empty the buffer inside their decoder; here it has to be done directly
        // so that old content does not survive an unknown kind.
        default: out.Reset(); return ArchiveDecodeResult::Unsupported;
    }
}

const char* ArchiveDecoder::ResultName(ArchiveDecodeResult result) {
    switch (result) {
        case ArchiveDecodeResult::Ok: return "SZ_OK";
        case ArchiveDecodeResult::DataError: return "SZ_ERROR_DATA";
        case ArchiveDecodeResult::MemoryError: return "SZ_ERROR_MEM";
        case ArchiveDecodeResult::Unsupported: return "SZ_ERROR_UNSUPPORTED";
        case ArchiveDecodeResult::InputEnd: return "SZ_ERROR_INPUT_EOF";
    }
    // Reached only with a value outside the enumerators, such as 3 cast to the type.
    return "SZ_ERROR_DATA";
}

}  // namespace KX
