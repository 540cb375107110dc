// The round state machine: bet, spin, payout, chance time.
#pragma once

#include "state/game.h"

namespace korvane {

void update_round(Game& g);
void update_payout(Game& g);

// The loop ended in the middle of a round (the window closed, a signal, the frame
// limit): books the rest of the round at once, as its frames would have, so that
// the save holds what the player is owed, paid once. A game whose lottery has not
// run yet is not played: its coins stay in bet for the next start.
void close_round(Game& g);

}  // namespace korvane
