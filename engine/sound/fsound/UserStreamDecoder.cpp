/*
 * Adapts the program's fill callback to the decoder interface, one block per Read, until the
 * callback returns false and the stream ends for good.
 */
#include "engine/sound/fsound/UserStreamDecoder.h"

#include <algorithm>
#include <cstring>

namespace KX {
namespace fsound {

UserStreamDecoder::UserStreamDecoder(FSOUND_STREAMCALLBACK callback, int blockBytes, int channels, int rate,
                                     void* userdata)
    : m_callback(callback), m_userdata(userdata) {
    m_channels = channels;
    m_rate = rate;
    // Samples take 2 bytes each: 4096 bytes in stereo give 4096 / 4 = 1024 frames. The minimum of
    // 1 keeps the block from being empty.
    m_blockFrames = std::max(1, blockBytes / (2 * channels));
    m_block.assign(static_cast<size_t>(m_blockFrames) * channels, 0);
}

int UserStreamDecoder::Read(int16_t* out, int frames) {
    if (m_ended) return 0;
    // Always whole blocks: the streamer asks for one block at a time.
    std::fill(m_block.begin(), m_block.end(), 0);
    // The block was zeroed first, so whatever the callback leaves unwritten plays as silence, not
    // as the previous block.
    if (!m_callback(m_stream, m_block.data(), static_cast<int>(m_block.size() * sizeof(int16_t)), m_userdata)) {
        m_ended = true;
        return 0;
    }
    int n = std::min(frames, m_blockFrames);
    std::memcpy(out, m_block.data(), sizeof(int16_t) * static_cast<size_t>(n) * m_channels);
    return n;
}

}  // namespace fsound
}  // namespace KX
