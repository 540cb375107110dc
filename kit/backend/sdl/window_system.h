// What the game's window needs from the desktop beneath SDL. Windows sizes windows
// in real pixels, so an 800 x 600 window is small and blurred by the system's own
// stretching at 150 % unless the game sizes it for the display's scale; and it ends
// a session (logging off, shutting down) with messages that SDL does not pass on.
// Elsewhere the desktop scales windows itself and a session ends with SIGTERM.
#pragma once

#include <functional>

struct SDL_Window;

namespace kit {

// Before SDL starts its video: the process declared aware of each display's scale.
void prepare_window_system();
// Real pixels per window point on the display (1.5 at 150 %); 1 where the desktop
// scales windows itself.
double display_scale(int display);
// The session is ending: on_end runs (the game is saved) before the answer goes
// back, and the window then closes as if the player had closed it.
void watch_session_end(SDL_Window* window, std::function<void()> on_end);

}  // namespace kit
