// The platform face in a web page: the picture on the page's canvas, the keys the
// page hears and its pads, sound through Web Audio, and frames paced by the game's own rule,
// sleeping back to the browser between frames (the program is built with ASYNCIFY,
// so the frame loop stays the desktop's). The page may go away at any moment: its
// "leaving" call runs the shell's handler, which saves.
#include "kit/platform.h"

#include <emscripten.h>

#include <cstring>

#include "kit/clock.h"
#include "kit/draw.h"
#include "kit/file.h"
#include "kit/font.h"
#include "kit/keys.h"
#include "kit/sound.h"
#include "kit/backend/sound_device.h"
#include "kit/backend/web/canvas_out.h"
#include "kit/backend/web/keys_web.h"
#include "kit/backend/web/gamepad_web.h"

namespace kit {

namespace {

// An unpaced run (fast=1, a timed demo) still hands the browser its turn this often,
// so that the page shows what the game prints and stays responsive.
constexpr uint32_t UNPACED_YIELD_MS = 100;
// A still screen with no key down for STILL_FRAMES runs REST_FRAMES frames at each
// wake-up instead of one: the game sees every frame as before, the browser wakes
// twelve times less often: each wake-up costs the browser far more than a still
// frame's work. A key or a tap wakes it at once; a pad is read at the next wake-up.
constexpr int STILL_FRAMES = 30;
constexpr int REST_FRAMES = 12;
constexpr uint32_t FRAME_MS = 16;

struct Backend {
    bool headless = true;
    bool unpaced = false;
    bool quit = false;
    std::function<void(uint8_t*)> key_source;
    std::function<void()> leave;
    uint32_t yielded_at = 0;
    int still_frames = 0;  // frames in a row that changed no pixel, with no key down
    int rest_left = 0;     // frames of this wake-up still to run without waiting
    bool resting = false;
};

Backend g_backend;

// The page's own switch for a run without pacing (its fast=1).
EM_JS(int, js_page_unpaced, (), { return Module.korvaneFast ? 1 : 0; });

// A sleep that the page's keys and buttons cut short (korvaneKeys.wake).
EM_ASYNC_JS(void, js_rest, (int ms), {
    await new Promise(function(resolve) {
        var k = Module.korvaneKeys;
        var timer = setTimeout(function() { k.wake = null; resolve(); }, ms);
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
bool rests(Backend& b) {
    bool rest = !b.key_source && b.still_frames >= STILL_FRAMES;
    if (!rest) b.rest_left = 0;
    if (rest != b.resting) web_pads_listen(!rest);
    b.resting = rest;
    return rest;
}

}  // namespace

int init(const PlatformConfig& config) {
    Backend& b = g_backend;
    b = Backend{};
    b.headless = config.headless;
    b.unpaced = config.unpaced || js_page_unpaced() != 0;
    b.yielded_at = clock_ms();
    if (!b.headless) {
        canvas_open(config.smooth_scaling);
        web_keys_open();
        web_pads_listen(true);
        start_sound_device();
    }
    return INIT_OK;
}

bool headless() { return g_backend.headless; }

int process_messages() {
    Backend& b = g_backend;
    // A replay or key script plays the keys; the player's Escape ends it.
    if (!b.headless && web_escape_pressed() && b.key_source) b.quit = true;
    return b.quit ? 1 : 0;
}

void read_keyboard(uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    Backend& b = g_backend;
    if (b.key_source) {
        b.key_source(keys);
        return;
    }
    if (b.headless) return;
    web_keys_read(keys);
    web_pad_keys(keys);
    if (any_key(keys)) b.still_frames = 0;
}

void set_key_source(std::function<void(uint8_t keys[256])> source) { g_backend.key_source = std::move(source); }

void present() {
    finish_drawing();
    draw_debug_overlay();
    // Until the first key press starts Web Audio, playback moves on one frame per frame.
    if (!audio_device_open()) advance_audio_frame();
    Backend& b = g_backend;
    if (b.headless) return;
    uint64_t sent = canvas_counts().sent;
    canvas_present(screen_pixels());
    b.still_frames = canvas_counts().sent == sent ? b.still_frames + 1 : 0;
}

PresentCounts present_counts() { return canvas_counts(); }

void wait_frame(uint32_t frame_start) {
    Backend& b = g_backend;
    if (!b.unpaced && rests(b)) {
        if (b.rest_left > 0) {
            --b.rest_left;
            return;
        }
        b.rest_left = REST_FRAMES - 1;
        uint32_t elapsed = (clock_ms() - frame_start) & CLOCK_MASK;
        js_rest(elapsed < REST_FRAMES * FRAME_MS ? int(REST_FRAMES * FRAME_MS - elapsed) : 0);
        return;
    }
    if (!b.unpaced) {
        // Even a frame that ran late gives the browser its turn.
        emscripten_sleep(unsigned(frame_wait_ms(frame_start, clock_ms())));
        return;
    }
    uint32_t now = clock_ms();
    if (((now - b.yielded_at) & CLOCK_MASK) < UNPACED_YIELD_MS) return;
    emscripten_sleep(0);
    b.yielded_at = clock_ms();
}

void shutdown() {
    close_audio_device();
    release_all_sounds();
    release_all_fonts();
    release_all_images();
    close_archives();
    web_keys_close();
    web_pads_listen(false);
    canvas_close();
    g_backend.leave = nullptr;
}

void set_leave_handler(std::function<void()> handler) { g_backend.leave = std::move(handler); }

// The page fills the browser's window; it has no window state of its own to keep.
WindowState window_state() { return WindowState{}; }

}  // namespace kit

// The page is hidden or closing (pagehide, visibilitychange), or offers the save file
// for download: the shell's handler saves what the player has, without a frame.
extern "C" EMSCRIPTEN_KEEPALIVE void kit_web_leaving() {
    if (kit::g_backend.leave) kit::g_backend.leave();
}
