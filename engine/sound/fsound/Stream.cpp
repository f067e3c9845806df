/*
 * Keeps decoded frames in a ring where Push() adds behind the held frames and Consume() removes
 * from the front; readIndex and count alone say what is held, so Restart() empties it by zeroing
 * both.
 */
#include "engine/sound/fsound/Stream.h"

#include <algorithm>
#include <cstring>

void FSOUND_STREAM::SetUp(std::unique_ptr<KX::fsound::StreamDecoder> source, bool loops) {
    decoder = std::move(source);
    channels = decoder->GetChannels();
    rate = decoder->GetRate();
    length = decoder->GetLength();
    seekable = length >= 0;
    loop = loops;
    chunk = std::max(1, decoder->GetChunkFrames());
    // The extra chunk leaves room to decode a whole chunk while a full buffer is still held.
    capacity = std::max(chunk, decoder->GetBufferFrames()) + chunk;
    ring.assign(static_cast<size_t>(capacity) * channels, 0);
}

void FSOUND_STREAM::Push(const int16_t* frames, int n) {
    n = std::min(n, FreeFrames());
    int write = (readIndex + count) % capacity;
    // Splits the copy where the ring wraps: with capacity 10, readIndex 6 and count 3, five frames
    // go one to slot 9 and four from slot 0.
    int first = std::min(n, capacity - write);
    std::memcpy(&ring[static_cast<size_t>(write) * channels], frames,
                sizeof(int16_t) * static_cast<size_t>(first) * channels);
    if (n > first)
        std::memcpy(&ring[0], frames + static_cast<size_t>(first) * channels,
                    sizeof(int16_t) * static_cast<size_t>(n - first) * channels);
    count += n;
}

void FSOUND_STREAM::Consume(int n) {
    n = std::min(n, count);
    readIndex = (readIndex + n) % capacity;
    count -= n;
    playFrame += n;
    if (loop && length > 0) playFrame %= length;
}

void FSOUND_STREAM::Restart(int64_t frame) {
    readIndex = 0;
    count = 0;
    ++epoch;
    pendingSeek = frame;
    playFrame = frame;
    decoderEnded = false;
    failed = false;
}
