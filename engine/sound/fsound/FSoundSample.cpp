// Samples: decoded whole from memory or through the file callbacks.

#include <vector>

#include "engine/sound/fsound/FSoundSystem.h"
#include "engine/sound/fsound/OggDecoder.h"
#include "engine/sound/fsound/WavReader.h"

using namespace KX::fsound;

namespace {

// 268435456 bytes. It fits an int, so the cast for the read call below loses nothing.
constexpr long kMaxFileBytes = 256L << 20;

// The format is chosen from the bytes, not from the name's extension; data that neither check
// recognises fails with error 10.
DecodeResult Decode(const uint8_t* data, size_t size, SampleData& sample) {
    if (IsWav(data, size)) return DecodeWavMemory(data, size, sample);
    if (IsOgg(data, size)) return DecodeOggMemory(data, size, sample);
    DecodeResult unknown;
    unknown.error = FSoundError::FileFormat;
    return unknown;
}

// The file's bytes from `offset`, `length` of them (0: to the end).
bool ReadThroughCallbacks(const FileCallbacks& callbacks, const char* name, void* userdata, int offset, int length,
                          std::vector<uint8_t>& bytes) {
    auto file = FileAccess::Open(callbacks, name, userdata);
    if (!file) return Fail(FSoundError::FileNotFound, false);
    // For a 1000-byte file and offset 200, length 0 gives 800 bytes, 300 gives 300, and 5000 is
    // cut to 800. An offset at or past the end gives 0 or less and is refused below.
    long size = file->Size() - offset;
    if (length > 0 && length < size) size = length;
    // A negative offset would make the size too large, so it is refused before anything is
    // allocated or read.
    if (offset < 0 || size <= 0 || size > kMaxFileBytes || !file->Seek(offset, 0))
        return Fail(FSoundError::FileBad, false);
    bytes.resize(static_cast<size_t>(size));
    // A short read fails the whole load, so the decoder is not given a buffer whose tail was not
    // filled.
    if (file->Read(bytes.data(), static_cast<int>(size)) != size) return Fail(FSoundError::FileBad, false);
    return true;
}

// The caller holds the system lock. The pointer is looked up by value and not dereferenced, so a
// handle that was already freed can be refused without touching its memory.
bool IsLiveSample(System& system, FSOUND_SAMPLE* sample) {
    if (sample && system.samples.count(sample)) return true;
    system.error = FSoundError::InvalidParam;
    return false;
}

}  // namespace

FSOUND_SAMPLE* FSOUND_Sample_Load(int, const char* nameOrData, unsigned mode, int offset, int length, void* userdata) {
    System& system = GetSystem();
    FileCallbacks callbacks;
    {
        // The callbacks are copied so that file reading and decoding can run without the lock;
        // holding it would stall the mixer for the whole load.
        std::lock_guard<std::mutex> hold(system.lock);
        if (!system.initialized) return Fail(FSoundError::Uninitialized, nullptr);
        callbacks = system.callbacks;
    }
    if (!nameOrData || offset < 0) return Fail(FSoundError::InvalidParam, nullptr);
    std::vector<uint8_t> fromFile;
    // In memory mode the length counts from the offset: offset 100 with length 1000 reads bytes
    // 100 to 1099. For a named file both values are replaced below.
    const uint8_t* data = reinterpret_cast<const uint8_t*>(nameOrData) + offset;
    size_t size = length > 0 ? static_cast<size_t>(length) : 0;
    if (mode & FSoundMode::LoadMemory) {
        // The end of a memory block cannot be found out, so a length of 0, which means "to the
        // end" for a file, is an error here.
        if (length <= 0) return Fail(FSoundError::InvalidParam, nullptr);
    } else {
        if (!ReadThroughCallbacks(callbacks, nameOrData, userdata, offset, length, fromFile)) return nullptr;
        data = fromFile.data();
        size = fromFile.size();
    }
    auto decoded = std::make_shared<SampleData>();
    DecodeResult result = Decode(data, size, *decoded);
    if (!result.ok) return Fail(result.error, nullptr);
    // The other mode bits are dropped because the decoder takes the format from the data. With
    // neither loop bit the sample plays once.
    decoded->mode = mode & (FSoundMode::LoopOff | FSoundMode::LoopNormal);
    auto* sample = new FSOUND_SAMPLE{decoded};
    std::lock_guard<std::mutex> hold(system.lock);
    system.samples.insert(sample);
    system.error = FSoundError::None;
    return sample;
}

void FSOUND_Sample_Free(FSOUND_SAMPLE* sample) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    if (!IsLiveSample(system, sample)) return;
    system.samples.erase(sample);
    delete sample;  // channels playing it keep the data
}

// A mode without a loop bit changes nothing and still succeeds. Channels that already play the
// sample keep the loop flag they copied at their start.
bool FSOUND_Sample_SetMode(FSOUND_SAMPLE* sample, unsigned mode) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    if (!IsLiveSample(system, sample)) return false;
    unsigned loop = mode & (FSoundMode::LoopOff | FSoundMode::LoopNormal);
    if (loop) sample->data->mode = loop;
    return true;
}

bool FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan, int* priority) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    if (!IsLiveSample(system, sample)) return false;
    const SampleData& data = *sample->data;
    if (frequency) *frequency = data.frequency;
    if (volume) *volume = data.volume;
    if (pan) *pan = data.pan;
    if (priority) *priority = data.priority;
    return true;
}

unsigned FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    return IsLiveSample(system, sample) ? sample->data->frames : 0u;
}

int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample) { return FSOUND_PlaySoundEx(channel, sample, nullptr, false); }

// The dsp argument is ignored. The sample is checked before a channel is acquired, so a bad sample
// does not cost another sound its channel.
int FSOUND_PlaySoundEx(int channel, FSOUND_SAMPLE* sample, void*, bool startPaused) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    if (!system.initialized) return Fail(FSoundError::Uninitialized, -1);
    if (!IsLiveSample(system, sample)) return -1;
    int handle = AcquireChannel(system, channel);
    if (handle < 0) return -1;
    // The handle's low 8 bits give the index: handle 0x503 is channel 3 with generation 5. The
    // fields are filled under the same lock, so the mixer does not meet a half-prepared channel.
    Channel& target = system.channels[ChannelIndexOf(handle)];
    const std::shared_ptr<SampleData>& data = sample->data;
    target.sample = data;
    target.loop = (data->mode & FSoundMode::LoopNormal) != 0;
    target.frequency = data->frequency;
    target.volume = data->volume;
    target.pan = data->pan;
    target.paused = startPaused;
    target.active = true;
    system.error = FSoundError::None;
    return handle;
}
