// The figures of a run read off its tally, and the sheet that prints them: the text
// and the JSON of --json and merge.
#pragma once

#include <string>

#include "tools/sim/exact/figures.h"
#include "tools/sim/interval.h"
#include "tools/sim/play/tally.h"
#include "tools/sim/report/json_write.h"

namespace korvane::sim {

double rtp(const Tally& t);
Interval rtp_ci95(const Tally& t);
double hit_frequency(const Tally& t);
double volatility_index(const Tally& t);  // 90%: 1.645 standard deviations per game
double fresh_rtp(const FreshTally& f);
Interval fresh_rtp_ci95(const FreshTally& f);
// The Monte Carlo figures beside the exact ones, with their standard errors.
Estimate rtp_estimate(const Tally& t);
Estimate hit_frequency_estimate(const Tally& t);
Estimate chance_share_estimate(const Tally& t);
double chance_entries_per_paid_game(const Tally& t);
double mean_chance_games(const Tally& t);

// A setting's JSON object, open for members that follow (the sessions).
JsonObject to_json(const Config& config, int setting, const Tally& t);
std::string to_text(const Config& config, int setting, const Tally& t, bool with_chain = false);
const char* outcome_name(int outcome);   // the code's name (TOP_LINE)
const char* outcome_label(int outcome);  // as the payout table shows it (WILD BLACK WILD WILD)
std::string exact_header();
std::string exact_text(int setting, const Exact& e);
// A setting's exact paid-game figures and pay table, and the settings' average.
std::string paid_game_text(int setting, const Exact& e);
std::string exact_footer();

}  // namespace korvane::sim
