// The key table that F1 shows over the game, and the one-line hint to it that a
// new player sees while waiting for the first bet.
#pragma once

#include "state/game.h"

namespace korvane {

// Over everything else on the screen, menu window included.
void draw_help(const Game& g);

}  // namespace korvane
