#pragma once
// One software channel of the mixer. Guarded by the system lock.

#include <cstdint>
#include <memory>

#include "engine/sound/fsound/SampleData.h"

struct FSOUND_STREAM;

namespace KX {
namespace fsound {

struct Channel {
    uint32_t generation = 0;  // of the sound started last on the channel
    bool active = false;
    bool paused = false;
    bool loop = false;
    std::shared_ptr<SampleData> sample;
    std::shared_ptr<FSOUND_STREAM> stream;
    uint64_t position = 0;  // sample frames, 32.32 fixed point
    int frequency = 44100;
    int volume = 255;
    bool absolute = false;  // not scaled by the sound-effect master volume
    int pan = 128;
};

// A handle is the channel's index in the low 8 bits and its generation above,
// so handles of live sounds are 256 or more and never negative.
constexpr int kChannelIndexBits = 8;
constexpr uint32_t kGenerationMask = 0x7FFFFF;

inline int MakeChannelHandle(int index, uint32_t generation) {
    return static_cast<int>((generation << kChannelIndexBits) | static_cast<uint32_t>(index));
}
inline int ChannelIndexOf(int handle) { return handle & ((1 << kChannelIndexBits) - 1); }
inline uint32_t ChannelGenerationOf(int handle) { return static_cast<uint32_t>(handle) >> kChannelIndexBits; }

}  // namespace fsound
}  // namespace KX
