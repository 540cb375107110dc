// The page's game controllers (kit internal), read through the Gamepad API.
#pragma once

#include <cstdint>

namespace kit {

// Listening can be let go while the page rests, as long as no pad was seen.
void web_pads_listen(bool on);
// A pad has been seen: from then on the page reads it every frame.
bool web_pads_seen();
// Adds the keys that the pads' held buttons and stick stand for.
void web_pad_keys(uint8_t keys[256]);

}  // namespace kit
