#pragma once
// The state of one stream: its decoder (used by the streamer thread while it
// fills, by the game's thread otherwise) and a ring of decoded frames between
// the streamer and the mixer, guarded by the streamer's lock.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sound/fsound/StreamDecoder.h"

struct FSOUND_STREAM {
    std::unique_ptr<KX::fsound::StreamDecoder> decoder;
    int channels = 2;
    int rate = 44100;
    int64_t length = -1;  // frames, -1 unknown
    bool loop = false;
    bool seekable = true;
    int capacity = 0;  // frames the ring holds
    int chunk = 4096;  // frames decoded at once

    // Guarded by the streamer's lock.
    std::vector<int16_t> ring;
    int readIndex = 0;
    int count = 0;
    uint64_t epoch = 0;        // changes with every seek; fills of an older one are dropped
    int64_t pendingSeek = -1;  // frame the decoder must go to before it decodes on
    int64_t playFrame = 0;     // stream position of the next frame the mixer takes
    bool decoderEnded = false;
    bool failed = false;
    bool playing = false;  // on a channel: the streamer keeps the ring filled
    bool busy = false;     // the streamer is inside the decoder

    // Guarded by the system lock.
    int channel = -1;
    double fraction = 0.0;  // the mixer's position between ring frames

    void SetUp(std::unique_ptr<KX::fsound::StreamDecoder> source, bool loops);
    int FreeFrames() const { return capacity - count; }
    const int16_t* FrameAt(int offset) const {
        return &ring[static_cast<size_t>((readIndex + offset) % capacity) * channels];
    }
    void Push(const int16_t* frames, int n);
    void Consume(int n);
    // Empties the ring and asks the decoder to go to `frame`.
    void Restart(int64_t frame);
    bool NeedsWork() const {
        return playing && !failed && (pendingSeek >= 0 || (!decoderEnded && FreeFrames() >= chunk));
    }
    bool IsDrained() const { return count == 0 && (decoderEnded || failed) && pendingSeek < 0; }
};
