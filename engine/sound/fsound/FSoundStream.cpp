// Streams: opened through the file callbacks (or fed by the program's
// callback), filled by the streamer thread, played on one channel.

#include <cstdint>

#include "engine/sound/fsound/FSoundSystem.h"
#include "engine/sound/fsound/OggDecoder.h"
#include "engine/sound/fsound/UserStreamDecoder.h"
#include "engine/sound/fsound/WavReader.h"

using namespace KX::fsound;

namespace {

constexpr unsigned kLoopBits = FSoundMode::LoopOff | FSoundMode::LoopNormal;

// The caller holds the system lock. The handle is used as a key and not dereferenced, so a closed
// stream's handle is refused. The returned reference keeps the stream alive while the caller works
// on it.
std::shared_ptr<FSOUND_STREAM> FindStream(System& system, FSOUND_STREAM* stream) {
    auto found = system.streams.find(stream);
    if (found == system.streams.end()) {
        system.error = FSoundError::InvalidParam;
        return nullptr;
    }
    return found->second;
}

// Chooses the decoder by the file's first bytes and hands it the open file. On failure the result
// is null and the reason is in error.
std::unique_ptr<StreamDecoder> OpenDecoder(const FileCallbacks& callbacks, const char* name, void* userdata,
                                           int& error) {
    auto file = FileAccess::Open(callbacks, name, userdata);
    if (!file) {
        error = FSoundError::FileNotFound;
        return nullptr;
    }
    uint8_t header[12] = {};
    // A short file may give fewer than 12 bytes, so the checks below get the count actually read.
    // The second seek rewinds, because the decoder expects to read the header itself.
    int got = file->Seek(0, 0) ? file->Read(header, sizeof header) : -1;
    if (got < 0 || !file->Seek(0, 0)) {
        error = FSoundError::FileBad;
        return nullptr;
    }
    if (IsOgg(header, static_cast<size_t>(got))) return OpenOggStream(std::move(file), error);
    if (IsWav(header, static_cast<size_t>(got))) return OpenWavStream(std::move(file), error);
    error = FSoundError::FileFormat;
    return nullptr;
}

// Makes the stream known to the map and the streamer thread. The map holds an owning reference,
// and the raw pointer is the handle the program gets.
FSOUND_STREAM* Register(System& system, std::unique_ptr<StreamDecoder> decoder, bool loop,
                        UserStreamDecoder* user = nullptr) {
    auto stream = std::make_shared<FSOUND_STREAM>();
    stream->SetUp(std::move(decoder), loop);
    // Must happen before Add: from then on the streamer thread may call the program's callback,
    // which receives this handle.
    if (user) user->SetHandle(stream.get());
    std::lock_guard<std::mutex> hold(system.lock);
    // Checked again because the lock was free while the file was opened. On failure the local
    // reference is the last one, and the new stream is destroyed on return.
    if (!system.initialized) return Fail(FSoundError::Uninitialized, nullptr);
    system.streams[stream.get()] = stream;
    system.streamer->Add(stream);
    system.error = FSoundError::None;
    return stream.get();
}

}  // namespace

FSOUND_STREAM* FSOUND_Stream_Open(const char* name, unsigned mode, int offset, int length, void* userdata) {
    System& system = GetSystem();
    FileCallbacks callbacks;
    {
        std::lock_guard<std::mutex> hold(system.lock);
        if (!system.initialized) return Fail(FSoundError::Uninitialized, nullptr);
        callbacks = system.callbacks;
    }
    // A stream plays a whole named file; parts of a file and files in memory are refused.
    if (offset != 0 || length != 0 || (mode & FSoundMode::LoadMemory)) return Fail(FSoundError::InvalidParam, nullptr);
    int error = FSoundError::None;
    std::unique_ptr<StreamDecoder> decoder = OpenDecoder(callbacks, name, userdata, error);
    if (!decoder) return Fail(error, nullptr);
    // Loops when LoopNormal is set alone; with both loop bits set the stream plays once.
    return Register(system, std::move(decoder), (mode & kLoopBits) == FSoundMode::LoopNormal);
}

FSOUND_STREAM* FSOUND_Stream_Create(FSOUND_STREAMCALLBACK callback, int lengthBytes, unsigned mode, int sampleRate,
                                    void* userdata) {
    int channels = (mode & FSoundMode::Stereo) ? 2 : 1;
    // Bits16 must be given, but Signed may be left out: 0x130 and 0x10 both pass, while adding
    // Unsigned fails.
    bool sixteenBitSigned = (mode & FSoundMode::Bits16) && !(mode & FSoundMode::Unsigned);
    // A block must hold at least one frame, which is 2 bytes in mono and 4 in stereo.
    if (!callback || lengthBytes < 2 * channels || sampleRate < 100 || sampleRate > 705600 || !sixteenBitSigned)
        return Fail(FSoundError::InvalidParam, nullptr);
    auto decoder = std::make_unique<UserStreamDecoder>(callback, lengthBytes, channels, sampleRate, userdata);
    // Taken before the move. Ownership passes on but the object stays where it is, so Register can
    // still use the pointer to set the handle.
    UserStreamDecoder* user = decoder.get();
    return Register(GetSystem(), std::move(decoder), false, user);
}

