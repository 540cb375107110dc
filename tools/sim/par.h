// The PAR sheet: many games played by the game's own rules, without frames, and the
// figures slot designers read from them.
#pragma once

#include <cstdint>
#include <string>

namespace korvane::sim {

constexpr int OUTCOMES = 13;

struct Config {
    int setting = 3;
    int64_t games = 1000000;
    int bet = 1;
    uint32_t seed = 1;
    int threads = 1;
};

// Sums of one time (normal or chance) over fresh draws only.
struct FreshTally {
    int64_t draws = 0;
    int64_t holds = 0;
    int64_t outcomes[OUTCOMES] = {};
    int64_t pay_sum = 0;     // multiples of the bet
    double pay_sq_sum = 0;
};

struct Tally {
    int64_t games = 0;
    int64_t coins_in = 0;
    int64_t coins_out = 0;
    int64_t hits = 0;          // games that paid something
    double pay_sum = 0;        // per game, in bets
    double pay_sq_sum = 0;
    FreshTally fresh[2];       // [0] normal time, [1] chance time
    int64_t chance_entries = 0;
    int64_t chance_ended = 0;
    int64_t chance_games_ended = 0;  // games of the chance times that ended
    int64_t chance_max_games = 0;
    int64_t longest_loss_run = 0;
    // Batch sums for the confidence interval of the return (batches of whole games
    // in a row, long next to a chance time, so they are close to independent).
    int64_t batches = 0;
    double batch_in_sq = 0, batch_out_sq = 0, batch_in_out = 0;

    void merge(const Tally& o);
};

struct Exact {
    double normal[OUTCOMES];  // fresh-draw probabilities
    double chance[OUTCOMES];
    double fresh_rtp_normal;
    double fresh_rtp_chance;
};

Exact exact_figures(int setting);

// Plays config.games games at one setting, split over config.threads threads.
Tally run_setting(const Config& config, int setting);
// One thread's share; deterministic for (seed, setting, thread).
Tally run_thread(const Config& config, int setting, int thread, int64_t games);

struct Interval { double low, high; };
double rtp(const Tally& t);
Interval rtp_ci95(const Tally& t);
double hit_frequency(const Tally& t);
double volatility_index(const Tally& t);  // 90%: 1.645 standard deviations per game
double fresh_rtp(const FreshTally& f);
Interval fresh_rtp_ci95(const FreshTally& f);

std::string to_json(const Config& config, int setting, const Tally& t);
std::string to_text(const Config& config, int setting, const Tally& t);

}  // namespace korvane::sim
