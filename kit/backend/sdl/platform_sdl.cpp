// The SDL2 backend: a window that scales the 800 x 600 picture with its aspect
// kept, Alt+Enter for fullscreen, SDL's keyboard and game controllers, the sound
// card if there is one.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/backend/contract.h"
#include "kit/backend/sdl/gamepad.h"
#include "kit/backend/sdl/gamepad_events.h"
#include "kit/backend/sdl/scancodes.h"
#include "kit/backend/sdl/window_out.h"
#include "kit/backend/sdl/window_system.h"
#include "kit/backend/sound_device.h"
#include "kit/clock.h"
#include "kit/draw.h"

namespace kit::backend {

namespace {

// Small enough for a corner of the desktop; below this the counters cannot be read.
constexpr int MIN_WINDOW_W = 400, MIN_WINDOW_H = 300;

struct Window {
    SDL_Window* window = nullptr;
    WindowState last;       // kept across close
    bool covering = false;  // "fullscreen" made by hand: a borderless window over the display
};

Window g_window;

bool has_display() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// The window's size is kept in points, the display's pixels over its scale, so that
// it looks the same on a scaled display and on the next one it opens on.
double window_scale() { return display_scale(g_window.window ? SDL_GetWindowDisplayIndex(g_window.window) : 0); }
int to_pixels(int points) { return static_cast<int>(points * window_scale() + 0.5); }
int to_points(int pixels) { return static_cast<int>(pixels / window_scale() + 0.5); }

bool is_fullscreen() { return g_window.covering || (SDL_GetWindowFlags(g_window.window) & SDL_WINDOW_FULLSCREEN) != 0; }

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
    g_window.covering = on;
    SDL_SetWindowBordered(w, on ? SDL_FALSE : SDL_TRUE);
    SDL_Rect r{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, to_pixels(g_window.last.width),
               to_pixels(g_window.last.height)};
    if (on) SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &r);
    SDL_SetWindowSize(w, r.w, r.h);
    SDL_SetWindowPosition(w, r.x, r.y);
}

// The windowed size is what the settings keep; a fullscreen window has the
// desktop's size and returns to this one.
void note_window_state() {
    Window& b = g_window;
    if (!b.window) return;
    b.last.fullscreen = is_fullscreen();
    if (b.last.fullscreen) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(b.window, &w, &h);
    b.last.width = to_points(w);
    b.last.height = to_points(h);
}

void toggle_fullscreen();

int open_window(const PlatformConfig& config) {
    if (!has_display()) return INIT_NO_DISPLAY;
    prepare_window_system();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return INIT_FAILED;
    const char* driver = SDL_GetCurrentVideoDriver();
    // Without a desktop SDL quietly picks an invisible driver; say so instead.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_Quit();
        return INIT_NO_DISPLAY;
    }
    Window& b = g_window;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int w = config.window_width > 0 ? config.window_width : SCREEN_W;
    int h = config.window_height > 0 ? config.window_height : SCREEN_H;
    // Never larger than the desktop it opens on: a huge window costs every frame.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        w = std::min(w, static_cast<int>(usable.w / window_scale()));
        h = std::min(h, static_cast<int>(usable.h / window_scale()));
    }
    b.window = SDL_CreateWindow(config.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, to_pixels(w),
                                to_pixels(h), flags);
    if (!b.window) return INIT_FAILED;
    SDL_SetWindowMinimumSize(b.window, to_pixels(MIN_WINDOW_W), to_pixels(MIN_WINDOW_H));
    watch_session_end(b.window, run_leave_handler);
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
    Window& b = g_window;
    if (b.covering) {
        cover_display(b.window, false);
    } else if (is_fullscreen()) {
        SDL_SetWindowFullscreen(b.window, 0);
        // A window made fullscreen keeps the desktop's size on some desktops; give
        // it back the size the player had.
        SDL_SetWindowSize(b.window, to_pixels(b.last.width), to_pixels(b.last.height));
    } else {
        note_window_state();
        if (unmanaged_x11_window(b.window))
            cover_display(b.window, true);
        else
            SDL_SetWindowFullscreen(b.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

int open(const PlatformConfig& config) {
    g_window = Window{};  // forgets the previous window's state too
    return open_window(config);
}

bool poll(bool scripted) {
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit = true;
        // A replay or key script plays the keys; the player's Escape ends it.
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE && scripted) quit = true;
        gamepad_event(e);
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_RETURN &&
            (e.key.keysym.mod & KMOD_ALT))
            toggle_fullscreen();
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) note_window_state();
        if (e.type == SDL_WINDOWEVENT) window_out_event(e.window.event);
    }
    return quit;
}

void read_keys(uint8_t keys[256]) {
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

void scripted_toggle() {
    if (g_window.window) toggle_fullscreen();
}

void send_frame(const uint32_t* pixels) { window_out_present(pixels); }

PresentCounts counts() { return window_out_counts(); }

void close() {
    Window& b = g_window;
    note_window_state();
    window_out_close();
    if (b.window) SDL_DestroyWindow(b.window);
    gamepad_stop();
    SDL_Quit();
    b.window = nullptr;
}

WindowState window_state() {
    note_window_state();
    return g_window.last;
}

void give_turn() {}

const Backend kSdl = {
    .open = open,
    .close = close,
    .poll = poll,
    .read_keys = read_keys,
    .toggle_fullscreen = scripted_toggle,
    .send_frame = send_frame,
    .counts = counts,
    .window_state = window_state,
    .pause = sleep_ms,
    .give_turn = give_turn,
};

}  // namespace

const Backend& window_backend() { return kSdl; }

}  // namespace kit::backend
