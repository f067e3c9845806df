/*
 * Opens the default audio device and lets SDL's audio thread pull frames through Callback(). SDL
 * counts subsystem starts, so each successful one is paired with one quit: CountDevices() does
 * this within the call, and m_subsystem remembers it between Start() and Stop().
 */
#include "engine/sound/fsound/OutputSdl.h"

#include <SDL.h>

namespace KX {
namespace fsound {

namespace {
bool StartSubsystem() { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }
}  // namespace

int OutputSdl::CountDevices() {
    if (!StartSubsystem()) return 0;
    int count = SDL_GetNumAudioDevices(0);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // -1: the driver cannot list its devices but may still open the default.
    return count < 0 ? 1 : count;
}

bool OutputSdl::Start(int rate, MixFunction mix) {
    Stop();
    if (!StartSubsystem()) return false;
    m_subsystem = true;
    m_mix = std::move(mix);
    SDL_AudioSpec want = {};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &OutputSdl::Callback;
    want.userdata = this;
    SDL_AudioSpec have = {};
    // With 0 as the allowed changes SDL converts to the device's format itself, so Callback() can
    // rely on the format asked for.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        Stop();
        return false;
    }
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void OutputSdl::Stop() {
    // Must come first, because the callback uses m_mix, which is cleared below.
    if (m_device) SDL_CloseAudioDevice(m_device);  // waits for the callback to return
    m_device = 0;
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_subsystem = false;
    m_mix = nullptr;
}

void OutputSdl::Callback(void* self, uint8_t* stream, int bytes) {
    auto* output = static_cast<OutputSdl*>(self);
    // A stereo 16-bit frame takes 4 bytes, so 4096 bytes are 1024 frames.
    output->m_mix(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

}  // namespace fsound
}  // namespace KX
