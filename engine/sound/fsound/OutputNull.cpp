/*
 * Paces a mixing thread by deadlines one period apart, about 23 ms at 44100 Hz; adding periods to
 * a fixed start keeps mixing time from building up as drift.
 */
#include "engine/sound/fsound/OutputNull.h"

#include <chrono>

namespace KX {
namespace fsound {

bool OutputNull::Start(int rate, MixFunction mix) {
    // Assigning over a joinable std::thread would terminate the program, so an earlier thread is
    // joined first.
    Stop();
    m_quit = false;
    m_thread = std::thread([this, rate, mix = std::move(mix)] {
        const int kFrames = 1024;
        std::vector<int16_t> buffer(kFrames * 2);
        auto period = std::chrono::microseconds(1000000LL * kFrames / rate);
        auto next = std::chrono::steady_clock::now();
        while (!m_quit) {
            mix(buffer.data(), kFrames);
            next += period;
            std::this_thread::sleep_until(next);
        }
    });
    return true;
}

void OutputNull::Stop() {
    m_quit = true;
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace fsound
}  // namespace KX
