// The keys: the game's scan codes (the DirectInput numbering its key table uses)
// and the key-script names for them. Every backend reports the keys held as a
// table of 256 bytes indexed by these codes (kit/platform.h read_keyboard), so the
// game, its demos and key scripts see the same keys from the keyboard, a
// controller, a web page or a script.
#pragma once

#include <cstdint>

namespace kit {

// The table is laid out by hand, rows of related keys.
// clang-format off
enum ScanCode : int {
    KEY_ESCAPE = 1, KEY_1 = 2, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9, KEY_0,
    KEY_MINUS = 12, KEY_EQUALS = 13, KEY_BACK = 14, KEY_TAB = 15,
    KEY_Q = 16, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O, KEY_P,
    KEY_LBRACKET = 26, KEY_RBRACKET = 27, KEY_RETURN = 28, KEY_LCONTROL = 29,
    KEY_A = 30, KEY_S, KEY_D, KEY_F, KEY_G, KEY_H, KEY_J, KEY_K, KEY_L,
    KEY_SEMICOLON = 39, KEY_APOSTROPHE = 40, KEY_GRAVE = 41, KEY_LSHIFT = 42, KEY_BACKSLASH = 43,
    KEY_Z = 44, KEY_X, KEY_C, KEY_V, KEY_B, KEY_N, KEY_M,
    KEY_COMMA = 51, KEY_PERIOD = 52, KEY_SLASH = 53, KEY_RSHIFT = 54, KEY_MULTIPLY = 55,
    KEY_LMENU = 56, KEY_SPACE = 57, KEY_CAPITAL = 58,
    KEY_F1 = 59, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10,
    KEY_NUMLOCK = 69, KEY_SCROLL = 70,
    KEY_NUMPAD7 = 71, KEY_NUMPAD8, KEY_NUMPAD9, KEY_SUBTRACT, KEY_NUMPAD4, KEY_NUMPAD5, KEY_NUMPAD6,
    KEY_ADD, KEY_NUMPAD1, KEY_NUMPAD2, KEY_NUMPAD3, KEY_NUMPAD0, KEY_DECIMAL = 83,
    KEY_F11 = 87, KEY_F12 = 88,
    KEY_NUMPADENTER = 156, KEY_RCONTROL = 157, KEY_DIVIDE = 181, KEY_SYSRQ = 183, KEY_RMENU = 184,
    KEY_PAUSE = 197, KEY_HOME = 199, KEY_UP = 200, KEY_PRIOR = 201, KEY_LEFT = 203, KEY_RIGHT = 205,
    KEY_END = 207, KEY_DOWN = 208, KEY_NEXT = 209, KEY_INSERT = 210, KEY_DELETE = 211,
    KEY_LWIN = 219, KEY_RWIN = 220, KEY_APPS = 221,
};
// clang-format on

// A key name of the key-script format ("ESCAPE", "LEFT", ...) to its scan code, or -1.
int scan_code_from_name(const char* name);

}  // namespace kit
