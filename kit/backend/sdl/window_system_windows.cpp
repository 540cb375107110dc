// The game's window on Windows: sized for the display's scale, and ended with the
// session. Logging off and shutting down send WM_QUERYENDSESSION and WM_ENDSESSION
// straight to the window procedure (SDL's message hook sees only posted messages,
// and SDL answers these with the default, which lets the process go unsaved), so the
// game's own procedure stands in front of SDL's for them.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "kit/backend/sdl/window_system.h"

namespace kit {

namespace {

struct SessionWatch {
    WNDPROC sdl_procedure = nullptr;
    std::function<void()> on_end;
};

SessionWatch g_watch;

void end_of_session() {
    if (g_watch.on_end) g_watch.on_end();
}

LRESULT CALLBACK session_procedure(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case WM_QUERYENDSESSION:
        // The answer waits for the save: the session may end right after it.
        end_of_session();
        return TRUE;
    case WM_ENDSESSION:
        if (wparam) {
            // Frames may have run since the question: saved again, as they left it.
            end_of_session();
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        return 0;
    default: return CallWindowProcW(g_watch.sdl_procedure, hwnd, msg, wparam, lparam);
    }
}

}  // namespace

void prepare_window_system() {
    // The manifest says so already; this holds for a program built without it.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
}

double display_scale(int display) {
    float ddpi = 0, hdpi = 0, vdpi = 0;
    if (SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) != 0 || hdpi < 96.0f) return 1.0;
    return hdpi / 96.0;
}

void watch_session_end(SDL_Window* window, std::function<void()> on_end) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
    HWND hwnd = info.info.win.window;
    g_watch.on_end = std::move(on_end);
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&session_procedure)));
    if (previous) g_watch.sdl_procedure = previous;
}

}  // namespace kit
