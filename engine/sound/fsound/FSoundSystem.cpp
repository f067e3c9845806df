/*
 * Maps channel handles to slots in the system's channel table and recycles those slots. A handle
 * joins a slot index with the slot's generation, so taking a slot for a new sound makes the
 * previous sound's handle fail the lookup.
 */
#include "engine/sound/fsound/FSoundSystem.h"

namespace KX {
namespace fsound {

System& GetSystem() {
    static System system;
    return system;
}

Channel* FindChannel(System& system, int handle) {
    if (handle < 0) {
        system.error = FSoundError::InvalidParam;
        return nullptr;
    }
    size_t index = static_cast<size_t>(ChannelIndexOf(handle));
    uint32_t generation = ChannelGenerationOf(handle);  // 0: no sound was ever started there
    if (index >= system.channels.size() || generation == 0 || system.channels[index].generation != generation) {
        system.error = FSoundError::InvalidParam;
        return nullptr;
    }
    return &system.channels[index];
}

void ReleaseChannel(System& system, Channel& channel) {
    if (channel.stream) {
        // With playing cleared under the streamer's lock, NeedsWork() turns false and the ring is
        // no longer filled for a stream without a channel.
        std::lock_guard<std::mutex> hold(system.streamer->Lock());
        channel.stream->playing = false;
        channel.stream->channel = -1;
    }
    channel.stream.reset();
    channel.sample.reset();
    channel.active = false;
    channel.paused = false;
}

int AcquireChannel(System& system, int wanted) {
    int count = static_cast<int>(system.channels.size());
    int index = -1;
    if (wanted == FSoundChannel::Free) {
        for (int i = 0; i < count && index < 0; ++i)
            if (!system.channels[i].active) index = i;
        if (index < 0) return Fail(FSoundError::ChannelAlloc, -1);
    } else if (wanted >= 0 && wanted < count) {
        index = wanted;
    } else {
        return Fail(FSoundError::InvalidParam, -1);
    }
    Channel& channel = system.channels[index];
    // Must come before the reset below, which would drop the stream pointer while the stream still
    // counts as playing.
    ReleaseChannel(system, channel);
    uint32_t generation = (channel.generation + 1) & kGenerationMask;
    channel = Channel();
    // Generation 0 means a slot never used, so a count that wraps to 0 under the mask becomes 1.
    channel.generation = generation ? generation : 1;
    return MakeChannelHandle(index, channel.generation);
}

}  // namespace fsound
}  // namespace KX
