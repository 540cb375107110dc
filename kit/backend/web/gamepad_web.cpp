// Game controllers in a page: the Gamepad API's standard layout pressed into the
// keyboard's table as the desktop's pads are (kit/backend/sdl/gamepad.h): D-pad and left stick
// the arrow keys, A Space, B Z, Y F, X Ctrl+A, Start Escape, Back F1. The browser
// shows a pad to the page only after one of its buttons was pressed. A button going
// down also tells the page (a "korvane-pad" event), which hides its touch buttons.
#include "kit/backend/web/gamepad_web.h"

#include <emscripten.h>

#include "kit/keys.h"

namespace kit {

namespace {

struct ButtonKeys {
    int button;   // index in the standard layout
    int keys[2];  // 0 ends the list
};

const ButtonKeys kButtons[] = {
    {12, {KEY_UP, 0}}, {13, {KEY_DOWN, 0}}, {14, {KEY_LEFT, 0}},        {15, {KEY_RIGHT, 0}}, {0, {KEY_SPACE, 0}},
    {1, {KEY_Z, 0}},   {3, {KEY_F, 0}},     {2, {KEY_LCONTROL, KEY_A}}, {9, {KEY_ESCAPE, 0}}, {8, {KEY_F1, 0}},
};

// Half way out, as on the desktop.
constexpr double STICK_PRESS = 0.5;

// Bit i of the result: standard button i is down on some pad; bits 16..19 the
// stick's left, right, up, down.
// The pads are asked for only once the browser told of one: asking costs time on
// every frame. While the page listens for pads, Chromium polls them 250 times a
// second in its own process (1 to 2% of a core here); so a page that has seen no
// pad yet stops listening while it rests (platform_web.cpp) and listens
// again as it wakes.
// clang-format off
EM_JS(void, js_pad_listen, (int on), {
    if (!navigator.getGamepads) return;
    if (!Module.korvanePadConnected) {
        Module.korvanePadConnected = function() { Module.korvanePadSeen = true; };
        Module.korvanePadSeen = false;
    }
    if (on)
        window.addEventListener('gamepadconnected', Module.korvanePadConnected);
    else if (!Module.korvanePadSeen)
        window.removeEventListener('gamepadconnected', Module.korvanePadConnected);
});
// clang-format on

// clang-format off
EM_JS(int, js_pads_seen, (), { return Module.korvanePadSeen ? 1 : 0; });

EM_JS(int, js_pad_state, (double stick), {
    if (!Module.korvanePadSeen) return 0;
    var bits = 0;
    var pads = navigator.getGamepads();
    for (var i = 0; i < pads.length; i++) {
        var p = pads[i];
        if (!p || !p.connected || p.mapping != 'standard') continue;
        for (var b = 0; b < 16 && b < p.buttons.length; b++)
            if (p.buttons[b].pressed) bits |= 1 << b;
        var x = p.axes[0] || 0, y = p.axes[1] || 0;
        if (x <= -stick) bits |= 1 << 16;
        if (x >= stick) bits |= 1 << 17;
        if (y <= -stick) bits |= 1 << 18;
        if (y >= stick) bits |= 1 << 19;
    }
    var was = Module.korvanePadBits || 0;
    Module.korvanePadBits = bits;
    if (bits & ~was) window.dispatchEvent(new Event('korvane-pad'));
    return bits;
});
// clang-format on

}  // namespace

void web_pads_listen(bool on) { js_pad_listen(on ? 1 : 0); }

bool web_pads_seen() { return js_pads_seen() != 0; }

void web_pad_keys(uint8_t keys[256]) {
    int bits = js_pad_state(STICK_PRESS);
    if (bits == 0) return;
    for (const ButtonKeys& b : kButtons)
        if (bits & (1 << b.button))
            for (int i = 0; i < 2 && b.keys[i]; ++i) keys[b.keys[i]] = 1;
    if (bits & (1 << 16)) keys[KEY_LEFT] = 1;
    if (bits & (1 << 17)) keys[KEY_RIGHT] = 1;
    if (bits & (1 << 18)) keys[KEY_UP] = 1;
    if (bits & (1 << 19)) keys[KEY_DOWN] = 1;
}

}  // namespace kit
