#pragma once
// Which output the sound library mixes for, and the capture output's hand
// crank for tests.
//
// The choice is made when FSOUND_Init runs: the value set here, else the
// environment variable KX_AUDIO_OUTPUT ("sdl", "null", "capture" or "none"),
// else SDL2. "none" stands for a machine without any audio device.
// "null" counts as a real device that nobody hears: the mixer runs in real time
// and throws the samples away. "capture" has no thread: CaptureMix mixes the
// next frames on the caller's thread and hands them over.

#include <cstdint>

namespace KX {
namespace fsound {

enum class OutputKind { Sdl, Null, Capture, None };

void SetOutputKind(OutputKind kind);
// Back to the environment variable's choice.
void ClearOutputKind();
OutputKind GetConfiguredOutputKind();
// The output FSOUND_Init opened; Sdl before that.
OutputKind GetActiveOutputKind();

// Mixes `frames` stereo frames (2 × frames signed 16-bit values, left first)
// with the capture output. Streams that are playing are waited for, so the
// result does not depend on the streamer thread's timing. False (and nothing
// written) unless the capture output is running.
bool CaptureMix(int16_t* out, int frames);

}  // namespace fsound
}  // namespace KX
