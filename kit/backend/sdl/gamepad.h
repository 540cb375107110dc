// Game controllers (SDL's GameController): a pad presses keys of the keyboard's
// table, so everything downstream (the game, demos, key scripts) sees only keys.
// D-pad and left stick: the arrow keys; A: Space; B: Z; Y: F; X: Ctrl+A;
// Start: Escape; Back: F1. Pads may come and go while the game runs.
#pragma once

#include <cstdint>

namespace kit {

// Starts SDL's controller support; false when it cannot be had (the game then
// plays on from the keyboard).
bool gamepad_start();
void gamepad_stop();
// Takes the controller events waiting in SDL's queue (plugging, unplugging)
// without touching any other event. The window's message loop does the same
// through its own queue walk.
void gamepad_process_events();
// Adds the keys that the pads' held buttons and stick stand for.
void gamepad_keys(uint8_t keys[256]);
int gamepads_connected();

// A pad made by software, for tests with no pad at hand. Buttons and axes in
// SDL's game-controller order (A, B, X, Y, Back, Guide, Start, ...; left stick
// X, Y, ...). Attaching and detaching plug and unplug it.
bool attach_virtual_pad();
void set_virtual_pad_button(int button, bool down);
void set_virtual_pad_axis(int axis, int value);
void detach_virtual_pad();

}  // namespace kit
