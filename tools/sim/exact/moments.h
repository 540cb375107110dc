// The exact spread of a paid game's win and the pay table of each time, from the
// lottery table of one setting.
#pragma once

#include "tools/sim/exact/exact.h"

namespace korvane::sim {

// Times of the machine, as the pay table splits them.
enum Mode { NORMAL_TIME = 0, CHANCE_TIME = 1, MODES = 2 };

struct PaidGameFigures {
    // The win of one paid game together with the chance time it starts, in bets:
    // its mean (the return) and its standard deviation.
    double win_mean = 0;
    double win_sd = 0;
    // Games of each time per paid game (normal time: 1).
    double games_per_paid[MODES] = {};
    // Chance of each outcome in a game of that time, holds included, and its mean
    // pay in bets (the black WILD's doubling counted).
    double outcome_odds[MODES][OUTCOME_KINDS] = {};
    double outcome_pay[MODES][OUTCOME_KINDS] = {};
    double chance_entries_per_paid_game = 0;
};

PaidGameFigures solve_paid_game(const LotteryTable& t);

// The share of the return that one outcome of one time brings.
double return_share(const PaidGameFigures& f, int mode, int outcome);

}  // namespace korvane::sim
