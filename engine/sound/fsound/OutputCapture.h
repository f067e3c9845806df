#pragma once
// The test output: no thread; CaptureMix (FSoundOutput.h) mixes on demand.

#include "engine/sound/fsound/AudioOutput.h"

namespace KX {
namespace fsound {

class OutputCapture : public AudioOutput {
public:
    bool Start(int, MixFunction mix) override {
        m_mix = std::move(mix);
        return true;
    }
    void Stop() override { m_mix = nullptr; }
    OutputKind GetKind() const override { return OutputKind::Capture; }

    void Mix(int16_t* out, int frames) {
        if (m_mix) m_mix(out, frames);
    }

private:
    MixFunction m_mix;
};

}  // namespace fsound
}  // namespace KX
