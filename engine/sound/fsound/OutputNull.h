#pragma once
// A device nobody hears: mixes in real time on its own thread and discards
// the result, so sounds start, play and end as on a real device.

#include <atomic>
#include <thread>
#include <vector>

#include "engine/sound/fsound/AudioOutput.h"

namespace KX {
namespace fsound {

class OutputNull : public AudioOutput {
public:
    ~OutputNull() override { Stop(); }
    bool Start(int rate, MixFunction mix) override;
    void Stop() override;
    OutputKind GetKind() const override { return OutputKind::Null; }

private:
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
};

}  // namespace fsound
}  // namespace KX
