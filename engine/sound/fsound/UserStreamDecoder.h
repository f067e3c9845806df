#pragma once
// A stream whose PCM the program supplies block by block through its fill
// callback (the video player's sound track). It cannot seek: it goes on from
// wherever the program is.

#include <vector>

#include "engine/sound/fsound/FSound.h"
#include "engine/sound/fsound/StreamDecoder.h"

namespace KX {
namespace fsound {

class UserStreamDecoder : public StreamDecoder {
public:
    UserStreamDecoder(FSOUND_STREAMCALLBACK callback, int blockBytes, int channels, int rate, void* userdata);

    // The stream handle handed to the callback.
    void SetHandle(FSOUND_STREAM* stream) { m_stream = stream; }

    int Read(int16_t* out, int frames) override;
    bool Seek(int64_t) override { return true; }
    int64_t GetLength() const override { return -1; }
    int GetChunkFrames() const override { return m_blockFrames; }
    // Two blocks ahead: the program's clock counts the blocks it handed over.
    int GetBufferFrames() const override { return 2 * m_blockFrames; }

private:
    FSOUND_STREAMCALLBACK m_callback;
    void* m_userdata;
    FSOUND_STREAM* m_stream = nullptr;
    int m_blockFrames;
    std::vector<int16_t> m_block;
    bool m_ended = false;
};

}  // namespace fsound
}  // namespace KX
