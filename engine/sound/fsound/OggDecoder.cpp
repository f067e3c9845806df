/*
 * Decodes Ogg Vorbis through libvorbisfile in two ways that share ReadFrames() and the same limits
 * on channels and rate. DecodeOggMemory() runs over a byte array and gathers the whole sound into
 * a sample, while OpenOggStream() wraps an open file in a decoder that produces frames on demand.
 * Small adapters give the library its read, seek and tell; the close callback is left null, so the
 * library never closes a source it was lent.
 */
#include "engine/sound/fsound/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace KX {
namespace fsound {

namespace {

struct MemorySource {
    const uint8_t* data;
    size_t size;
    size_t position;
};

size_t MemoryRead(void* out, size_t size, size_t count, void* source) {
    auto* m = static_cast<MemorySource*>(source);
    if (size == 0) return 0;
    // Only whole items are copied: with 10 bytes left and a size of 4, two items are read and 2
    // bytes stay.
    size_t items = std::min(count, (m->size - m->position) / size);
    std::memcpy(out, m->data + m->position, items * size);
    m->position += items * size;
    return items;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<MemorySource*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->position : m->size;
    ogg_int64_t target = base + offset;
    // The end itself is a valid target, because the library seeks there to learn the size of the
    // data.
    if (target < 0 || target > static_cast<ogg_int64_t>(m->size)) return -1;
    m->position = static_cast<size_t>(target);
    return 0;
}

long MemoryTell(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->position); }

size_t FileRead(void* out, size_t size, size_t count, void* source) {
    if (size == 0 || count == 0) return 0;
    // FileAccess::Read() takes an int, so the request is capped at 1 MiB; a short count is a
    // normal answer for a read callback.
    size_t bytes = std::min<size_t>(size * count, 1 << 20);
    return static_cast<size_t>(static_cast<FileAccess*>(source)->Read(out, static_cast<int>(bytes))) / size;
}

int FileSeek(void* source, ogg_int64_t offset, int whence) {
    int origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? 1 : 2;
    return static_cast<FileAccess*>(source)->Seek(static_cast<long>(offset), origin) ? 0 : -1;
}

long FileTell(void* source) { return static_cast<FileAccess*>(source)->Tell(); }

int OpenError(int code) {
    return code == OV_ENOTVORBIS || code == OV_EVERSION ? FSoundError::FileFormat : FSoundError::FileBad;
}

// Reads signed 16-bit little-endian frames; stops where a chained stream
// changes its channel count.
int ReadFrames(OggVorbis_File& file, int channels, int16_t* out, int frames) {
    int done = 0;
    while (done < frames) {
        int section = 0;
        // One call often yields less than asked, hence the loop. The size and the result are in
        // bytes, so 4096 stereo frames ask for 16384.
        long got = ov_read(&file, reinterpret_cast<char*>(out + static_cast<size_t>(done) * channels),
                           (frames - done) * channels * 2, 0, 2, 1, &section);
        if (got == OV_HOLE) continue;  // a gap in the data: go on with what follows
        // Frames already decoded are handed over before an error is reported; -1 means that there
        // were none.
        if (got < 0) return done ? done : -1;
        if (got == 0) break;
        vorbis_info* info = ov_info(&file, section);
        // The frames just written have another layout, so they are left out of the count and the
        // caller ignores them.
        if (!info || info->channels != channels) break;
        done += static_cast<int>(got / (2 * channels));
    }
    return done;
}

class OggStreamDecoder : public StreamDecoder {
public:
    explicit OggStreamDecoder(std::unique_ptr<FileAccess> file) : m_file(std::move(file)) {}
    ~OggStreamDecoder() override {
        // Only a file that opened is cleared here, since a failed ov_open_callbacks() cleans up
        // after itself. m_file is destroyed after this body, so it outlives the library's use of
        // it.
        if (m_open) ov_clear(&m_vorbis);
    }

