// The backend that opens nothing: no window, no keyboard (keys come from a key
// script or a replay), no sound device; the mixed sound may go to a WAV file.
#include <cstdio>

#include "kit/backend/contract.h"
#include "kit/clock.h"
#include "kit/sound.h"

namespace kit::backend {

namespace {

int open(const PlatformConfig& config) {
    if (!config.audio_out.empty() && !set_audio_out(config.audio_out.c_str())) {
        std::fprintf(stderr, "korvane: cannot write %s\n", config.audio_out.c_str());
        return INIT_FAILED;
    }
    return INIT_OK;
}

void close() {}
bool poll(bool) { return false; }
void read_keys(uint8_t*) {}
void toggle_fullscreen() {}
void send_frame(const uint32_t*) {}
PresentCounts counts() { return PresentCounts{}; }
WindowState window_state() { return WindowState{}; }
void give_turn() {}

const Backend kHeadless = {
    .open = open,
    .close = close,
    .poll = poll,
    .read_keys = read_keys,
    .toggle_fullscreen = toggle_fullscreen,
    .send_frame = send_frame,
    .counts = counts,
    .window_state = window_state,
    .pause = sleep_ms,
    .give_turn = give_turn,
};

}  // namespace

const Backend& headless_backend() { return kHeadless; }

}  // namespace kit::backend
