// Start-up, shut-down, global settings and the output choice.

#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "engine/sound/fsound/FSoundOutput.h"
#include "engine/sound/fsound/FSoundSystem.h"
#include "engine/sound/fsound/OutputCapture.h"

using namespace KX::fsound;

namespace {

constexpr float kVersion = 3.75f;
constexpr int kMinRate = 4000;
constexpr int kMaxRate = 192000;
constexpr int kMaxChannels = 255;  // a handle keeps 8 bits for the index

// Guards g_setting; g_active is guarded by the system lock instead. ChosenKind takes this lock
// while the system lock is held, so code holding this one must not take the system lock.
std::mutex g_settingLock;
std::optional<OutputKind> g_setting;
OutputKind g_active = OutputKind::Sdl;

// An unset variable means SDL without a message, while an unknown value is logged before SDL is
// used.
OutputKind KindFromEnvironment() {
    const char* value = std::getenv("KX_AUDIO_OUTPUT");
    if (!value) return OutputKind::Sdl;
    if (std::strcmp(value, "null") == 0) return OutputKind::Null;
    if (std::strcmp(value, "capture") == 0) return OutputKind::Capture;
    if (std::strcmp(value, "none") == 0) return OutputKind::None;
    if (std::strcmp(value, "sdl") != 0) KX_LOG_WARNING("Unknown KX_AUDIO_OUTPUT '%s'; using sdl", value);
    return OutputKind::Sdl;
}

// The kind FSOUND_SetOutput's choice stands for.
OutputKind ChosenKind(const System& system) {
    // FSOUND_SetOutput's NoSound outranks both SetOutputKind and the environment variable.
    if (system.outputType == FSoundOutputType::NoSound) return OutputKind::Null;
    return GetConfiguredOutputKind();
}

// The caller holds the system lock, so the answer stays true until it lets go.
bool BeforeInit(System& system) {
    if (system.initialized) return Fail(FSoundError::Busy, false);
    return true;
}

}  // namespace

namespace KX {
namespace fsound {

// Read when FSOUND_Init chooses its output; an output that is already running is not switched.
void SetOutputKind(OutputKind kind) {
    std::lock_guard<std::mutex> hold(g_settingLock);
    g_setting = kind;
}

void ClearOutputKind() {
    std::lock_guard<std::mutex> hold(g_settingLock);
    g_setting.reset();
}

OutputKind GetConfiguredOutputKind() {
    std::lock_guard<std::mutex> hold(g_settingLock);
    return g_setting ? *g_setting : KindFromEnvironment();
}

// FSOUND_Close does not reset the value, so afterwards this still tells the kind that was opened
// last.
OutputKind GetActiveOutputKind() {
    std::lock_guard<std::mutex> hold(GetSystem().lock);
    return g_active;
}

// The output is looked up under the lock but mixes after it is released, because the mix function
// takes the system lock itself. The plain pointer is valid only as long as the library stays open,
// so FSOUND_Close must not run during the call.
bool CaptureMix(int16_t* out, int frames) {
    System& system = GetSystem();
    OutputCapture* capture = nullptr;
    {
        std::lock_guard<std::mutex> hold(system.lock);
        if (system.initialized && system.output && system.output->GetKind() == OutputKind::Capture)
            capture = static_cast<OutputCapture*>(system.output.get());
    }
    if (!capture || frames < 0 || !out) return false;
    capture->Mix(out, frames);
    return true;
}

}  // namespace fsound
}  // namespace KX

float FSOUND_GetVersion() { return kVersion; }

// The window is not used; the result just tells whether the call came before FSOUND_Init.
bool FSOUND_SetHWND(void*) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    return BeforeInit(system);
}

bool FSOUND_SetMixer(int) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    return BeforeInit(system);  // one software mixer serves every choice
}

bool FSOUND_SetOutput(int outputType) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    if (!BeforeInit(system)) return false;
    // Any value other than NoSound counts as System, so 7 is stored as 1.
    system.outputType = outputType == FSoundOutputType::NoSound ? FSoundOutputType::NoSound : FSoundOutputType::System;
    return true;
}

bool FSOUND_File_SetCallbacks(FSOUND_OPENCALLBACK open, FSOUND_CLOSECALLBACK close, FSOUND_READCALLBACK read,
                              FSOUND_SEEKCALLBACK seek, FSOUND_TELLCALLBACK tell) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    FileCallbacks callbacks{open, close, read, seek, tell};
    // Five nulls bring back the standard callbacks. An incomplete set is refused below, and the
    // callbacks in use stay.
    if (!open && !close && !read && !seek && !tell) callbacks = StandardFileCallbacks();
    if (!callbacks.IsComplete()) return Fail(FSoundError::InvalidParam, false);
    system.callbacks = callbacks;
    return true;
}

