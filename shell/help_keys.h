// F1 opens the key table over the game; while it stands, the game sees no key, and
// any key closes it. The key that opened or closed it stays hidden from the game
// until it is let go, so that a Space that closes the table bets nothing. P still
// takes screenshots. A demo records the keys as they were really pressed and
// replays through the same gate, so F1 in a demo replays the same way.
#pragma once

#include "state/game.h"

namespace korvane {

// After the keyboard is sampled: g.key_hold becomes what the game may see.
void hide_keys_from_game(Game& g);
// Before the frame's keys are recorded: g.key_hold holds the real keys again.
void give_back_real_keys(Game& g);

}  // namespace korvane
