// The backend contract: what a backend supplies so that the kit runs on it. The
// platform face (kit/platform.h) is written once above the backends
// (kit/platform/platform.cpp): it keeps the run's modes, the key source, the
// scripted hot keys, the frame's bookkeeping, the pacing rule and the shutdown,
// and asks the chosen backend only for the operations below.
//
// A build carries one window backend, chosen in kit/kit.cmake (kit/backend/sdl on
// Linux and Windows, kit/backend/web in the browser), and the headless backend
// (kit/backend/headless), which opens nothing. The run picks one of the two when it
// starts (--headless).
//
// A new backend:
//   - a folder kit/backend/<name>/ with a sources.cmake that adds its files, and a
//     line in kit/kit.cmake that chooses it;
//   - window_backend() returning its table of operations;
//   - the sound device of kit/sound.h (open_audio_device, close_audio_device,
//     audio_device_open) and start_sound_device (kit/backend/sound_device.h):
//     a device pulls its samples through mix(); with none open, the platform
//     face moves playback on one frame's worth per frame.
#pragma once

#include <cstdint>

#include "kit/platform.h"

namespace kit::backend {

struct Backend {
    // Opens what the run needs (window, sound device, controllers). INIT_OK, or
    // INIT_FAILED / INIT_NO_DISPLAY; after a failure the face calls close.
    int (*open)(const PlatformConfig& config);
    // Lets go of everything open allowed; safe to call twice.
    void (*close)();
    // Takes the waiting events. True when the run is to end: the window was closed,
    // or the player pressed Escape while keys come from a script (`scripted`).
    bool (*poll)(bool scripted);
    // The keys held now, into a zeroed table of 256 scan codes.
    void (*read_keys)(uint8_t keys[256]);
    // Alt+Enter: fullscreen on, or back to the window the player had.
    void (*toggle_fullscreen)();
    // The finished frame (SCREEN_W * SCREEN_H pixels) to the player's eyes.
    void (*send_frame)(const uint32_t* pixels);
    PresentCounts (*counts)();
    // The window as the player left it; kept after close, for the settings.
    WindowState (*window_state)();
    // The rest of a paced frame, `ms` (0..FRAME_MS; 0 still gives others a turn
    // where the backend must).
    void (*pause)(int ms);
    // The end of a frame that is not paced.
    void (*give_turn)();
};

// The window backend this build was made with, and the one that opens nothing.
const Backend& window_backend();
const Backend& headless_backend();

// For a backend whose page or window may go away outside the frame loop: runs
// the shell's leave handler (kit::set_leave_handler), if any.
void run_leave_handler();

}  // namespace kit::backend