int FSOUND_Stream_Play(int channel, FSOUND_STREAM* handle) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    if (!system.initialized) return Fail(FSoundError::Uninitialized, -1);
    std::shared_ptr<FSOUND_STREAM> stream = FindStream(system, handle);
    if (!stream) return -1;
    // The stored handle carries a generation, so if another sound has taken the channel since, the
    // lookup fails and the stream starts on a new channel. While it still plays, the channel
    // argument is ignored.
    if (stream->channel >= 0 && FindChannel(system, stream->channel)) {
        system.error = FSoundError::None;
        return stream->channel;  // already playing: keeps on, never restarts
    }
    int playing = AcquireChannel(system, channel);
    if (playing < 0) return -1;
    Channel& target = system.channels[ChannelIndexOf(playing)];
    target.stream = stream;
    target.frequency = stream->rate;
    target.active = true;
    stream->channel = playing;
    stream->fraction = 0.0;
    {
        // The streamer's lock is taken inside the system lock, here and in the other operations
        // below. Taking them in the opposite order could deadlock.
        std::lock_guard<std::mutex> ring(system.streamer->Lock());
        if (stream->IsDrained()) stream->Restart(0);  // played to its end before: from the start
        stream->playing = true;
    }
    // Called after the streamer's lock is released, so the woken thread does not have to wait for
    // it.
    system.streamer->Wake();
    system.error = FSoundError::None;
    return playing;
}

// Also succeeds for a stream that is not playing, and rewinds it all the same.
bool FSOUND_Stream_Stop(FSOUND_STREAM* handle) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    if (!system.initialized) return Fail(FSoundError::Uninitialized, false);
    std::shared_ptr<FSOUND_STREAM> stream = FindStream(system, handle);
    if (!stream) return false;
    if (Channel* channel = stream->channel >= 0 ? FindChannel(system, stream->channel) : nullptr)
        ReleaseChannel(system, *channel);
    std::lock_guard<std::mutex> ring(system.streamer->Lock());
    stream->playing = false;
    // Forgets the old handle, so FSOUND_Stream_GetChannel answers -1 and the next play acquires a
    // channel.
    stream->channel = -1;
    stream->Restart(0);
    system.error = FSoundError::None;
    return true;
}

bool FSOUND_Stream_Close(FSOUND_STREAM* handle) {
    System& system = GetSystem();
    std::shared_ptr<FSOUND_STREAM> stream;
    Streamer* streamer = nullptr;
    {
        // The lock ends before the wait for the streamer, so the mixer can go on with the other
        // sounds meanwhile.
        std::lock_guard<std::mutex> hold(system.lock);
        if (!system.initialized) return Fail(FSoundError::Uninitialized, false);
        stream = FindStream(system, handle);
        if (!stream) return false;
        if (Channel* channel = stream->channel >= 0 ? FindChannel(system, stream->channel) : nullptr)
            ReleaseChannel(system, *channel);
        // From here on the handle is refused everywhere; the local reference keeps the stream
        // alive until the streamer has let go of it.
        system.streams.erase(handle);
        streamer = system.streamer.get();
        system.error = FSoundError::None;
    }
    // Only this thread closes the library, so the streamer outlives the wait.
    streamer->Remove(handle);
    stream.reset();  // the decoder closes its file here, on the caller's thread
    return true;
}

// Neither the playing state nor the channel changes, so a playing stream goes on from the new
// place. At 44100 Hz, 1 ms becomes (44100 + 999) / 1000 = 45 frames, which reads back as 1 ms; 44
// frames would read back as 0. The product is 64-bit because at that rate an int would overflow
// after about 48 seconds.
bool FSOUND_Stream_SetTime(FSOUND_STREAM* handle, int ms) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    if (!system.initialized) return Fail(FSoundError::Uninitialized, false);
    std::shared_ptr<FSOUND_STREAM> stream = FindStream(system, handle);
    if (!stream) return false;
    if (!stream->seekable || ms < 0) return Fail(FSoundError::InvalidParam, false);
    // Rounded up, so that the time read back is the time set.
    int64_t frame = (static_cast<int64_t>(ms) * stream->rate + 999) / 1000;
    // A time past the end becomes the end. A negative length means it is unknown, and then there
    // is no limit to apply.
    if (stream->length >= 0 && frame > stream->length) frame = stream->length;
    stream->fraction = 0.0;
    {
        std::lock_guard<std::mutex> ring(system.streamer->Lock());
        stream->Restart(frame);
    }
    system.streamer->Wake();
    system.error = FSoundError::None;
    return true;
}

int FSOUND_Stream_GetTime(FSOUND_STREAM* handle) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    if (!system.initialized) return Fail(FSoundError::Uninitialized, 0);
    std::shared_ptr<FSOUND_STREAM> stream = FindStream(system, handle);
    if (!stream) return 0;
    std::lock_guard<std::mutex> ring(system.streamer->Lock());
    // Rounds down to whole milliseconds: 66150 frames at 44100 Hz are 1500 ms. The lock is needed
    // because playFrame is shared with the mixing and streaming side.
    return static_cast<int>(stream->playFrame * 1000 / stream->rate);
}

int FSOUND_Stream_GetLengthMs(FSOUND_STREAM* handle) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    if (!system.initialized) return Fail(FSoundError::Uninitialized, 0);
    std::shared_ptr<FSOUND_STREAM> stream = FindStream(system, handle);
    // An unknown length gives 0 like a bad handle does, but records no error.
    return stream && stream->length >= 0 ? static_cast<int>(stream->length * 1000 / stream->rate) : 0;
}

int FSOUND_Stream_GetChannel(FSOUND_STREAM* handle) {
    System& system = GetSystem();
    std::lock_guard<std::mutex> hold(system.lock);
    if (!system.initialized) return Fail(FSoundError::Uninitialized, -1);
    std::shared_ptr<FSOUND_STREAM> stream = FindStream(system, handle);
    // The stored handle may have outlived its sound, so it is checked before it is given out; a
    // stale one is answered with -1.
    if (!stream || stream->channel < 0 || !FindChannel(system, stream->channel)) return -1;
    return stream->channel;
}
