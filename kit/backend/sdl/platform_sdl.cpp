// The two backends: SDL2 (a window that scales the 800 x 600 picture with its
// aspect kept, Alt+Enter for fullscreen, the sound card if there is one) and
// headless (nothing opened; keys from a script; audio advanced one frame per frame).
#include "kit/platform.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/clock.h"
#include "kit/draw.h"
#include "kit/file.h"
#include "kit/font.h"
#include "kit/backend/sdl/gamepad.h"
#include "kit/backend/sdl/gamepad_events.h"
#include "kit/keys.h"
#include "kit/keys/scancodes.h"
#include "kit/sound.h"
#include "kit/backend/sound_device.h"
#include "kit/backend/sdl/window_out.h"

namespace kit {

namespace {

// Small enough for a corner of the desktop; below this the counters cannot be read.
constexpr int MIN_WINDOW_W = 400, MIN_WINDOW_H = 300;

struct Backend {
    bool initialised = false;
    bool headless = true;
    bool paced = false;
    bool unpaced = false;
    bool quit = false;
    SDL_Window* window = nullptr;
    std::function<void(uint8_t*)> key_source;
    WindowState last;  // kept across shutdown
    bool covering = false;  // "fullscreen" made by hand: a borderless window over the display
    bool script_enter_down = false;
};

Backend g_backend;

bool has_display() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

bool is_fullscreen() {
    return g_backend.covering || (SDL_GetWindowFlags(g_backend.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// SDL asks the window manager for fullscreen; on an X server without one nobody
// answers and the window stays as it was. A managed window has a frame around it
// (frame extents); an unmanaged one has none.
bool unmanaged_x11_window(SDL_Window* w) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right);
    return top == 0 && left == 0 && bottom == 0 && right == 0;
}

void cover_display(SDL_Window* w, bool on) {
    g_backend.covering = on;
    SDL_SetWindowBordered(w, on ? SDL_FALSE : SDL_TRUE);
    SDL_Rect r{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, g_backend.last.width, g_backend.last.height};
    if (on) SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &r);
    SDL_SetWindowSize(w, r.w, r.h);
    SDL_SetWindowPosition(w, r.x, r.y);
}

// The windowed size is what the settings keep; a fullscreen window has the
// desktop's size and returns to this one.
void note_window_state() {
    Backend& b = g_backend;
    if (!b.window) return;
    b.last.fullscreen = is_fullscreen();
    if (!b.last.fullscreen) SDL_GetWindowSize(b.window, &b.last.width, &b.last.height);
}

void toggle_fullscreen();

int open_window(const PlatformConfig& config) {
    if (!has_display()) return INIT_NO_DISPLAY;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return INIT_FAILED;
    const char* driver = SDL_GetCurrentVideoDriver();
    // Without a desktop SDL quietly picks an invisible driver; say so instead.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_Quit();
        return INIT_NO_DISPLAY;
    }
    Backend& b = g_backend;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int w = config.window_width > 0 ? config.window_width : SCREEN_W;
    int h = config.window_height > 0 ? config.window_height : SCREEN_H;
    b.window = SDL_CreateWindow(config.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!b.window) return INIT_FAILED;
    SDL_SetWindowMinimumSize(b.window, MIN_WINDOW_W, MIN_WINDOW_H);
    b.last = WindowState{true, false, w, h};
    note_window_state();  // the size the window really got
    // X11 sends changed rectangles of the window surface itself (shared memory);
    // SDL's default there, a GL texture behind the surface, presents all of it each time.
    if (driver && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!window_out_open(b.window, config.smooth_scaling)) return INIT_FAILED;
    if (!start_sound_device()) std::fprintf(stderr, "korvane: no sound device: playing silently\n");
    gamepad_start();  // without one the keyboard still plays
    // Made fullscreen the way Alt+Enter does it, which also works without a window manager.
    if (config.fullscreen) toggle_fullscreen();
    return INIT_OK;
}

void toggle_fullscreen() {
    Backend& b = g_backend;
    if (b.covering) {
        cover_display(b.window, false);
    } else if (is_fullscreen()) {
        SDL_SetWindowFullscreen(b.window, 0);
        // A window made fullscreen keeps the desktop's size on some desktops; give
        // it back the size the player had.
        SDL_SetWindowSize(b.window, b.last.width, b.last.height);
    } else {
        note_window_state();
        if (unmanaged_x11_window(b.window))
            cover_display(b.window, true);
        else
            SDL_SetWindowFullscreen(b.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

// Alt+Enter from a key script switches fullscreen as the real keys do (those
// arrive as window events in process_messages).
void scripted_hot_keys(const uint8_t keys[256]) {
    Backend& b = g_backend;
    bool enter = keys[KEY_RETURN] == 1;
    bool alt = keys[KEY_LMENU] == 1 || keys[KEY_RMENU] == 1;
    if (enter && alt && !b.script_enter_down && b.window) toggle_fullscreen();
    b.script_enter_down = enter;
}

}  // namespace

int init(const PlatformConfig& config) {
    Backend& b = g_backend;
    b = Backend{};  // forgets the previous window's state too
    b.headless = config.headless;
    b.paced = config.paced;
    b.unpaced = config.unpaced;
    if (!b.headless) {
        int r = open_window(config);
        if (r != INIT_OK) {
            shutdown();
            return r;
        }
    } else if (!config.audio_out.empty() && !set_audio_out(config.audio_out.c_str())) {
        std::fprintf(stderr, "korvane: cannot write %s\n", config.audio_out.c_str());
        return INIT_FAILED;
    }
    b.initialised = true;
    return INIT_OK;
}

bool headless() { return g_backend.headless; }

int process_messages() {
    Backend& b = g_backend;
    if (!b.headless) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) b.quit = true;
            // A replay or key script plays the keys; the player's Escape ends it.
            if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE && b.key_source) b.quit = true;
            gamepad_event(e);
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_RETURN &&
                (e.key.keysym.mod & KMOD_ALT))
                toggle_fullscreen();
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) note_window_state();
            if (e.type == SDL_WINDOWEVENT) window_out_event(e.window.event);
        }
    }
    return b.quit ? 1 : 0;
}

