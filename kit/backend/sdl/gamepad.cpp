/*
 * Keeps a list of open SDL controllers and turns their held buttons and left stick into entries of
 * a key table. All state is in g_pads, and gamepad_start must succeed before pads can be used.
 * Plug and unplug events arrive through gamepad_event, called by a window loop or by
 * gamepad_process_events, and change the list; gamepad_keys then asks each listed pad for its
 * present state. The virtual pad is a device inside SDL, so it joins and leaves the list through
 * the same events as a real one.
 */
#include "kit/backend/sdl/gamepad.h"

#include <SDL2/SDL.h>

#include <vector>

#include "kit/backend/sdl/gamepad_events.h"
#include "kit/keys.h"

namespace kit {

namespace {

struct ButtonKeys {
    SDL_GameControllerButton button;
    int keys[2];  // 0 ends the list
};

const ButtonKeys kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, {KEY_UP, 0}},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {KEY_DOWN, 0}},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {KEY_LEFT, 0}},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {KEY_RIGHT, 0}},
    {SDL_CONTROLLER_BUTTON_A, {KEY_SPACE, 0}},
    {SDL_CONTROLLER_BUTTON_B, {KEY_Z, 0}},
    {SDL_CONTROLLER_BUTTON_Y, {KEY_F, 0}},
    {SDL_CONTROLLER_BUTTON_X, {KEY_LCONTROL, KEY_A}},
    {SDL_CONTROLLER_BUTTON_START, {KEY_ESCAPE, 0}},
    {SDL_CONTROLLER_BUTTON_BACK, {KEY_F1, 0}},
};

// Half way out: a stick at rest, or drifting a little, presses nothing.
constexpr int STICK_PRESS = 16384;

// The handles in open belong to this list and are closed in unplug or gamepad_stop. virtual_stick
// is a separate handle, used to set the software pad's buttons and axes.
struct Pads {
    bool started = false;
    std::vector<SDL_GameController*> open;
    SDL_Joystick* virtual_stick = nullptr;
};

Pads g_pads;

// A device index can shift as pads come and go, so the check goes by instance id. A pad that will
// not open is left out.
void plug(int device_index) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    if (SDL_GameControllerFromInstanceID(id)) return;  // already ours (a start-up pad is announced too)
    if (SDL_GameController* pad = SDL_GameControllerOpen(device_index)) g_pads.open.push_back(pad);
}

// Takes an instance id, where plug takes a device index: SDL fills cdevice.which differently for
// the two events. An id not in the list changes nothing.
void unplug(SDL_JoystickID id) {
    auto& open = g_pads.open;
    for (size_t i = 0; i < open.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open[i])) != id) continue;
        SDL_GameControllerClose(open[i]);
        open.erase(open.begin() + static_cast<long>(i));
        return;
    }
}

// Only sets entries and clears none, so several pads and the keyboard add up in one table.
void press(uint8_t keys[256], const int* codes) {
    for (int i = 0; i < 2 && codes[i]; ++i) keys[codes[i]] = 1;
}

void stick_keys(SDL_GameController* pad, uint8_t keys[256]) {
    int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    // The axes are tested apart, so a diagonal presses two arrows. SDL's y axis grows downwards,
    // hence up is negative; -16384 presses, -16383 does not.
    if (x <= -STICK_PRESS) keys[KEY_LEFT] = 1;
    if (x >= STICK_PRESS) keys[KEY_RIGHT] = 1;
    if (y <= -STICK_PRESS) keys[KEY_UP] = 1;
    if (y >= STICK_PRESS) keys[KEY_DOWN] = 1;
}

}  // namespace

bool gamepad_start() {
    if (g_pads.started) return true;
    // The game keeps running unfocused; so do its pads.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    g_pads.started = true;
    return true;
}

// Handles are closed while the subsystem still runs, so SDL_QuitSubSystem comes last. Calling it
// when not started does nothing.
void gamepad_stop() {
    if (!g_pads.started) return;
    detach_virtual_pad();
    for (SDL_GameController* pad : g_pads.open) SDL_GameControllerClose(pad);
    g_pads.open.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_pads.started = false;
}

void gamepad_event(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) plug(e.cdevice.which);
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) unplug(e.cdevice.which);
}

void gamepad_process_events() {
    if (!g_pads.started) return;
    SDL_PumpEvents();
    SDL_Event e;
    // The two event types are neighbours in SDL's numbering, so this range takes them alone and
    // leaves the rest queued.
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED) > 0)
        gamepad_event(e);
}

void gamepad_keys(uint8_t keys[256]) {
    for (SDL_GameController* pad : g_pads.open) {
        for (const ButtonKeys& b : kButtons)
            if (SDL_GameControllerGetButton(pad, b.button)) press(keys, b.keys);
        stick_keys(pad, keys);
    }
}

int gamepads_connected() { return static_cast<int>(g_pads.open.size()); }

// Refuses a second virtual pad. After success the pad still presses no keys until its added event
// has been processed and plug has opened it.
bool attach_virtual_pad() {
    if (!g_pads.started || g_pads.virtual_stick) return false;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "KORVANE virtual pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return false;
    g_pads.virtual_stick = SDL_JoystickOpen(index);
    return g_pads.virtual_stick != nullptr;
}

void set_virtual_pad_button(int button, bool down) {
    if (g_pads.virtual_stick) SDL_JoystickSetVirtualButton(g_pads.virtual_stick, button, down ? 1 : 0);
}

// The cast keeps 16 bits, so value should stay within -32768..32767.
void set_virtual_pad_axis(int axis, int value) {
    if (g_pads.virtual_stick) SDL_JoystickSetVirtualAxis(g_pads.virtual_stick, axis, static_cast<Sint16>(value));
}

void detach_virtual_pad() {
    if (!g_pads.virtual_stick) return;
    // Read before the close, which makes the handle unusable.
    SDL_JoystickID id = SDL_JoystickInstanceID(g_pads.virtual_stick);
    SDL_JoystickClose(g_pads.virtual_stick);
    g_pads.virtual_stick = nullptr;
    // Detaching wants a device index, which may have moved since attaching, so the device is
    // looked up by its id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

}  // namespace kit
