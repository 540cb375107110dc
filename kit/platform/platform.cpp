// The platform face above the backends: the run's modes, where the keys come
// from, the scripted hot keys, the frame's bookkeeping, the pacing and the
// shutdown are the same for every backend (kit/backend/contract.h).
#include "kit/platform.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "kit/backend/contract.h"
#include "kit/clock.h"
#include "kit/debug.h"
#include "kit/draw.h"
#include "kit/file.h"
#include "kit/font.h"
#include "kit/keys.h"
#include "kit/sound.h"

namespace kit {

namespace {

struct Run {
    // Headless until init says otherwise; kept after shutdown for window_state.
    const backend::Backend* backend = &backend::headless_backend();
    bool headless = true;
    bool paced = false;
    bool unpaced = false;
    bool quit = false;
    std::function<void(uint8_t*)> key_source;
    std::function<void()> leave;
    bool script_enter_down = false;
};

Run g_run;

// The one place where a run picks its backend.
const backend::Backend& backend_for(const PlatformConfig& config) {
    return config.headless ? backend::headless_backend() : backend::window_backend();
}

// Alt+Enter from a key script switches fullscreen as the real keys do (those
// arrive as the backend's own events).
void scripted_hot_keys(const uint8_t keys[256]) {
    bool enter = keys[KEY_RETURN] == 1;
    bool alt = keys[KEY_LMENU] == 1 || keys[KEY_RMENU] == 1;
    if (enter && alt && !g_run.script_enter_down) g_run.backend->toggle_fullscreen();
    g_run.script_enter_down = enter;
}

}  // namespace

int init(const PlatformConfig& config) {
    g_run = Run{};
    g_run.headless = config.headless;
    debug_echo(config.headless);
    g_run.paced = config.paced;
    g_run.unpaced = config.unpaced;
    g_run.backend = &backend_for(config);
    int r = g_run.backend->open(config);
    if (r != INIT_OK) shutdown();
    return r;
}

bool headless() { return g_run.headless; }

int process_messages() {
    if (g_run.backend->poll(bool(g_run.key_source))) g_run.quit = true;
    return g_run.quit ? 1 : 0;
}

void read_keyboard(uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    if (g_run.key_source) {
        g_run.key_source(keys);
        scripted_hot_keys(keys);
        return;
    }
    g_run.backend->read_keys(keys);
}

void set_key_source(std::function<void(uint8_t keys[256])> source) { g_run.key_source = std::move(source); }

void present() {
    finish_drawing();
    draw_debug_overlay();
    // Without a sound device (or headless) playback still moves on one frame per frame.
    if (!audio_device_open()) advance_audio_frame();
    g_run.backend->send_frame(screen_pixels());
}

PresentCounts present_counts() { return g_run.backend->counts(); }

void wait_frame(uint32_t frame_start) {
    if (g_run.unpaced || (g_run.headless && !g_run.paced)) {
        g_run.backend->give_turn();
        return;
    }
    g_run.backend->pause(frame_wait_ms(frame_start, clock_ms()));
}

void shutdown() {
    close_audio_device();
    close_audio_out();
    release_all_sounds();
    release_all_fonts();
    release_all_images();
    close_archives();
    g_run.backend->close();
    g_run.leave = nullptr;
}

void set_leave_handler(std::function<void()> handler) { g_run.leave = std::move(handler); }

WindowState window_state() { return g_run.backend->window_state(); }

namespace backend {

void run_leave_handler() {
    if (g_run.leave) g_run.leave();
}

}  // namespace backend

}  // namespace kit
