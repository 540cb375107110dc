#include "shell/help_keys.h"

#include <algorithm>

#include "kit/keys.h"

namespace korvane {

namespace {

struct Gate {
    bool hidden[256] = {};        // down since the table opened or closed
    int32_t real_hold[256] = {};  // the sampled counters, while the game sees others
};

Gate g_gate;

bool passes_through(int key) { return key == kit::KEY_P; }  // a screenshot changes nothing in play

}  // namespace

void hide_keys_from_game(Game& g) {
    Gate& s = g_gate;
    bool any_new = false;
    for (int i = 0; i < 256; ++i) {
        if (g.key_hold[i] == 0) s.hidden[i] = false;
        if (g.key_hold[i] == 1 && !passes_through(i)) any_new = true;
    }
    bool opens = !g.help_shown && g.key_hold[kit::KEY_F1] == 1 && g.scene != SCENE_LOADING;
    if (opens || (g.help_shown && any_new)) {
        g.help_shown = !g.help_shown;
        for (int i = 0; i < 256; ++i)
            if (g.key_hold[i] > 0 && !passes_through(i)) s.hidden[i] = true;
    }
    std::copy(g.key_hold, g.key_hold + 256, s.real_hold);
    // A key not hidden has not been since it went down, so its count is the real one.
    for (int i = 0; i < 256; ++i)
        if (s.hidden[i]) g.key_hold[i] = 0;
}

void give_back_real_keys(Game& g) { std::copy(g_gate.real_hold, g_gate.real_hold + 256, g.key_hold); }

}  // namespace korvane
