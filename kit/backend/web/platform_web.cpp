// The web page as a backend: the picture on the page's canvas, the keys the page
// hears, sound through Web Audio, and frames paced by the game's own rule,
// sleeping back to the browser between frames (the program is built with ASYNCIFY,
// so the frame loop stays the desktop's). The page may go away at any moment: its
// "leaving" call runs the shell's handler, which saves.
#include <emscripten.h>

#include "kit/backend/contract.h"
#include "kit/backend/sound_device.h"
#include "kit/backend/web/canvas_out.h"
#include "kit/backend/web/keys_web.h"
#include "kit/clock.h"

namespace kit::backend {

namespace {

// An unpaced run (fast=1, a timed demo) still hands the browser its turn this often,
// so that the page shows what the game prints and stays responsive.
constexpr uint32_t UNPACED_YIELD_MS = 100;

struct Page {
    bool unpaced = false;  // the page's own switch (its fast=1)
    uint32_t yielded_at = 0;
    bool closed = false;  // the game went to another tab
};

Page g_page;

EM_JS(int, js_page_unpaced, (), { return Module.korvaneFast ? 1 : 0; });

int open(const PlatformConfig& config) {
    g_page = Page{};
    g_page.unpaced = js_page_unpaced() != 0;
    g_page.yielded_at = clock_ms();
    canvas_open(config.smooth_scaling);
    web_keys_open();
    start_sound_device();
    return INIT_OK;
}

void close() {
    web_keys_close();
    canvas_close();
}

// A replay or key script plays the keys; the player's Escape ends it.
bool poll(bool scripted) { return g_page.closed || (web_escape_pressed() && scripted); }

void read_keys(uint8_t keys[256]) { web_keys_read(keys); }

// The browser lets only the player's own gesture make the page fullscreen (the
// page's button does it); a script's Alt+Enter leaves the page as it is.
void toggle_fullscreen() {}

void send_frame(const uint32_t* pixels) { canvas_present(pixels); }

PresentCounts counts() { return canvas_counts(); }

// The page fills the browser's window; it has no window state of its own to keep.
WindowState window_state() { return WindowState{}; }

void give_turn() {
    uint32_t now = clock_ms();
    if (((now - g_page.yielded_at) & CLOCK_MASK) < UNPACED_YIELD_MS) return;
    emscripten_sleep(0);
    g_page.yielded_at = clock_ms();
}

// Even a frame that ran late gives the browser its turn.
void pause(int ms) {
    if (g_page.unpaced) {
        give_turn();
        return;
    }
    emscripten_sleep(unsigned(ms));
}

const Backend kWeb = {
    .open = open,
    .close = close,
    .poll = poll,
    .read_keys = read_keys,
    .toggle_fullscreen = toggle_fullscreen,
    .send_frame = send_frame,
    .counts = counts,
    .window_state = window_state,
    .pause = pause,
    .give_turn = give_turn,
};

}  // namespace

const Backend& window_backend() { return kWeb; }

}  // namespace kit::backend

// The page is hidden or closing (pagehide, visibilitychange), or offers the save file
// for download: the shell's handler saves what the player has, without a frame.
extern "C" EMSCRIPTEN_KEEPALIVE void kit_web_leaving() { kit::backend::run_leave_handler(); }

// Another tab of the page takes the game over: it ends as a closed window ends it.
extern "C" EMSCRIPTEN_KEEPALIVE void kit_web_close() { kit::backend::g_page.closed = true; }
