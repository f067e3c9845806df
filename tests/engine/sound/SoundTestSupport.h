#pragma once
// Shared by the sound tests: WAV bytes made on the spot, the committed Ogg
// fixtures (and their decoding by libvorbisfile), the capture output started and closed around a test, and file
// callbacks over bytes in memory.

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/sound/fsound/FSound.h"
#include "engine/sound/fsound/FSoundOutput.h"

namespace sound_test {

using Bytes = std::vector<uint8_t>;

inline void PutLe(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A RIFF WAVE file of 16-bit PCM frames given as interleaved values.
inline Bytes MakeWav(const std::vector<int16_t>& samples, int channels, int rate) {
    Bytes out;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutLe(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * channels * 2, 4);
    PutLe(out, channels * 2, 2);
    PutLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, dataBytes, 4);
    for (int16_t s : samples) PutLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

// Mono sine; with period 100 frames at amplitude A the peaks are exactly ±A.
inline std::vector<int16_t> Sine(int frames, int periodFrames, int amplitude) {
    std::vector<int16_t> samples(frames);
    for (int i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * i / periodFrames)));
    return samples;
}

// The fixtures folder: below KX_SOURCE_DIR, else beside this header.
inline std::string FixturePath(const std::string& name) {
    const char* root = std::getenv("KX_SOURCE_DIR");
    if (root) return std::string(root) + "/tests/engine/sound/fixtures/" + name;
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/fixtures/" + name;
}

inline Bytes ReadFixture(const std::string& name) {
    std::string path = FixturePath(name);
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A fixture decoded straight from its file by libvorbisfile, as interleaved
// 16-bit samples: what the engine's decoding is checked against.
inline std::vector<int16_t> DecodeFixture(const std::string& name) {
    std::string path = FixturePath(name);
    OggVorbis_File file;
    std::vector<int16_t> pcm;
    if (ov_fopen(path.c_str(), &file) != 0) return pcm;
    char buffer[8192];
    int section = 0;
    long got;
    while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
        auto* samples = reinterpret_cast<int16_t*>(buffer);
        pcm.insert(pcm.end(), samples, samples + got / 2);
    }
    ov_clear(&file);
    return pcm;
}

inline FSOUND_SAMPLE* LoadSample(const Bytes& bytes, unsigned mode = 0x8001) {
    return FSOUND_Sample_Load(-1, reinterpret_cast<const char*>(bytes.data()), mode, 0, static_cast<int>(bytes.size()),
                              nullptr);
}

// The capture output for the extent of a test.
class CaptureAudio {
public:
    explicit CaptureAudio(bool init = true) {
        KX::fsound::SetOutputKind(KX::fsound::OutputKind::Capture);
        if (init) {
            EXPECT_TRUE(FSOUND_Init(44100, 32, 2));
        }
    }
    ~CaptureAudio() {
        FSOUND_Close();
        KX::fsound::ClearOutputKind();
    }
    CaptureAudio(const CaptureAudio&) = delete;
    CaptureAudio& operator=(const CaptureAudio&) = delete;
};

// The next `frames` stereo frames.
inline std::vector<int16_t> Mix(int frames) {
    std::vector<int16_t> out(2 * static_cast<size_t>(frames), 12345);
    EXPECT_TRUE(KX::fsound::CaptureMix(out.data(), frames));
    return out;
}

// Largest absolute value of one side (0 left, 1 right).
inline int Peak(const std::vector<int16_t>& stereo, int side) {
    int peak = 0;
    for (size_t i = side; i < stereo.size(); i += 2) peak = std::max(peak, std::abs(int(stereo[i])));
    return peak;
}

// File callbacks over named byte buffers; the user value is ignored.
class MemoryFiles {
public:
    struct Open {
        const Bytes* bytes;
        size_t position;
    };

    static MemoryFiles& Instance() {
        static MemoryFiles files;
        return files;
    }
    void Put(const std::string& name, Bytes bytes) { m_files[name] = std::move(bytes); }
    int OpenCount() const { return m_open; }

    static bool Install() { return FSOUND_File_SetCallbacks(OpenFile, CloseFile, ReadFile, SeekFile, TellFile); }

private:
    static void* OpenFile(void*, const char* name) {
        auto found = Instance().m_files.find(name);
        if (found == Instance().m_files.end()) return nullptr;
        ++Instance().m_open;
        return new Open{&found->second, 0};
    }
    static void CloseFile(void* handle) {
        --Instance().m_open;
        delete static_cast<Open*>(handle);
    }
    static int ReadFile(void* handle, void* buffer, int size) {
        auto* file = static_cast<Open*>(handle);
        size_t n = std::min(static_cast<size_t>(size), file->bytes->size() - file->position);
        std::memcpy(buffer, file->bytes->data() + file->position, n);
        file->position += n;
        return static_cast<int>(n);
    }
    static int SeekFile(void* handle, int position, int origin) {
        auto* file = static_cast<Open*>(handle);
        long base = origin == 0 ? 0 : origin == 1 ? long(file->position) : long(file->bytes->size());
        long target = std::clamp<long>(base + position, 0, long(file->bytes->size()));
        file->position = static_cast<size_t>(target);
        return static_cast<int>(target);
    }
    static int TellFile(void* handle) { return static_cast<int>(static_cast<Open*>(handle)->position); }

    std::map<std::string, Bytes> m_files;
    int m_open = 0;
};

}  // namespace sound_test