    int Open() {
        ov_callbacks callbacks = {FileRead, FileSeek, nullptr, FileTell};
        int code = ov_open_callbacks(m_file.get(), &m_vorbis, nullptr, 0, callbacks);
        if (code != 0) return OpenError(code);
        // Set before the format check, so that the destructor also clears a file refused there.
        m_open = true;
        vorbis_info* info = ov_info(&m_vorbis, -1);
        if (!info || info->channels < 1 || info->channels > 2 || info->rate < 100 || info->rate > 705600)
            return FSoundError::FileFormat;
        m_channels = info->channels;
        m_rate = static_cast<int>(info->rate);
        // A total exists only for a seekable file. The -1 otherwise makes FSOUND_STREAM::SetUp()
        // mark the stream as not seekable.
        m_length = ov_seekable(&m_vorbis) ? ov_pcm_total(&m_vorbis, -1) : -1;
        return FSoundError::None;
    }

    int Read(int16_t* out, int frames) override { return ReadFrames(m_vorbis, m_channels, out, frames); }
    bool Seek(int64_t frame) override { return ov_seekable(&m_vorbis) && ov_pcm_seek(&m_vorbis, frame) == 0; }
    int64_t GetLength() const override { return m_length; }

private:
    std::unique_ptr<FileAccess> m_file;
    OggVorbis_File m_vorbis;
    bool m_open = false;
    int64_t m_length = -1;
};

}  // namespace

bool IsOgg(const uint8_t* header, size_t size) { return size >= 4 && std::memcmp(header, "OggS", 4) == 0; }

DecodeResult DecodeOggMemory(const uint8_t* data, size_t size, SampleData& sample) {
    DecodeResult result;
    MemorySource source{data, size, 0};
    ov_callbacks callbacks = {MemoryRead, MemorySeek, nullptr, MemoryTell};
    OggVorbis_File file;
    int code = ov_open_callbacks(&source, &file, nullptr, 0, callbacks);
    if (code != 0) {
        result.error = OpenError(code);
        return result;
    }
    vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 100 || info->rate > 705600) {
        ov_clear(&file);
        result.error = FSoundError::FileFormat;
        return result;
    }
    int channels = info->channels;
    sample.channels = channels;
    sample.frequency = static_cast<int>(info->rate);
    ogg_int64_t total = ov_pcm_total(&file, -1);
    // The total comes from the file, so it serves only to reserve memory, and only within the
    // limit; the loop below counts the frames really decoded.
    if (total > 0 && static_cast<uint64_t>(total) <= kMaxSampleFrames)
        sample.pcm.reserve(static_cast<size_t>(total) * channels);
    const int kChunk = 4096;
    std::vector<int16_t> chunk(kChunk * channels);
    for (;;) {
        int got = ReadFrames(file, channels, chunk.data(), kChunk);
        if (got < 0) {
            result.error = FSoundError::FileBad;
            break;
        }
        if (got == 0) break;
        // Checked before the insert, so the sample never grows past the limit, whatever total the
        // file gave.
        if (sample.pcm.size() / channels + got > kMaxSampleFrames) {
            result.error = FSoundError::Memory;
            break;
        }
        sample.pcm.insert(sample.pcm.end(), chunk.begin(), chunk.begin() + got * channels);
    }
    ov_clear(&file);
    sample.frames = static_cast<uint32_t>(sample.pcm.size() / channels);
    // An error part way through fails the whole decode although the sample keeps the frames
    // gathered so far, so callers must go by ok. A file that decodes to no frames counts as bad.
    result.ok = result.error == FSoundError::None && sample.frames > 0;
    if (!result.ok && result.error == FSoundError::None) result.error = FSoundError::FileBad;
    return result;
}

// The decoder owns the file from the first line on, so returning null also closes it.
std::unique_ptr<StreamDecoder> OpenOggStream(std::unique_ptr<FileAccess> file, int& error) {
    auto decoder = std::make_unique<OggStreamDecoder>(std::move(file));
    error = decoder->Open();
    if (error != FSoundError::None) return nullptr;
    return decoder;
}

}  // namespace fsound
}  // namespace KX
