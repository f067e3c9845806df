/*
 * Reads RIFF WAVE data and turns it into signed 16-bit PCM. ParseWavHeader walks the chunks
 * through a read function, so the same parser serves a memory block and an open file, and it fills
 * a WavFormat only with layouts the converter handles. DecodeWavMemory then converts everything at
 * once, while WavStreamDecoder converts piece by piece as it is read. Both rely on the parser's
 * promise that blockAlign is not zero and that the data size is a whole number of frames inside
 * the file.
 */
#include "engine/sound/fsound/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace KX {
namespace fsound {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

int16_t FromFloat(float v) {
    // NaN is the one value unequal to itself. It must go before the clamp, whose comparisons
    // cannot order it.
    if (!(v == v)) return 0;  // NaN
    // Clamping first keeps the product within -32767 to 32767, so the cast cannot overflow.
    v = std::max(-1.0f, std::min(1.0f, v));
    return static_cast<int16_t>(std::lrint(v * 32767.0f));
}

bool FormatIsPlayable(const WavFormat& f) {
    // The rate comes from an unsigned 32-bit field; one too large for int turns negative and fails
    // here too.
    if (f.channels < 1 || f.channels > 2 || f.rate < 100 || f.rate > 705600) return false;
    if (f.isFloat) return f.bits == 32;
    return f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
}

class WavStreamDecoder : public StreamDecoder {
public:
    WavStreamDecoder(std::unique_ptr<FileAccess> file, const WavFormat& format)
        : m_file(std::move(file)), m_format(format) {
        m_channels = format.channels;
        m_rate = format.rate;
    }

    int Read(int16_t* out, int frames) override {
        int64_t left = GetLength() - m_frame;
        // The minimum is taken in 64 bits, so the cast is safe for long files: the result is at
        // most `frames`.
        int want = static_cast<int>(std::min<int64_t>(frames, left));
        if (want <= 0) return 0;
        m_raw.resize(static_cast<size_t>(want) * m_format.blockAlign);
        int got = m_file->Read(m_raw.data(), static_cast<int>(m_raw.size()));
        int whole = got / m_format.blockAlign;
        // Zero bytes is the end of the data. A negative count, or a piece smaller than one frame,
        // is an error.
        if (whole <= 0) return got == 0 ? 0 : -1;
        ConvertWavFrames(m_raw.data(), whole, m_format, out);
        m_frame += whole;
        // With 4-byte frames, 4098 bytes read give 1024 frames and 2 bytes over; going back to
        // m_frame reads those 2 again next time.
        if (got % m_format.blockAlign) Seek(m_frame);  // keep reads on frame boundaries
        return whole;
    }

    bool Seek(int64_t frame) override {
        // The length itself is a valid position: the next Read then returns 0.
        if (frame < 0 || frame > GetLength()) return false;
        if (!m_file->Seek(static_cast<long>(m_format.dataOffset + frame * m_format.blockAlign), 0)) return false;
        // Changed only after the file has moved, so a failed seek leaves the position as it was.
        m_frame = frame;
        return true;
    }

    int64_t GetLength() const override { return m_format.dataSize / m_format.blockAlign; }

private:
    std::unique_ptr<FileAccess> m_file;
    WavFormat m_format;
    int64_t m_frame = 0;
    std::vector<uint8_t> m_raw;
};

}  // namespace

bool IsWav(const uint8_t* header, size_t size) {
    // Bytes 4 to 7 hold the RIFF size, which is not checked here.
    return size >= 12 && std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0;
}

