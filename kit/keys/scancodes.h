// SDL scancodes to the game's scan codes (kit internal).
#pragma once

namespace kit {

// The game's scan code for an SDL scancode, or 0 for a key the table lacks.
int scan_code_from_sdl(int sdl_scancode);
// A key name of the key-script format ("ESCAPE", "LEFT", ...) to its scan code, or -1.
int scan_code_from_name(const char* name);

}  // namespace kit
