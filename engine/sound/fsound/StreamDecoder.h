#pragma once
// What the streamer thread pulls a stream's PCM from: a file decoder (Ogg
// Vorbis, WAV) or the program's fill callback. Used by one thread at a time.

#include <cstdint>

namespace KX {
namespace fsound {

class StreamDecoder {
public:
    virtual ~StreamDecoder() = default;
    // Up to `frames` interleaved signed 16-bit frames; 0 at the end, -1 on an
    // error that ends the stream.
    virtual int Read(int16_t* out, int frames) = 0;
    // To a frame position; false when the source cannot seek there.
    virtual bool Seek(int64_t frame) = 0;
    // Length in frames, -1 when unknown (a callback stream).
    virtual int64_t GetLength() const = 0;
    // Frames the streamer asks for at once.
    virtual int GetChunkFrames() const { return 4096; }
    // Frames kept decoded ahead of the mixer.
    virtual int GetBufferFrames() const { return GetRate() / 2; }

    int GetChannels() const { return m_channels; }
    int GetRate() const { return m_rate; }

protected:
    int m_channels = 2;
    int m_rate = 44100;
};

}  // namespace fsound
}  // namespace KX
