// The page's keyboard (kit internal): key events, named by KeyboardEvent.code,
// kept as the game's scan codes until the frame reads them.
#pragma once

#include <cstdint>

namespace kit {

// Listens on the page. Keys the game uses do nothing else there: the arrow keys
// and Space do not scroll, F1 opens no help, Ctrl+A selects nothing.
void web_keys_open();
void web_keys_close();
// 1 for each key held now.
void web_keys_read(uint8_t keys[256]);
// True once after the player pressed Escape (it ends a key script's run).
bool web_escape_pressed();

}  // namespace kit
