#pragma once
// Our reader of RIFF WAVE files holding integer PCM (8, 16, 24 or 32 bits,
// mono or stereo) or 32-bit float PCM: the whole file from memory into a
// sample, or a file opened through the callbacks as a stream.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/sound/fsound/FileAccess.h"
#include "engine/sound/fsound/SampleData.h"
#include "engine/sound/fsound/StreamDecoder.h"

namespace KX {
namespace fsound {

struct WavFormat {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    bool isFloat = false;
    int blockAlign = 0;
    uint32_t dataOffset = 0;  // from the start of the file
    uint32_t dataSize = 0;    // bytes, limited to what the file holds
};

bool IsWav(const uint8_t* header, size_t size);

// Reads `size` bytes at `offset` into `buffer`; answers the bytes read.
using WavReadAt = std::function<size_t(uint64_t offset, void* buffer, size_t size)>;

// Parses the chunks of a file of `fileSize` bytes; the error code on failure.
int ParseWavHeader(const WavReadAt& read, uint64_t fileSize, WavFormat& format);

// Converts `frames` frames of the format to signed 16-bit.
void ConvertWavFrames(const uint8_t* in, size_t frames, const WavFormat& format, int16_t* out);

DecodeResult DecodeWavMemory(const uint8_t* data, size_t size, SampleData& sample);

// Null (with the error code) when the file is not a WAV file we can play.
std::unique_ptr<StreamDecoder> OpenWavStream(std::unique_ptr<FileAccess> file, int& error);

}  // namespace fsound
}  // namespace KX
