// Where the mixed samples go: the SDL audio device, which pulls them from its own
// thread, or (with no device) one video frame's worth per frame, kept in a WAV file
// on request so a headless run can be listened to.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/sound.h"
#include "kit/sound/wav.h"

namespace kit {

namespace {

constexpr int DEVICE_BUFFER_FRAMES = 1024;
constexpr int FRAMES_PER_SECOND = 60;

SDL_AudioDeviceID g_device = 0;
WavWriter g_audio_out;
std::string g_audio_out_path;
bool g_audio_out_failed = false;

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

void advance_audio_frame() {
    if (g_device) return;
    static std::vector<int16_t> frame;
    const int frames = mixer_rate() / FRAMES_PER_SECOND;
    frame.resize(static_cast<size_t>(frames) * 2);
    mix(frame.data(), frames);
    g_audio_out.write(frame.data(), frames);
}

bool set_audio_out(const char* wav_path) {
    g_audio_out_path = wav_path ? wav_path : "";
    g_audio_out_failed = false;
    return g_audio_out.open(wav_path, mixer_rate());
}

void close_audio_out() {
    if (!g_audio_out.is_open()) return;
    if (g_audio_out.close()) return;
    g_audio_out_failed = true;
    std::fprintf(stderr, "korvane: the sound was not all written to %s: %s\n", g_audio_out_path.c_str(),
                 g_audio_out.error().c_str());
}

bool audio_out_failed() { return g_audio_out_failed; }

}  // namespace kit
