// The page's key events into the key table. The browser names keys by their place
// on the keyboard (KeyboardEvent.code), as SDL's scancodes do, so the same keys
// map to the same scan codes as on the desktop (kit/backend/sdl/scancodes.cpp).
#include "kit/backend/web/keys_web.h"

#include <emscripten.h>

#include "kit/keys.h"

namespace kit {

namespace {

struct Pair {
    const char* code;
    int scan;
};

// The table is laid out by hand, rows of related keys.
// clang-format off
const Pair kTable[] = {
    {"Escape", KEY_ESCAPE}, {"Digit1", KEY_1}, {"Digit2", KEY_2}, {"Digit3", KEY_3}, {"Digit4", KEY_4},
    {"Digit5", KEY_5}, {"Digit6", KEY_6}, {"Digit7", KEY_7}, {"Digit8", KEY_8}, {"Digit9", KEY_9},
    {"Digit0", KEY_0}, {"Minus", KEY_MINUS}, {"Equal", KEY_EQUALS}, {"Backspace", KEY_BACK}, {"Tab", KEY_TAB},
    {"KeyQ", KEY_Q}, {"KeyW", KEY_W}, {"KeyE", KEY_E}, {"KeyR", KEY_R}, {"KeyT", KEY_T}, {"KeyY", KEY_Y},
    {"KeyU", KEY_U}, {"KeyI", KEY_I}, {"KeyO", KEY_O}, {"KeyP", KEY_P}, {"BracketLeft", KEY_LBRACKET},
    {"BracketRight", KEY_RBRACKET}, {"Enter", KEY_RETURN}, {"ControlLeft", KEY_LCONTROL}, {"KeyA", KEY_A},
    {"KeyS", KEY_S}, {"KeyD", KEY_D}, {"KeyF", KEY_F}, {"KeyG", KEY_G}, {"KeyH", KEY_H}, {"KeyJ", KEY_J},
    {"KeyK", KEY_K}, {"KeyL", KEY_L}, {"Semicolon", KEY_SEMICOLON}, {"Quote", KEY_APOSTROPHE},
    {"Backquote", KEY_GRAVE}, {"ShiftLeft", KEY_LSHIFT}, {"Backslash", KEY_BACKSLASH}, {"KeyZ", KEY_Z},
    {"KeyX", KEY_X}, {"KeyC", KEY_C}, {"KeyV", KEY_V}, {"KeyB", KEY_B}, {"KeyN", KEY_N}, {"KeyM", KEY_M},
    {"Comma", KEY_COMMA}, {"Period", KEY_PERIOD}, {"Slash", KEY_SLASH}, {"ShiftRight", KEY_RSHIFT},
    {"NumpadMultiply", KEY_MULTIPLY}, {"AltLeft", KEY_LMENU}, {"Space", KEY_SPACE}, {"CapsLock", KEY_CAPITAL},
    {"F1", KEY_F1}, {"F2", KEY_F2}, {"F3", KEY_F3}, {"F4", KEY_F4}, {"F5", KEY_F5}, {"F6", KEY_F6},
    {"F7", KEY_F7}, {"F8", KEY_F8}, {"F9", KEY_F9}, {"F10", KEY_F10}, {"F11", KEY_F11}, {"F12", KEY_F12},
    {"NumLock", KEY_NUMLOCK}, {"ScrollLock", KEY_SCROLL}, {"Numpad7", KEY_NUMPAD7}, {"Numpad8", KEY_NUMPAD8},
    {"Numpad9", KEY_NUMPAD9}, {"NumpadSubtract", KEY_SUBTRACT}, {"Numpad4", KEY_NUMPAD4},
    {"Numpad5", KEY_NUMPAD5}, {"Numpad6", KEY_NUMPAD6}, {"NumpadAdd", KEY_ADD}, {"Numpad1", KEY_NUMPAD1},
    {"Numpad2", KEY_NUMPAD2}, {"Numpad3", KEY_NUMPAD3}, {"Numpad0", KEY_NUMPAD0},
    {"NumpadDecimal", KEY_DECIMAL}, {"NumpadEnter", KEY_NUMPADENTER}, {"ControlRight", KEY_RCONTROL},
    {"NumpadDivide", KEY_DIVIDE}, {"PrintScreen", KEY_SYSRQ}, {"AltRight", KEY_RMENU}, {"Pause", KEY_PAUSE},
    {"Home", KEY_HOME}, {"ArrowUp", KEY_UP}, {"PageUp", KEY_PRIOR}, {"ArrowLeft", KEY_LEFT},
    {"ArrowRight", KEY_RIGHT}, {"End", KEY_END}, {"ArrowDown", KEY_DOWN}, {"PageDown", KEY_NEXT},
    {"Insert", KEY_INSERT}, {"Delete", KEY_DELETE}, {"MetaLeft", KEY_LWIN}, {"MetaRight", KEY_RWIN},
    {"ContextMenu", KEY_APPS},
};
// clang-format on

// The keys the game has a use for keep the browser's own use from happening; the
// rest (F5, F11, F12, Tab ...) stay the browser's.
bool game_key(int scan) {
    switch (scan) {
    case KEY_UP:
    case KEY_DOWN:
    case KEY_LEFT:
    case KEY_RIGHT:
    case KEY_SPACE:
    case KEY_Z:
    case KEY_F:
    case KEY_A:
    case KEY_J:
    case KEY_K:
    case KEY_P:
    case KEY_ESCAPE:
    case KEY_F1: return true;
    default: return false;
    }
}

// A key let go while the page had no focus sends no keyup: blur forgets them all.
// A press is also latched until the next frame reads the keys, so that a key (or a
// tap on the page's buttons) let go before that frame still counts once. The page's
// own buttons press keys through k.press and k.release, counted per key, so that two
// buttons holding one key (Ctrl) let go of it only when both are up.
// clang-format off
EM_JS(void, js_keys_open, (), {
    var k = Module.korvaneKeys;
    k.held.fill(0);
    k.pressed.fill(0);
    k.latched.fill(0);
    k.escape = false;
    k.down = function(e) {
        var s = k.scan[e.code];
        if (!s) return;
        k.held[s] = 1;
        k.latched[s] = 1;
        if (s === 1 && !e.repeat) k.escape = true;
        if (k.game[s]) e.preventDefault();
        if (k.wake) k.wake();
    };
    k.up = function(e) {
        var s = k.scan[e.code];
        if (!s) return;
        k.held[s] = 0;
        if (k.game[s]) e.preventDefault();
    };
    k.blur = function() { k.held.fill(0); };
    k.press = function(s) {
        k.pressed[s] += 1;
        k.latched[s] = 1;
        if (s == 1) k.escape = true;
        if (k.wake) k.wake();
    };
    k.release = function(s) {
        if (k.pressed[s] > 0) k.pressed[s] -= 1;
    };
    window.addEventListener('keydown', k.down);
    window.addEventListener('keyup', k.up);
    window.addEventListener('blur', k.blur);
});
// clang-format on

// clang-format off
EM_JS(void, js_keys_map, (const char* code, int scan, int game), {
    if (!Module.korvaneKeys) {
        Module.korvaneKeys = {
            scan : {},
            game : {},
            held : new Uint8Array(256),
            pressed : new Uint8Array(256),
            latched : new Uint8Array(256)
        };
    }
    Module.korvaneKeys.scan[UTF8ToString(code)] = scan;
    if (game) Module.korvaneKeys.game[scan] = true;
});
// clang-format on

// clang-format off
EM_JS(void, js_keys_close, (), {
    var k = Module.korvaneKeys;
    if (!k || !k.down) return;
    window.removeEventListener('keydown', k.down);
    window.removeEventListener('keyup', k.up);
    window.removeEventListener('blur', k.blur);
    k.down = null;
    k.press = k.release = null;
    k.held.fill(0);
    k.pressed.fill(0);
});
// clang-format on

// clang-format off
EM_JS(void, js_keys_read, (uint8_t * keys), {
    var k = Module.korvaneKeys;
    for (var s = 0; s < 256; s++) HEAPU8[keys + s] = k.held[s] || k.pressed[s] || k.latched[s] ? 1 : 0;
    k.latched.fill(0);
});
// clang-format on

// clang-format off
EM_JS(int, js_escape_pressed, (), {
    var k = Module.korvaneKeys;
    var was = k.escape;
    k.escape = false;
    return was ? 1 : 0;
});
// clang-format on

}  // namespace

void web_keys_open() {
    for (const Pair& p : kTable) js_keys_map(p.code, p.scan, game_key(p.scan) ? 1 : 0);
    js_keys_open();
}

void web_keys_close() { js_keys_close(); }

void web_keys_read(uint8_t keys[256]) { js_keys_read(keys); }

bool web_escape_pressed() { return js_escape_pressed() != 0; }

}  // namespace kit
