#pragma once
// Where the mixed samples go. An output calls the mix function from its own
// thread (SDL2's audio thread, the null output's pacing thread); the capture
// output has no thread and is mixed by hand.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/sound/fsound/FSoundOutput.h"

namespace KX {
namespace fsound {

// Fills `frames` interleaved stereo frames.
using MixFunction = std::function<void(int16_t* out, int frames)>;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // False when the device cannot be opened.
    virtual bool Start(int rate, MixFunction mix) = 0;
    // Returns once the mix function is no longer called.
    virtual void Stop() = 0;
    virtual OutputKind GetKind() const = 0;
};

// Devices the output kind offers; 0 when there is none.
int CountOutputDevices(OutputKind kind);
std::unique_ptr<AudioOutput> CreateOutput(OutputKind kind);

}  // namespace fsound
}  // namespace KX
