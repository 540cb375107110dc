// SDL scancodes to the game's scan codes (kit/keys.h).
#pragma once

namespace kit {

// The game's scan code for an SDL scancode, or 0 for a key the table lacks.
int scan_code_from_sdl(int sdl_scancode);

}  // namespace kit