int FSOUND_GetNumDrivers() {
    System& system = GetSystem();
    OutputKind kind;
    {
        // The lock covers the choice of kind but not the device count, which needs nothing from
        // the shared state.
        std::lock_guard<std::mutex> hold(system.lock);
        if (system.initialized) return 1;
        kind = ChosenKind(system);
    }
    int count = CountOutputDevices(kind);
    if (count <= 0) system.error = FSoundError::Init;
    return count;
}

// Prepares all state the mixer reads, starts the output, and sets initialized last. Until then
// other operations still fail as uninitialized. The flags argument is ignored.
bool FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned) {
    System& system = GetSystem();
    std::unique_lock<std::mutex> hold(system.lock);
    if (!BeforeInit(system)) return false;
    if (mixRate < kMinRate || mixRate > kMaxRate || maxSoftwareChannels < 1 || maxSoftwareChannels > kMaxChannels)
        return Fail(FSoundError::InvalidParam, false);
    OutputKind kind = ChosenKind(system);
    // Must come before Start: the output's thread may ask for its first frames at once and then
    // needs the rate, the channels and the streamer. The channels are new and inactive, so there
    // is nothing to hear yet.
    system.rate = mixRate;
    system.channels.assign(static_cast<size_t>(maxSoftwareChannels), Channel());
    system.masterVolume = 255;
    system.underrunReported = false;
    system.streamer = std::make_unique<Streamer>();
    std::unique_ptr<AudioOutput> output = CreateOutput(kind);
    hold.unlock();
    // The output's thread mixes under the system lock, so it starts unlocked.
    // The capture output is mixed by hand and may wait for the streamer.
    bool wait = kind == OutputKind::Capture;
    bool started =
        output->Start(mixRate, [&system, wait](int16_t* out, int frames) { Mix(system, out, frames, wait); });
    hold.lock();
    // A failed start takes back the streamer and the channels and leaves initialized false, so
    // FSOUND_Init can be called again.
    if (!started) {
        system.streamer.reset();
        system.channels.clear();
        return Fail(FSoundError::Init, false);
    }
    system.output = std::move(output);
    system.initialized = true;
    g_active = kind;
    system.error = FSoundError::None;
    return true;
}

// Works in two stages: under the lock it takes everything out of the shared state, then it stops
// the threads without the lock. A second call returns at once.
void FSOUND_Close() {
    System& system = GetSystem();
    std::unique_ptr<AudioOutput> output;
    std::map<FSOUND_STREAM*, std::shared_ptr<FSOUND_STREAM>> streams;
    std::unique_ptr<Streamer> streamer;
    {
        std::lock_guard<std::mutex> hold(system.lock);
        if (!system.initialized) return;
        // Cleared first, so that operations arriving after the lock is released fail instead of
        // using the parts being taken down.
        system.initialized = false;
        output = std::move(system.output);
        for (Channel& channel : system.channels) ReleaseChannel(system, channel);
        streams.swap(system.streams);
        streamer = std::move(system.streamer);
        for (FSOUND_SAMPLE* sample : system.samples) delete sample;
        system.samples.clear();
    }
    // Must run without the lock: the output's thread takes it to mix, and waiting for that thread
    // while holding it could deadlock.
    output->Stop();
    // Every stream is taken from the streamer before the map is cleared, so the last references go
    // here and no decoder is destroyed while the streamer thread uses it.
    for (auto& entry : streams) streamer->Remove(entry.first);
    streamer.reset();
    streams.clear();  // closes the files on this thread
    // From here on FSOUND_GetMaxChannels answers 0.
    std::lock_guard<std::mutex> hold(system.lock);
    system.channels.clear();
}

int FSOUND_GetError() { return GetSystem().error.load(); }

int FSOUND_GetOutputRate() {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    return system.initialized ? system.rate : Fail(FSoundError::Uninitialized, 0);
}

int FSOUND_GetMaxChannels() {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    return static_cast<int>(system.channels.size());
}

// Allowed before FSOUND_Init, which does not reset the value. The condition is written as a
// negated range so that NaN, which fails both comparisons, is refused too.
bool FSOUND_SetPanSeperation(float separation) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    if (!(separation >= 0.0f && separation <= 1.0f)) return Fail(FSoundError::InvalidParam, false);
    system.separation = separation;
    return true;
}

// Refused before FSOUND_Init, which sets the volume to 255 and would overwrite an earlier value.
bool FSOUND_SetSFXMasterVolume(int volume) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    if (!system.initialized) return Fail(FSoundError::Uninitialized, false);
    if (volume < 0 || volume > 255) return Fail(FSoundError::InvalidParam, false);
    system.masterVolume = volume;
    return true;
}

int FSOUND_GetSFXMasterVolume() {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    return system.initialized ? system.masterVolume : Fail(FSoundError::Uninitialized, 0);
}
