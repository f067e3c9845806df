#pragma once
// The film's sound on its way from the decoder (main thread) to the sound
// layer's stream callback (mixer thread): two blocks of 8192 interleaved
// 16-bit samples. The main thread fills block (read + full) mod 2 while fewer
// than two are full; the callback empties block `read` when one is full.
// Everything the two sides share sits behind one lock.

#include <cstdint>
#include <mutex>

namespace KX {

class TheoraAudioBlocks {
public:
    static constexpr int kSamples = 8192;
    static constexpr int kBytes = kSamples * 2;

    // Empty blocks for this many channels; nothing handed out yet.
    void Reset(int channels);

    // Main thread: converts up to `frames` sample frames of the decoder's
    // planar floats into the block being filled; the frames taken (0 when
    // both blocks are full).
    int Append(float** pcm, int frames);
    int FullBlocks() const;

    // Main thread: whether the callback may play (sound on, not paused, the
    // first picture shown) and whether the sound track has ended.
    void SetPlayable(bool playable);
    void SetEnded(bool ended);

    // Mixer thread: when playable with a full block (or ended), counts one
    // block's sample frames as handed out and moves the clock origin to now;
    // a full block is copied, anything else is silence.
    void Serve(void* buffer, int length, uint64_t nowMs);

    // The callback's clock: sample frames handed out and the time of the
    // last counted callback (0 until then, unless set).
    int64_t GetSamplesHandedOut() const;
    uint64_t GetClockOrigin() const;
    void SetClockOrigin(uint64_t originMs);

    // A decoder sample as the stream plays it: clamped to -1..1, times 32767,
    // truncated.
    static int16_t ToSample(float value);

private:
    mutable std::mutex m_Lock;
    int16_t m_Blocks[2][kSamples] = {};
    int m_Fill[2] = {0, 0};
    int m_ReadIndex = 0;
    int m_FullBlocks = 0;
    int m_Channels = 0;
    bool m_Playable = false;
    bool m_Ended = false;
    int64_t m_SamplesHandedOut = 0;
    uint64_t m_ClockOrigin = 0;
};

}  // namespace KX
