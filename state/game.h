// The game state as one object, and the helpers every part of the rules uses.
#pragma once

#include <cstdint>

#include "kit/random.h"
#include "state/menu_state.h"
#include "state/presentation_state.h"
#include "state/round_state.h"
#include "state/saved_state.h"
#include "state/shell_state.h"

namespace korvane {

struct PresentHooks;

// The whole game state: records owned by their parts, gathered in one object that a
// test can build fresh; each field is still named g.field.
struct Game : ShellState, SavedState, RoundState, Presentation, MenuState {
    Game();

    // Where the rules' random numbers come from; the kit's generator unless a test
    // or the simulator puts its own here.
    kit::RandomSource* rng = nullptr;
    // Where the rules' requests to presentation go; does nothing unless the shell
    // installs the real one.
    PresentHooks* hooks = nullptr;
};

// Counters that a damaged save file can start near the int limit stop at it
// instead of wrapping round to a negative number.
inline int32_t saturating_add(int32_t a, int32_t b) {
    int32_t sum;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT32_MAX : INT32_MIN;
    return sum;
}

// R(n): uniform 0..n from the game's random source.
inline int R(Game& g, int n) { return g.rng->R(n); }
// R(g, n) drawn again and again until it yields `value`.
inline void draw_until(Game& g, int n, int value) { g.rng->draw_until(n, value); }

// Key tests on key_hold.
inline bool pressed(const Game& g, int key) { return g.key_hold[key] == 1; }
inline bool held(const Game& g, int key) { return g.key_hold[key] >= 1; }
inline bool repeating(const Game& g, int key) {
    int n = g.key_hold[key];
    return n == 1 || (n >= 30 && n % 5 == 0);
}

}  // namespace korvane
