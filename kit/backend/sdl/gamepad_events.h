// The window's event loop hands controller events to the pad layer (kit internal).
#pragma once

#include <SDL2/SDL_events.h>

namespace kit {

void gamepad_event(const SDL_Event& e);

}  // namespace kit
