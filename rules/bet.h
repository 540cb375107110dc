// Bet keys, auto play and the start of a game.
#pragma once

#include "state/game.h"

namespace korvane {

// The most coins one game takes, and the largest bet auto play can be set to.
constexpr int MAX_BET = 9;

// One frame of the bet phase; 1 when a game starts with a bet other than last_bet.
int handle_bet(Game& g);

}  // namespace korvane
