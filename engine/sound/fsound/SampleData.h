#pragma once
// The decoded PCM of one sample: interleaved signed 16-bit frames, mono or
// stereo. Shared by the sample handle and every channel that plays it, so a
// sample freed while it plays finishes on the channels' references.

#include <cstdint>
#include <vector>

namespace KX {
namespace fsound {

struct SampleData {
    std::vector<int16_t> pcm;
    int channels = 1;
    uint32_t frames = 0;
    int frequency = 44100;
    int volume = 255;
    int pan = 128;
    int priority = 128;
    unsigned mode = 0;  // loop bits as set on the sample
};

// Samples longer than this (about 25 minutes at 44.1 kHz) are refused by
// every decoder rather than allocated from a file's word.
constexpr uint64_t kMaxSampleFrames = 1ull << 26;

// A decoder's result before it becomes a sample: the error code on failure.
struct DecodeResult {
    bool ok = false;
    int error = 0;
};

}  // namespace fsound
}  // namespace KX
