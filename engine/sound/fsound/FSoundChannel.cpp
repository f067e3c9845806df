// Channel operations. Each takes a handle from a play call, or
// FSoundChannel::All where noted; a stale handle fails with error 14.

#include <functional>

#include "engine/sound/fsound/FSoundSystem.h"

using namespace KX::fsound;

namespace {

// FSOUND_SetFrequency accepts both limits themselves; 99 and 705601 are refused with error 14 and
// leave the channel as it was.
constexpr int kMinFrequency = 100;
constexpr int kMaxFrequency = 705600;

// Applies `change` to the handle's channel (or to every channel when allowed).
bool Change(int handle, bool allowAll, const std::function<void(System&, Channel&)>& change) {
    // The lock is held until the change is done, so the mixer sees a channel before or after the
    // change, not halfway through.
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    if (!system.initialized) return Fail(FSoundError::Uninitialized, false);
    // All succeeds even when no channel is active; free channels are skipped so that a setting
    // does not land on them.
    if (allowAll && handle == FSoundChannel::All) {
        for (Channel& channel : system.channels)
            if (channel.active) change(system, channel);
        return true;
    }
    // FindChannel compares the generation as well as the index, which keeps a handle whose sound
    // was replaced from changing the newer one.
    Channel* channel = FindChannel(system, handle);
    if (!channel) return false;
    change(system, *channel);
    return true;
}

// Copies one value out under the lock. The fallback is also the answer on failure, so a volume of
// 0 can mean silence or a bad handle; FSOUND_GetError tells them apart. Callers spell out T
// because it cannot be deduced from a lambda.
template <class T>
T Read(int handle, T fallback, const std::function<T(const Channel&)>& read) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    if (!system.initialized) return Fail(FSoundError::Uninitialized, fallback);
    Channel* channel = FindChannel(system, handle);
    return channel ? read(*channel) : fallback;
}

// Runs before the lock is taken and before the handle is looked at, so a volume of 256 gives error
// 14 even before FSOUND_Init.
bool InByteRange(int value) {
    if (value >= 0 && value <= 255) return true;
    GetSystem().error = FSoundError::InvalidParam;
    return false;
}

}  // namespace

bool FSOUND_SetVolume(int channel, int volume) {
    return InByteRange(volume) && Change(channel, true, [volume](System&, Channel& c) {
               c.volume = volume;
               c.absolute = false;
           });
}

bool FSOUND_SetVolumeAbsolute(int channel, int volume) {
    return InByteRange(volume) && Change(channel, true, [volume](System&, Channel& c) {
               c.volume = volume;
               c.absolute = true;
           });
}

bool FSOUND_SetPan(int channel, int pan) {
    return InByteRange(pan) && Change(channel, true, [pan](System&, Channel& c) { c.pan = pan; });
}

// Works on a single channel: FSoundChannel::All is looked up like an ordinary handle here and
// fails.
bool FSOUND_SetFrequency(int channel, int frequency) {
    if (frequency < kMinFrequency || frequency > kMaxFrequency) return Fail(FSoundError::InvalidParam, false);
    return Change(channel, false, [frequency](System&, Channel& c) { c.frequency = frequency; });
}

bool FSOUND_SetPaused(int channel, bool paused) {
    return Change(channel, true, [paused](System&, Channel& c) { c.paused = paused; });
}

bool FSOUND_StopSound(int channel) {
    return Change(channel, true, [](System& system, Channel& c) { ReleaseChannel(system, c); });
}

int FSOUND_GetVolume(int channel) {
    return Read<int>(channel, 0, [](const Channel& c) { return c.volume; });
}

int FSOUND_GetPan(int channel) {
    return Read<int>(channel, 0, [](const Channel& c) { return c.pan; });
}

int FSOUND_GetFrequency(int channel) {
    return Read<int>(channel, 0, [](const Channel& c) { return c.frequency; });
}

bool FSOUND_GetPaused(int channel) {
    return Read<bool>(channel, false, [](const Channel& c) { return c.paused; });
}

bool FSOUND_IsPlaying(int channel) {
    return Read<bool>(channel, false, [](const Channel& c) { return c.active; });
}

// Needs no check for FSOUND_Init: without it the channel list is empty and the count is 0.
int FSOUND_GetChannelsPlaying() {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    int count = 0;
    for (const Channel& channel : system.channels) count += channel.active ? 1 : 0;
    return count;
}
