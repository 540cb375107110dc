// The exact figures of a setting, as the sheet and the report show them.
#pragma once

#include <vector>

#include "tools/sim/exact/exact.h"
#include "tools/sim/exact/moments.h"

namespace korvane::sim {

struct Exact {
    double normal[OUTCOME_KINDS];  // fresh-draw probabilities
    double chance[OUTCOME_KINDS];
    double fresh_rtp_normal;
    double fresh_rtp_chance;
    ChainFigures chain;    // the long run
    PaidGameFigures paid;  // a paid game's win and chance time, the pay table
};

Exact exact_figures(int setting);
// The return per paid game averaged over the settings, each weighted by the odds
// that the machine picks it.
double rtp_over_setting_odds(const std::vector<Exact>& all_settings);
double rtp_over_setting_odds();  // of this game's settings
// The pick odds of each setting 0..6 (their sum is the "out of").
std::vector<int> setting_odds();
constexpr int SETTINGS = 7;
// 1.645 standard deviations of a paid game's win: the 90% volatility index.
double exact_volatility_index(const Exact& e);
constexpr double VOLATILITY_CONFIDENCE = 0.90;

}  // namespace korvane::sim
