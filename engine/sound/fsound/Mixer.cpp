// The software mixer: every active channel is resampled with linear
// interpolation, scaled by its volume (and the sound-effect master volume
// unless set absolute) and balanced by its pan, summed in floating point and
// clipped to signed 16 bits.
//
// Pan is a balance: the centre (128) plays both sides at full level, and
// moving towards one side lowers the other linearly until it is silent at 0
// (left only) or 255 (right only).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/sound/fsound/FSoundSystem.h"

namespace KX {
namespace fsound {

namespace {

constexpr int kBlockFrames = 1024;
// The longest wait for one stream in one block; after it the mixer goes on with whatever the ring
// holds.
constexpr auto kStreamWait = std::chrono::seconds(5);

struct Gains {
    float left;
    float right;
};

// Separation scales the pan's distance from the centre: at 0.5 a pan of 64 becomes 96, which gives
// left 1 and right 0.75. The divisors differ because 128 steps lie below the centre and 127 above.
// A separation over 1 can push the pan past either end, where max() keeps the gain from going
// negative.
Gains ChannelGains(const System& system, const Channel& channel) {
    float volume = channel.volume / 255.0f;
    if (!channel.absolute) volume *= system.masterVolume / 255.0f;
    float pan = 128.0f + (channel.pan - 128.0f) * system.separation;
    float left = pan <= 128.0f ? 1.0f : (255.0f - pan) / 127.0f;
    float right = pan >= 128.0f ? 1.0f : pan / 128.0f;
    return {volume * std::max(0.0f, left), volume * std::max(0.0f, right)};
}

// Mixes one sample channel; false when the sample ended.
bool MixSample(Channel& channel, const Gains& gains, int rate, float* acc, int frames) {
    const SampleData& data = *channel.sample;
    const uint64_t length = data.frames;
    if (length == 0) return false;
    // Positions and steps are 32.32 fixed point, with whole frames in the high half. A 22050 Hz
    // sound mixed at 44100 Hz steps by 0x80000000, half a frame.
    const uint64_t end = length << 32;
    const uint64_t step = (static_cast<uint64_t>(channel.frequency) << 32) / static_cast<uint64_t>(rate);
    const int16_t* pcm = data.pcm.data();
    uint64_t position = channel.position;
    const float kFraction = 1.0f / 4294967296.0f;
    for (int i = 0; i < frames; ++i) {
        if (position >= end) {
            if (!channel.loop) return false;
            // A modulo rather than one subtraction, because a single step can be longer than a
            // very short sample.
            position %= end;
        }
        uint32_t index = static_cast<uint32_t>(position >> 32);
        float f = static_cast<float>(position & 0xFFFFFFFFu) * kFraction;
        // At the last frame a looping sound blends into frame 0, which keeps the seam smooth; any
        // other sound blends the frame with itself.
        uint32_t next = index + 1 < length ? index + 1 : (channel.loop ? 0 : index);
        if (data.channels == 1) {
            float a = pcm[index];
            float s = a + (pcm[next] - a) * f;
            acc[2 * i] += s * gains.left;
            acc[2 * i + 1] += s * gains.right;
        } else {
            float l = pcm[2 * index], r = pcm[2 * index + 1];
            acc[2 * i] += (l + (pcm[2 * next] - l) * f) * gains.left;
            acc[2 * i + 1] += (r + (pcm[2 * next + 1] - r) * f) * gains.right;
        }
        position += step;
    }
    // Without a loop the position may be stored at or past the end; the next block then ends the
    // channel on its first frame.
    if (position >= end && channel.loop) position %= end;
    channel.position = position;
    return true;
}

// Mixes one stream channel from its ring; false when the stream ended.
bool MixStream(System& system, Channel& channel, const Gains& gains, float* acc, int frames, bool wait) {
    FSOUND_STREAM& stream = *channel.stream;
    // Held until after Consume(), so the frames read are the ones removed; wait_for() lets go of
    // it while it sleeps, which gives the streamer its chance to push.
    std::unique_lock<std::mutex> hold(system.streamer->Lock());
    const double step = static_cast<double>(channel.frequency) / system.rate;
    if (wait) {
        // One frame more than the block steps over, for interpolation: from fraction 0.5 at step
        // 0.5, 1024 frames need ceil(512.5) + 1 = 514.
        int needed = static_cast<int>(std::ceil(stream.fraction + frames * step)) + 1;
        // The streamer stops filling once less than a chunk is free, so a target above capacity -
        // chunk might never be reached.
        needed = std::min(needed, stream.capacity - stream.chunk);
        system.streamer->Wake();
        bool ready = system.streamer->Filled().wait_for(hold, kStreamWait, [&] {
            return stream.count >= needed || stream.decoderEnded || stream.failed || !stream.playing;
        });
        if (!ready && !system.underrunReported) {
            system.underrunReported = true;
            KX_LOG_WARNING("The sound streamer fell behind; a gap of silence was mixed");
        }
    }
    double position = stream.fraction;
    const int channels = stream.channels;
    int i = 0;
    for (; i < frames; ++i) {
        int index = static_cast<int>(position);
        // The ring ran dry: the rest of the block gets nothing from this stream.
        if (index >= stream.count) break;
        float f = static_cast<float>(position - index);
        const int16_t* a = stream.FrameAt(index);
        const int16_t* b = index + 1 < stream.count ? stream.FrameAt(index + 1) : a;
        float l = a[0] + (b[0] - a[0]) * f;
        float r = channels == 1 ? l : a[1] + (b[1] - a[1]) * f;
        acc[2 * i] += l * gains.left;
        acc[2 * i + 1] += r * gains.right;
        position += step;
    }
    // The position can step past the last frame held. With 5 frames and step 2 it goes 0, 2, 4, 6:
    // 5 are consumed and the fraction becomes 1, so the next block skips one frame.
    int used = std::min(static_cast<int>(position), stream.count);
    stream.Consume(used);
    stream.fraction = position - used;
    // An empty ring alone may only mean a late streamer; the stream is over when the decoder has
    // also ended or failed and no seek is pending.
    bool ended = i < frames && stream.IsDrained();
    hold.unlock();
    system.streamer->Wake();
    return !ended;
}

void MixBlock(System& system, int16_t* out, int frames, bool wait) {
    float* acc = system.mixBuffer.data();
    std::fill(acc, acc + 2 * frames, 0.0f);
    for (Channel& channel : system.channels) {
        if (!channel.active || channel.paused) continue;
        Gains gains = ChannelGains(system, channel);
        bool goesOn = channel.stream ? MixStream(system, channel, gains, acc, frames, wait)
                                     : MixSample(channel, gains, system.rate, acc, frames);
        // ReleaseChannel() takes the streamer's lock, which is not recursive, so MixStream() must
        // have let go of it by now.
        if (!goesOn) ReleaseChannel(system, channel);
    }
    // Clipping waits for the complete sum, so a partial sum of 40000 followed by -10000 comes out
    // as 30000.
    for (int i = 0; i < 2 * frames; ++i) {
        float v = acc[i];
        v = v > 32767.0f ? 32767.0f : (v < -32768.0f ? -32768.0f : v);
        out[i] = static_cast<int16_t>(std::lrint(v));
    }
}

}  // namespace

void Mix(System& system, int16_t* out, int frames, bool waitForStreams) {
    std::lock_guard<std::mutex> hold(system.lock);
    if (!system.initialized) {
        std::memset(out, 0, sizeof(int16_t) * 2 * static_cast<size_t>(std::max(frames, 0)));
        return;
    }
    // Sized for a full block, the largest MixBlock() is given: 2500 frames run as 1024, 1024 and
    // 452.
    system.mixBuffer.resize(2 * kBlockFrames);
    while (frames > 0) {
        int block = std::min(frames, kBlockFrames);
        MixBlock(system, out, block, waitForStreams);
        out += 2 * block;
        frames -= block;
    }
}

}  // namespace fsound
}  // namespace KX
