#pragma once
// The engine's own sound library: the FSOUND-shaped operations that the sound
// layer calls, mixed in software (32 channels at 44100 Hz by default) and sent
// to an output chosen at start-up (SDL2's audio, a silent null output, or a
// capture output that tests advance by hand).
//
// Every operation is safe before FSOUND_Init and with bad or stale handles: it
// fails (false, -1, 0 or null) and records an error code for FSOUND_GetError.
// A channel handle carries the channel's index and the generation of the sound
// started on it, so a handle kept after its sound was replaced never touches
// the newer one.
//
// Threads: every operation is meant for one caller thread (the game's). The
// mixer runs on the output's thread, or on the caller of fsound::CaptureMix;
// the streamer thread decodes streams and calls the file and stream callbacks.

#include <cstdint>

struct FSOUND_SAMPLE;
struct FSOUND_STREAM;

// File access for streams and name-loaded samples. `userdata` is the value
// given to the load or open call; the returned handle is passed to the others.
// Seek origins: 0 start, 1 current, 2 end; seek returns 0 on success.
using FSOUND_OPENCALLBACK = void* (*)(void* userdata, const char* name);
using FSOUND_CLOSECALLBACK = void (*)(void* handle);
using FSOUND_READCALLBACK = int (*)(void* handle, void* buffer, int size);
using FSOUND_SEEKCALLBACK = int (*)(void* handle, int position, int origin);
using FSOUND_TELLCALLBACK = int (*)(void* handle);

// Fills `length` bytes of PCM in the stream's format; called on the streamer
// thread. Returning false ends the stream.
using FSOUND_STREAMCALLBACK = bool (*)(FSOUND_STREAM* stream, void* buffer, int length, void* userdata);

namespace FSoundMode {
constexpr unsigned LoopOff = 0x0001;
constexpr unsigned LoopNormal = 0x0002;
constexpr unsigned Bits8 = 0x0008;
constexpr unsigned Bits16 = 0x0010;
constexpr unsigned Mono = 0x0020;
constexpr unsigned Stereo = 0x0040;
constexpr unsigned Unsigned = 0x0080;
constexpr unsigned Signed = 0x0100;
constexpr unsigned Normal = Bits16 | Signed | Mono;  // 0x130
constexpr unsigned LoadMemory = 0x8000;
constexpr unsigned Raw = 0x10000;
}  // namespace FSoundMode

namespace FSoundChannel {
constexpr int Free = -1;  // play: any free channel
constexpr int All = -3;   // stop, pause, volume: every channel
}  // namespace FSoundChannel

namespace FSoundOutputType {
constexpr int NoSound = 0;
constexpr int System = 1;  // the system's device (SDL2), unless overridden
}  // namespace FSoundOutputType

// Error codes; their texts come from KX::GetSoundErrorText.
namespace FSoundError {
constexpr int None = 0;
constexpr int Busy = 1;  // only before FSOUND_Init
constexpr int Uninitialized = 2;
constexpr int Init = 3;  // the output device failed to open
constexpr int Allocated = 4;
constexpr int Play = 5;
constexpr int OutputFormat = 6;
constexpr int CooperativeLevel = 7;
constexpr int CreateBuffer = 8;
constexpr int FileNotFound = 9;
constexpr int FileFormat = 10;
constexpr int FileBad = 11;
constexpr int Memory = 12;
constexpr int Version = 13;
constexpr int InvalidParam = 14;
constexpr int NoEax = 15;
constexpr int ChannelAlloc = 16;
constexpr int Record = 17;
constexpr int MediaPlayer = 18;
}  // namespace FSoundError

// Set-up (before FSOUND_Init; afterwards they fail with error 1).
float FSOUND_GetVersion();
bool FSOUND_SetHWND(void* window);
bool FSOUND_SetMixer(int mixer);
bool FSOUND_SetOutput(int outputType);
bool FSOUND_File_SetCallbacks(FSOUND_OPENCALLBACK open, FSOUND_CLOSECALLBACK close, FSOUND_READCALLBACK read,
                              FSOUND_SEEKCALLBACK seek, FSOUND_TELLCALLBACK tell);
// 0 when the chosen output has no device.
int FSOUND_GetNumDrivers();
bool FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned flags);
// Stops everything and frees all streams, samples and the output. Handles of
// freed samples and streams are refused afterwards.
void FSOUND_Close();
int FSOUND_GetError();
int FSOUND_GetOutputRate();
int FSOUND_GetMaxChannels();
// 0 no separation (mono) to 1 full stereo.
bool FSOUND_SetPanSeperation(float separation);
// 0..255; scales channels set with FSOUND_SetVolume, never absolute ones.
bool FSOUND_SetSFXMasterVolume(int volume);
int FSOUND_GetSFXMasterVolume();

// Samples: WAV (PCM) or Ogg Vorbis, decoded whole; the library keeps its own
// copy of the data. `index` is ignored (any free index). With
// FSoundMode::LoadMemory `nameOrData` is the file's bytes and `length` their
// count; otherwise it is a name opened through the file callbacks.
FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* nameOrData, unsigned mode, int offset, int length,
                                  void* userdata);
// Channels still playing the sample finish with their own reference.
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample);
bool FSOUND_Sample_SetMode(FSOUND_SAMPLE* sample, unsigned mode);
bool FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan, int* priority);
// Length in sample frames.
unsigned FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample);

// Playing: the channel handle, or -1.
int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample);
int FSOUND_PlaySoundEx(int channel, FSOUND_SAMPLE* sample, void* dsp, bool startPaused);

// Channels: volume and pan 0..255 (pan 0 left, 128 centre, 255 right),
// frequency 100..705600 Hz.
bool FSOUND_SetVolume(int channel, int volume);
bool FSOUND_SetVolumeAbsolute(int channel, int volume);
bool FSOUND_SetPan(int channel, int pan);
bool FSOUND_SetFrequency(int channel, int frequency);
bool FSOUND_SetPaused(int channel, bool paused);
bool FSOUND_StopSound(int channel);
int FSOUND_GetVolume(int channel);
int FSOUND_GetPan(int channel);
int FSOUND_GetFrequency(int channel);
bool FSOUND_GetPaused(int channel);
bool FSOUND_IsPlaying(int channel);
// Channels with a sound on them (playing or paused).
int FSOUND_GetChannelsPlaying();

// Streams, decoded on the streamer thread as they play. The name is opened
// through the file callbacks with `userdata`; LoopNormal loops it.
FSOUND_STREAM* FSOUND_Stream_Open(const char* name, unsigned mode, int offset, int length, void* userdata);
// A stream fed by `callback` in blocks of `lengthBytes` (16-bit signed PCM,
// mono or stereo by the mode) at `sampleRate`.
FSOUND_STREAM* FSOUND_Stream_Create(FSOUND_STREAMCALLBACK callback, int lengthBytes, unsigned mode, int sampleRate,
                                    void* userdata);
// A stream that plays already keeps playing and answers its channel.
int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream);
// Stops and rewinds; the stream stays open.
bool FSOUND_Stream_Stop(FSOUND_STREAM* stream);
// Waits until the streamer thread no longer uses the stream, closes its file
// and frees it; the handle is invalid afterwards.
bool FSOUND_Stream_Close(FSOUND_STREAM* stream);
bool FSOUND_Stream_SetTime(FSOUND_STREAM* stream, int ms);
int FSOUND_Stream_GetTime(FSOUND_STREAM* stream);
int FSOUND_Stream_GetLengthMs(FSOUND_STREAM* stream);
int FSOUND_Stream_GetChannel(FSOUND_STREAM* stream);