// The format chunk must come before the data chunk, since the data size is rounded by its
// blockAlign. Parsing stops at the first data chunk; chunks of other kinds are skipped. Running
// out of chunks gives FileBad.
int ParseWavHeader(const WavReadAt& read, uint64_t fileSize, WavFormat& format) {
    uint8_t head[12];
    if (read(0, head, 12) != 12 || !IsWav(head, 12)) return FSoundError::FileFormat;
    bool haveFormat = false;
    uint64_t offset = 12;
    while (offset + 8 <= fileSize) {
        uint8_t chunk[8];
        if (read(offset, chunk, 8) != 8) break;
        uint32_t size = Le32(chunk + 4);
        uint64_t body = offset + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            uint8_t fmt[40] = {};
            // Longer chunks are read only as far as the buffer goes; a short one leaves the rest
            // zero.
            size_t want = std::min<size_t>(size, sizeof fmt);
            if (size < 16 || read(body, fmt, want) != want) return FSoundError::FileBad;
            uint16_t tag = Le16(fmt);
            if (tag == kFormatExtensible && size >= 40) tag = Le16(fmt + 24);  // the sub-format's first word
            format.channels = Le16(fmt + 2);
            format.rate = static_cast<int>(Le32(fmt + 4));
            format.blockAlign = Le16(fmt + 12);
            format.bits = Le16(fmt + 14);
            format.isFloat = tag == kFormatFloat;
            if (tag != kFormatPcm && tag != kFormatFloat) return FSoundError::FileFormat;
            // Only tightly packed frames pass, for example 24-bit stereo with 2 * 24 / 8 = 6
            // bytes. This also rules out a blockAlign of 0, by which later code divides.
            if (!FormatIsPlayable(format) || format.blockAlign != format.channels * format.bits / 8)
                return FSoundError::FileFormat;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return FSoundError::FileBad;
            uint64_t available = fileSize - body;
            // The chunk may claim more than the file holds, so the smaller value counts. The next
            // line drops a partial last frame: 1003 bytes at 4 per frame become 1000.
            uint64_t bytes = std::min<uint64_t>(size, available);
            bytes -= bytes % format.blockAlign;
            if (body > UINT32_MAX || bytes > UINT32_MAX) return FSoundError::FileBad;
            format.dataOffset = static_cast<uint32_t>(body);
            format.dataSize = static_cast<uint32_t>(bytes);
            return FSoundError::None;
        }
        // A body at 44 with size 5 puts the next chunk at 44 + 5 + 1 = 50. The sum is 64-bit, so a
        // huge size ends the loop and does not wrap round.
        offset = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return FSoundError::FileBad;
}

void ConvertWavFrames(const uint8_t* in, size_t frames, const WavFormat& format, int16_t* out) {
    size_t count = frames * format.channels;
    for (size_t i = 0; i < count; ++i) {
        switch (format.bits) {
            // 8-bit WAV samples are unsigned with silence at 128: 128 becomes 0, 255 becomes 32512
            // and 0 becomes -32768.
            case 8: out[i] = static_cast<int16_t>((in[i] - 128) << 8); break;
            case 16: out[i] = static_cast<int16_t>(Le16(in + 2 * i)); break;
            // Skips the lowest byte of the three and keeps the upper 16 bits, without rounding.
            case 24: out[i] = static_cast<int16_t>(Le16(in + 3 * i + 1)); break;
            default: {
                uint32_t word = Le32(in + 4 * i);
                if (format.isFloat) {
                    float v;
                    std::memcpy(&v, &word, sizeof v);
                    out[i] = FromFloat(v);
                } else {
                    out[i] = static_cast<int16_t>(word >> 16);
                }
            }
        }
    }
}

// On an error `sample` is left untouched, because it is written only after the header and the
// length have passed.
DecodeResult DecodeWavMemory(const uint8_t* data, size_t size, SampleData& sample) {
    DecodeResult result;
    auto read = [data, size](uint64_t offset, void* buffer, size_t want) -> size_t {
        if (offset >= size) return 0;
        size_t got = std::min<size_t>(want, size - offset);
        std::memcpy(buffer, data + offset, got);
        return got;
    };
    WavFormat format;
    result.error = ParseWavHeader(read, size, format);
    if (result.error != FSoundError::None) return result;
    uint64_t frames = format.dataSize / format.blockAlign;
    // Tested before the buffer is allocated, so an overlong file costs no memory.
    if (frames > kMaxSampleFrames) {
        result.error = FSoundError::Memory;
        return result;
    }
    sample.channels = format.channels;
    sample.frequency = format.rate;
    sample.frames = static_cast<uint32_t>(frames);
    sample.pcm.assign(frames * format.channels, 0);
    ConvertWavFrames(data + format.dataOffset, frames, format, sample.pcm.data());
    result.ok = true;
    return result;
}

std::unique_ptr<StreamDecoder> OpenWavStream(std::unique_ptr<FileAccess> file, int& error) {
    // A plain pointer for the parser, because `file` keeps ownership until it moves into the
    // decoder. On the error paths the file is destroyed with its owner.
    FileAccess* access = file.get();
    long size = access->Size();
    auto read = [access](uint64_t offset, void* buffer, size_t want) -> size_t {
        if (!access->Seek(static_cast<long>(offset), 0)) return 0;
        // A negative result becomes a huge size_t, which does not match the size asked for and so
        // counts as a failed read.
        return static_cast<size_t>(access->Read(buffer, static_cast<int>(want)));
    };
    WavFormat format;
    error = size > 0 ? ParseWavHeader(read, static_cast<uint64_t>(size), format) : FSoundError::FileBad;
    if (error != FSoundError::None) return nullptr;
    auto decoder = std::make_unique<WavStreamDecoder>(std::move(file), format);
    // Parsing has moved the file position, so the decoder is placed on its first frame before
    // anyone reads.
    if (!decoder->Seek(0)) {
        error = FSoundError::FileBad;
        return nullptr;
    }
    return decoder;
}

}  // namespace fsound
}  // namespace KX
