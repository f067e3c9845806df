#pragma once
// The streamer thread: keeps the ring of every playing stream filled from its
// decoder, so file reads and decoding never happen on the mixer's thread.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/sound/fsound/Stream.h"

namespace KX {
namespace fsound {

class Streamer {
public:
    Streamer();
    ~Streamer();
    Streamer(const Streamer&) = delete;
    Streamer& operator=(const Streamer&) = delete;

    void Add(const std::shared_ptr<FSOUND_STREAM>& stream);
    // Returns once the thread no longer uses the stream; the caller may then
    // free its decoder and file.
    void Remove(FSOUND_STREAM* stream);
    void Wake() { m_work.notify_all(); }

    // Guards every stream's ring fields.
    std::mutex& Lock() { return m_lock; }
    // Signalled whenever a fill ends.
    std::condition_variable& Filled() { return m_filled; }

private:
    void Run();
    void Fill(FSOUND_STREAM& stream, std::unique_lock<std::mutex>& lock);

    std::mutex m_lock;
    std::condition_variable m_work;
    std::condition_variable m_filled;
    std::vector<std::shared_ptr<FSOUND_STREAM>> m_streams;
    std::vector<int16_t> m_buffer;
    bool m_quit = false;
    std::thread m_thread;
};

}  // namespace fsound
}  // namespace KX
