// The desktops that scale windows themselves and end a session with SIGTERM
// (kit/os/os_posix.cpp catches it).
#include "kit/backend/sdl/window_system.h"

namespace kit {

void prepare_window_system() {}

double display_scale(int) { return 1.0; }

void watch_session_end(SDL_Window*, std::function<void()>) {}

}  // namespace kit
