// The outcome lottery and the hidden machine setting.
#pragma once

#include "state/game.h"

namespace korvane {

extern const int32_t payout_multipliers[10];

struct SettingRanges {
    int hold_range, normal_range, chance_range;
};
extern const SettingRanges setting_ranges[7];

// The ranges of the current machine setting (a damaged save's setting is clamped).
const SettingRanges& ranges_of(const Game& g);

// A new setting 0..6 from R(22); the caller stores it.
int pick_machine_setting(Game& g);
// The machine setting as the tables read it: a damaged save may hold any number,
// and the nearest setting 0..6 is used.
inline int32_t setting_in_table(int32_t s) { return s < 0 ? 0 : s > 6 ? 6 : s; }
// Outcome of a lottery number (a held 7777 or 10000 is a LOSS).
int outcome_of_number(int x);
// Once per game, on the first frame of the spin.
void draw_outcome(Game& g, int bet_changed);
// Sets win from outcome, wild_flag and bet.
void get_win(Game& g);

}  // namespace korvane
