/*
 * Passes decoded sound between two threads through a pair of blocks used in turn. Append converts
 * and fills on one side, Serve empties on the other, and the count of full blocks decides whose
 * turn a block is. Serve also keeps the figures from which the film clock is worked out.
 */
#include "engine/graphics/TheoraAudioBlocks.h"

#include <algorithm>
#include <cstring>

namespace KX {

void TheoraAudioBlocks::Reset(int channels) {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Fill[0] = m_Fill[1] = 0;
    m_ReadIndex = 0;
    m_FullBlocks = 0;
    m_Channels = channels;
    m_Playable = false;
    m_Ended = false;
    m_SamplesHandedOut = 0;
    m_ClockOrigin = 0;
}

int16_t TheoraAudioBlocks::ToSample(float value) {
    return static_cast<int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
}

// Fills at most one block per call, so the caller must offer the rest again. In stereo, with 6000
// samples already in the block, (8192 - 6000) / 2 = 1096 frames fit, and an offer of 2000 returns
// 1096.
int TheoraAudioBlocks::Append(float** pcm, int frames) {
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_FullBlocks >= 2 || m_Channels <= 0 || frames <= 0) return 0;
    const int write = (m_ReadIndex + m_FullBlocks) % 2;
    int16_t* out = m_Blocks[write] + m_Fill[write];
    const int taken = std::min((kSamples - m_Fill[write]) / m_Channels, frames);
    for (int i = 0; i < taken; ++i)
        for (int c = 0; c < m_Channels; ++c) *out++ = ToSample(pcm[c][i]);
    m_Fill[write] += taken * m_Channels;
    // A block is handed over whole; an odd channel count leaves its last sample.
    if (m_Fill[write] + m_Channels > kSamples) ++m_FullBlocks;
    return taken;
}

int TheoraAudioBlocks::FullBlocks() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_FullBlocks;
}

void TheoraAudioBlocks::SetPlayable(bool playable) {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Playable = playable;
}

void TheoraAudioBlocks::SetEnded(bool ended) {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Ended = ended;
}

void TheoraAudioBlocks::Serve(void* buffer, int length, uint64_t nowMs) {
    std::lock_guard<std::mutex> hold(m_Lock);
    const int bytes = std::min(length, kBytes);
    if (m_Playable && m_Channels > 0 && (m_Ended || m_FullBlocks > 0)) {
        // A stereo block counts as 4096 frames. After the sound has ended the count goes on
        // without a block, so the film clock keeps running over silence.
        m_SamplesHandedOut += kSamples / m_Channels;
        m_ClockOrigin = nowMs;
        if (m_FullBlocks > 0) {
            std::memcpy(buffer, m_Blocks[m_ReadIndex], static_cast<size_t>(bytes));
            if (length > bytes) std::memset(static_cast<char*>(buffer) + bytes, 0, static_cast<size_t>(length - bytes));
            // The block must be marked empty before it is given back, since Append continues at
            // its fill mark.
            m_Fill[m_ReadIndex] = 0;
            m_ReadIndex = (m_ReadIndex + 1) % 2;
            --m_FullBlocks;
            return;
        }
    }
    std::memset(buffer, 0, static_cast<size_t>(length));
}

int64_t TheoraAudioBlocks::GetSamplesHandedOut() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_SamplesHandedOut;
}

uint64_t TheoraAudioBlocks::GetClockOrigin() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_ClockOrigin;
}

void TheoraAudioBlocks::SetClockOrigin(uint64_t originMs) {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_ClockOrigin = originMs;
}

}  // namespace KX
