/*
 * Runs one background thread that decodes ahead for a list of streams. Run scans the list under
 * m_lock, and Fill drops that lock while it seeks and reads, so slow file work does not hold up
 * the other threads. Two stream fields join the sides: busy makes Remove wait, and a changed epoch
 * makes Fill throw its result away.
 */
#include "engine/sound/fsound/Streamer.h"

#include <algorithm>
#include <chrono>

namespace KX {
namespace fsound {

// m_thread is the last member declared, so the lock, conditions and list that Run uses exist
// before the thread starts.
Streamer::Streamer() : m_thread([this] { Run(); }) {}

Streamer::~Streamer() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_quit = true;
    }
    m_work.notify_all();
    m_thread.join();
}

void Streamer::Add(const std::shared_ptr<FSOUND_STREAM>& stream) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_streams.push_back(stream);
    }
    m_work.notify_all();
}

void Streamer::Remove(FSOUND_STREAM* stream) {
    std::unique_lock<std::mutex> hold(m_lock);
    m_streams.erase(std::remove_if(m_streams.begin(), m_streams.end(),
                                   [stream](const std::shared_ptr<FSOUND_STREAM>& s) { return s.get() == stream; }),
                    m_streams.end());
    stream->playing = false;
    // Fill may still be inside the decoder without the lock. The wait releases m_lock so that Fill
    // can retake it and clear busy.
    m_filled.wait(hold, [stream] { return !stream->busy; });
}

void Streamer::Run() {
    std::unique_lock<std::mutex> hold(m_lock);
    while (!m_quit) {
        // No reference of our own: the stream must die on the thread that
        // closes it, never here. While it is busy, Remove waits and the
        // closer's reference keeps it alive.
        FSOUND_STREAM* next = nullptr;
        for (const auto& stream : m_streams)
            if (stream->NeedsWork()) {
                next = stream.get();
                break;
            }
        if (!next) {
            m_work.wait_for(hold, std::chrono::milliseconds(20));
            continue;
        }
        Fill(*next, hold);
    }
}

void Streamer::Fill(FSOUND_STREAM& stream, std::unique_lock<std::mutex>& lock) {
    stream.busy = true;
    uint64_t epoch = stream.epoch;
    int64_t seek = stream.pendingSeek;
    // Taken under the lock, so a seek requested during the read below stays pending for the next
    // fill.
    stream.pendingSeek = -1;
    int chunk = stream.chunk;
    bool loop = stream.loop;
    lock.unlock();

    StreamDecoder& decoder = *stream.decoder;
    bool failed = seek >= 0 && !decoder.Seek(seek);
    bool ended = false;
    int got = 0;
    m_buffer.resize(static_cast<size_t>(chunk) * decoder.GetChannels());
    if (!failed) {
        got = decoder.Read(m_buffer.data(), chunk);
        // A callback stream reports length -1 and so is not looped.
        if (got == 0 && loop && decoder.GetLength() > 0) {
            failed = !decoder.Seek(0);  // the end of a looping stream: on from its start
            if (!failed) got = decoder.Read(m_buffer.data(), chunk);
        }
        if (got < 0) failed = true;
        ended = got == 0;
    }

    lock.lock();
    // A different epoch means these frames belong to a superseded state, so neither they nor the
    // flags are stored.
    if (stream.epoch == epoch) {
        if (got > 0) stream.Push(m_buffer.data(), got);
        stream.decoderEnded = ended;
        stream.failed = failed;
    }
    stream.busy = false;
    m_filled.notify_all();
}

}  // namespace fsound
}  // namespace KX
