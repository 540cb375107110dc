// The web page as a backend: the picture on the page's canvas, the keys the page
// hears and its pads, sound through Web Audio, and frames paced by the game's own rule,
// sleeping back to the browser between frames (the program is built with ASYNCIFY,
// so the frame loop stays the desktop's). The page may go away at any moment: its
// "leaving" call runs the shell's handler, which saves.
#include <emscripten.h>

#include "kit/backend/contract.h"
#include "kit/backend/sound_device.h"
#include "kit/backend/web/canvas_out.h"
#include "kit/backend/web/gamepad_web.h"
#include "kit/backend/web/keys_web.h"
#include "kit/clock.h"

namespace kit::backend {

namespace {

// An unpaced run (fast=1, a timed demo) still hands the browser its turn this often,
// so that the page shows what the game prints and stays responsive.
constexpr uint32_t UNPACED_YIELD_MS = 100;
// A still screen with no key down for STILL_FRAMES runs REST_FRAMES frames at each
// wake-up instead of one: the game sees every frame as before, the browser wakes
// thirty times less often (each wake-up costs the browser far more than a still
// frame's work). A key or a tap wakes it at once. Once a pad has been seen the page
// does not rest: a pad sends no events, and a short press would fall between wake-ups.
constexpr int STILL_FRAMES = 30;
constexpr int REST_FRAMES = 30;

struct Page {
    bool unpaced = false;  // the page's own switch (its fast=1)
    uint32_t yielded_at = 0;
    bool scripted = false;  // keys come from a demo or a key script
    int still_frames = 0;   // frames in a row that changed no pixel, with no key down
    int rest_left = 0;      // frames of this wake-up still to run without waiting
    bool resting = false;
    bool closed = false;  // the game went to another tab
};

Page g_page;

// clang-format off
EM_JS(int, js_page_unpaced, (), { return Module.korvaneFast ? 1 : 0; });

// The page's own parts that follow the game (web/scene.js) look at it here, on the
// game's own wake-ups, rather than waking the browser on timers of their own.
EM_JS(void, js_frame_done, (), {
    if (Module.korvaneAfterFrame) Module.korvaneAfterFrame();
});
// clang-format on

// A sleep that the page's keys and buttons cut short (korvaneKeys.wake).
EM_ASYNC_JS(void, js_rest, (int ms), {
    await new Promise(function(resolve) {
        var k = Module.korvaneKeys;
        var timer = setTimeout(
            function() {
                k.wake = null;
                resolve();
            },
            ms);
        k.wake = function() {
            clearTimeout(timer);
            k.wake = null;
            resolve();
        };
    });
});

bool any_key(const uint8_t keys[256]) {
    for (int i = 0; i < 256; ++i)
        if (keys[i]) return true;
    return false;
}

// Whether this frame's wait may be shared with the frames after it.
bool rests() {
    Page& p = g_page;
    bool rest = !p.scripted && p.still_frames >= STILL_FRAMES && !web_pads_seen();
    if (!rest) p.rest_left = 0;
    if (rest != p.resting) web_pads_listen(!rest);
    p.resting = rest;
    return rest;
}

int open(const PlatformConfig& config) {
    g_page = Page{};
    g_page.unpaced = js_page_unpaced() != 0;
    g_page.yielded_at = clock_ms();
    canvas_open(config.smooth_scaling);
    web_keys_open();
    web_pads_listen(true);
    start_sound_device();
    return INIT_OK;
}

void close() {
    web_keys_close();
    web_pads_listen(false);
    canvas_close();
}

// A replay or key script plays the keys; the player's Escape ends it.
bool poll(bool scripted) {
    g_page.scripted = scripted;
    return g_page.closed || (web_escape_pressed() && scripted);
}

void read_keys(uint8_t keys[256]) {
    web_keys_read(keys);
    web_pad_keys(keys);
    if (any_key(keys)) g_page.still_frames = 0;
}

// The browser lets only the player's own gesture make the page fullscreen (the
// page's button and its own Alt+Enter do it); a script's Alt+Enter leaves the page
// as it is.
void toggle_fullscreen() {}

void send_frame(const uint32_t* pixels) {
    uint64_t sent = canvas_counts().sent;
    canvas_present(pixels);
    g_page.still_frames = canvas_counts().sent == sent ? g_page.still_frames + 1 : 0;
}

PresentCounts counts() { return canvas_counts(); }

// The page fills the browser's window; it has no window state of its own to keep.
WindowState window_state() { return WindowState{}; }

void give_turn() {
    js_frame_done();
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
    js_frame_done();
    if (!rests()) {
        emscripten_sleep(unsigned(ms));
        return;
    }
    if (g_page.rest_left > 0) {
        --g_page.rest_left;
        return;
    }
    g_page.rest_left = REST_FRAMES - 1;
    js_rest(ms + int((REST_FRAMES - 1) * FRAME_MS));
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
