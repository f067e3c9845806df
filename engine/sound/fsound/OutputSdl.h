#pragma once
// The system's audio device through SDL2's audio subsystem: signed 16-bit
// stereo at the mixer's rate, converted by SDL when the device differs.

#include <cstdint>

#include "engine/sound/fsound/AudioOutput.h"

namespace KX {
namespace fsound {

class OutputSdl : public AudioOutput {
public:
    ~OutputSdl() override { Stop(); }
    bool Start(int rate, MixFunction mix) override;
    void Stop() override;
    OutputKind GetKind() const override { return OutputKind::Sdl; }

    // Starts SDL's audio subsystem when needed; 0 without a device.
    static int CountDevices();

private:
    static void Callback(void* self, uint8_t* stream, int bytes);

    MixFunction m_mix;
    uint32_t m_device = 0;
    bool m_subsystem = false;
};

}  // namespace fsound
}  // namespace KX
