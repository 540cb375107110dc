// The round state machine: bet, spin, payout, chance time.
#pragma once

#include "rules/game.h"

namespace korvane {

void update_round(Game& g);
void update_payout(Game& g);
void end_chance_game(Game& g);

}  // namespace korvane
