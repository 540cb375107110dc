#include "kit/backend/sound_device.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "kit/sound.h"

namespace kit {

namespace {

// ALSA's playback devices appear as /dev/snd/pcmC<card>D<device>p.
bool alsa_has_playback_device() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("pcmC", 0) == 0 && !name.empty() && name.back() == 'p') return true;
    }
    return false;
}

// SDL falls back on ALSA when no sound server answers. Without a card, opening
// ALSA's default device only makes libasound write its own lines of complaint to
// standard error; the player's explicit choice of driver is always tried.
bool pointless_alsa() {
    const char* driver = SDL_GetCurrentAudioDriver();
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    return driver && std::strcmp(driver, "alsa") == 0 && !(chosen && *chosen) && !alsa_has_playback_device();
}

}  // namespace

bool start_sound_device() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (pointless_alsa()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return open_audio_device();
}

}  // namespace kit
