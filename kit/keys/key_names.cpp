// Key names of the key-script format, the same for every backend.
#include <cstring>

#include "kit/keys.h"

namespace kit {

namespace {

struct Named {
    const char* name;
    int code;
};

const Named kNames[] = {
    {"ESCAPE", KEY_ESCAPE},
    {"P", KEY_P},
    {"LCTRL", KEY_LCONTROL},
    {"RCTRL", KEY_RCONTROL},
    {"A", KEY_A},
    {"J", KEY_J},
    {"K", KEY_K},
    {"F", KEY_F},
    {"UP", KEY_UP},
    {"DOWN", KEY_DOWN},
    {"LEFT", KEY_LEFT},
    {"RIGHT", KEY_RIGHT},
    {"SPACE", KEY_SPACE},
    {"Z", KEY_Z},
    {"F1", KEY_F1},
    {"LALT", KEY_LMENU},
    {"RETURN", KEY_RETURN},  // Alt+Enter: the window's fullscreen switch
};

}  // namespace

int scan_code_from_name(const char* name) {
    for (const Named& n : kNames)
        if (std::strcmp(n.name, name) == 0) return n.code;
    return -1;
}

}  // namespace kit
