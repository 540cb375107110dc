// The SDL audio device: it pulls the mixed samples from its own thread.
#include <SDL.h>

#include "kit/sound.h"

namespace kit {

namespace {

constexpr int DEVICE_BUFFER_FRAMES = 1024;

SDL_AudioDeviceID g_device = 0;

void SDLCALL fill(void*, Uint8* stream, int len) { mix(reinterpret_cast<int16_t*>(stream), len / 4); }

}  // namespace

bool open_audio_device() {
    if (g_device) return true;
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = mixer_rate();
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = DEVICE_BUFFER_FRAMES;
    want.callback = fill;
    // No changes allowed: SDL converts for the device if it must.
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!g_device) return false;
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

void close_audio_device() {
    if (!g_device) return;
    SDL_CloseAudioDevice(g_device);
    g_device = 0;
}

bool audio_device_open() { return g_device != 0; }

}  // namespace kit
