// The platform: the window, the keyboard and presenting a frame. One face over the
// backends (kit/backend/contract.h): SDL2 on Linux and Windows, the web page in the
// browser, and headless, which opens nothing (keys from a script, sound advanced a
// frame per frame, written to a WAV file if asked). A run picks headless or the
// window when it starts; the keys, pacing and bookkeeping are the same on all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kit {

struct PlatformConfig {
    bool headless = false;
    bool paced = false;    // headless only: sleep like a windowed run
    bool unpaced = false;  // never sleep, windowed too (timing a replay)
    std::string caption = "KORVANE";
    std::string audio_out;    // headless: write the mixed sound here as a WAV
    bool fullscreen = false;  // start on the whole desktop
    int window_width = 800;   // the window's size when not fullscreen
    int window_height = 600;
    bool smooth_scaling = true;  // linear filtering of the scaled picture, else nearest
};

// The window as the player left it, for the settings file.
struct WindowState {
    bool valid = false;  // a window was open
    bool fullscreen = false;
    int width = 0, height = 0;  // the size it has, or returns to, when not fullscreen
};

// What the window was sent since init: frames with changes, of them those sent
// whole, frames that changed nowhere (and sent nothing), and window pixels sent.
struct PresentCounts {
    uint64_t sent = 0;
    uint64_t whole = 0;
    uint64_t unchanged = 0;
    uint64_t pixels = 0;
};

enum InitResult { INIT_OK = 0, INIT_FAILED = -1, INIT_NO_DISPLAY = -2 };

int init(const PlatformConfig& config);
bool headless();
// 0 normally; non-zero once the window was closed or the run is to end.
int process_messages();
// Fills 256 bytes: 1 when the key is down.
void read_keyboard(uint8_t keys[256]);
// Headless: where the keys come from (a script); called once per read.
void set_key_source(std::function<void(uint8_t keys[256])> source);
void present();
PresentCounts present_counts();
// Frame pacing: sleeps so that the frame lasts FRAME_MS from frame_start (never
// more; kit/clock.h); a headless run does not sleep unless paced.
void wait_frame(uint32_t frame_start);
void shutdown();
// A web page may be hidden or closed at any moment and never come back, and a Windows
// session may end (logging off, shutting down) with the process gone right after; the
// handler then keeps what the player has (the shell saves). Other desktop windows end
// through the frame loop.
void set_leave_handler(std::function<void()> handler);
// The state at the last shutdown (or now, while the window is open).
WindowState window_state();

}  // namespace kit