void read_keyboard(uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    Backend& b = g_backend;
    if (b.key_source) {
        b.key_source(keys);
        scripted_hot_keys(keys);
        return;
    }
    if (b.headless) return;
    SDL_PumpEvents();
    int n = 0;
    const Uint8* state = SDL_GetKeyboardState(&n);
    for (int i = 0; i < n; ++i)
        if (state[i]) {
            int code = scan_code_from_sdl(i);
            if (code > 0 && code < 256) keys[code] = 1;
        }
    gamepad_keys(keys);
}

void set_key_source(std::function<void(uint8_t keys[256])> source) { g_backend.key_source = std::move(source); }

void present() {
    Backend& b = g_backend;
    finish_drawing();
    draw_debug_overlay();
    // Without a sound card (or headless) playback still moves on one frame per frame.
    if (!audio_device_open()) advance_audio_frame();
    if (!b.headless) window_out_present(screen_pixels());
}

PresentCounts present_counts() { return window_out_counts(); }

void wait_frame(uint32_t frame_start) {
    if (g_backend.unpaced || (g_backend.headless && !g_backend.paced)) return;
    sleep_ms(frame_wait_ms(frame_start, clock_ms()));
}

void shutdown() {
    Backend& b = g_backend;
    close_audio_device();
    close_audio_out();
    release_all_sounds();
    release_all_fonts();
    release_all_images();
    close_archives();
    note_window_state();
    window_out_close();
    if (b.window) SDL_DestroyWindow(b.window);
    gamepad_stop();
    if (!b.headless) SDL_Quit();
    b.window = nullptr;
    b.initialised = false;
}

void set_leave_handler(std::function<void()>) {}  // a window ends only through the frame loop

WindowState window_state() {
    note_window_state();
    return g_backend.last;
}

}  // namespace kit
