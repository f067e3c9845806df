#pragma once
// The library's one global state. Lock order: the system lock, then the
// streamer's lock; the streamer thread takes only its own.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "engine/sound/fsound/AudioOutput.h"
#include "engine/sound/fsound/Channel.h"
#include "engine/sound/fsound/FSound.h"
#include "engine/sound/fsound/FileAccess.h"
#include "engine/sound/fsound/Streamer.h"

struct FSOUND_SAMPLE {
    std::shared_ptr<KX::fsound::SampleData> data;
};

namespace KX {
namespace fsound {

struct System {
    std::mutex lock;  // everything below but the error code
    std::atomic<int> error{FSoundError::None};
    bool initialized = false;
    int rate = 44100;
    int outputType = FSoundOutputType::System;
    std::vector<Channel> channels;
    int masterVolume = 255;
    float separation = 1.0f;
    FileCallbacks callbacks = StandardFileCallbacks();
    std::unique_ptr<AudioOutput> output;
    std::unique_ptr<Streamer> streamer;
    std::set<FSOUND_SAMPLE*> samples;
    std::map<FSOUND_STREAM*, std::shared_ptr<FSOUND_STREAM>> streams;
    std::vector<float> mixBuffer;
    bool underrunReported = false;

    // A program that ends without closing the library still has the output's
    // thread mixing from the members below the output, which go first: the
    // thread must have stopped before any of them does.
    ~System() {
        if (output) output->Stop();
    }
};

System& GetSystem();

// Records the code and answers `result`, for one-line failure returns.
template <class T>
T Fail(int code, T result) {
    GetSystem().error = code;
    return result;
}

// Under the system lock: the channel a handle names when the handle is still
// current, else null (error 14 recorded).
Channel* FindChannel(System& system, int handle);
// Under the system lock: frees the channel and detaches its stream.
void ReleaseChannel(System& system, Channel& channel);
// Under the system lock: a free channel for a new sound (index `wanted`, or
// the first without a sound for FSoundChannel::Free), with a new generation;
// -1 when none.
int AcquireChannel(System& system, int wanted);

// Mixes `frames` stereo frames of every active channel; takes the system lock.
// With waitForStreams the mixer waits until playing streams have the frames it
// needs (the capture output) instead of playing silence for the gap.
void Mix(System& system, int16_t* out, int frames, bool waitForStreams);

}  // namespace fsound
}  // namespace KX
