// The way from the finished frame to the window: only what changed since the
// last frame is scaled into SDL's window surface and sent; a frame that changed
// nowhere sends nothing. An expose, a new size, a fullscreen switch or a lost
// surface has the next frame sent whole.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace kit {

struct PresentCounts;

bool window_out_open(SDL_Window* window, bool smooth);
// A window event (SDL_WindowEventID) that may have spoilt what the window shows.
void window_out_event(int event);
void window_out_present(const uint32_t* frame);
void window_out_close();
const PresentCounts& window_out_counts();

}  // namespace kit
