#include <cmath>
#include <cstdio>
#include <string>

#include "rules/lottery.h"
#include "tools/sim/par.h"

namespace korvane::sim {

namespace {

constexpr double Z95 = 1.959963984540054;
constexpr double Z90 = 1.6448536269514722;
constexpr int outcome_counts[12] = {1, 3, 8, 20, 50, 98, 220, 420, 690, 50, 170, 90};
const char* const outcome_names[OUTCOMES] = {
    "TOP_LINE", "WILD_WILD_WILD", "BLACK_SEVEN", "SEVEN", "ANY_SEVEN", "BAR_C", "BAR_B",
    "BAR_A", "ANY_BAR", "CHERRY", "CHERRY_CHANCE", "CHANCE", "LOSS"};

// The mean pay of one outcome in bets: the black WILD doubles 2..8 one time in seven.
double mean_multiplier(int outcome) {
    if (outcome <= ANY_BAR) {
        const double m = payout_multipliers[outcome];
        return outcome >= BLACK_SEVEN ? m * 8.0 / 7.0 : m;
    }
    return outcome <= CHERRY_CHANCE ? payout_multipliers[9] : 0.0;
}

void fill_exact(double probs[OUTCOMES], double& rtp, int range) {
    double rest = 1.0;
    rtp = 0;
    for (int o = 0; o < 12; ++o) {
        probs[o] = static_cast<double>(outcome_counts[o]) / (range + 1);
        rest -= probs[o];
        rtp += probs[o] * mean_multiplier(o);
    }
    probs[LOSS] = rest;
}

std::string fmt(const char* f, double v) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

std::string num(double v) { return std::isfinite(v) ? fmt("%.6f", v) : "null"; }
std::string count(int64_t v) { return std::to_string(v); }

std::string json_fresh(const FreshTally& f) {
    std::string s = "{\"draws\": " + count(f.draws) + ", \"outcomes\": [";
    for (int o = 0; o < OUTCOMES; ++o) s += (o ? ", " : "") + count(f.outcomes[o]);
    const Interval ci = fresh_rtp_ci95(f);
    s += "], \"rtp\": " + num(fresh_rtp(f)) + ", \"rtp_ci95\": [" + num(ci.low) + ", " + num(ci.high) + "]}";
    return s;
}

std::string json_probs(const double p[OUTCOMES]) {
    std::string s = "[";
    for (int o = 0; o < OUTCOMES; ++o) s += (o ? ", " : "") + fmt("%.8f", p[o]);
    return s + "]";
}

double share(int64_t part, int64_t whole) { return whole > 0 ? static_cast<double>(part) / whole : NAN; }

}  // namespace

Exact exact_figures(int setting) {
    Exact e{};
    fill_exact(e.normal, e.fresh_rtp_normal, setting_ranges[setting].normal_range);
    fill_exact(e.chance, e.fresh_rtp_chance, setting_ranges[setting].chance_range);
    return e;
}

double rtp(const Tally& t) { return share(t.coins_out, t.coins_in); }

// The ratio of two sums over batches (delta method): var = sum (O - r I)^2 / (k - 1).
Interval rtp_ci95(const Tally& t) {
    const double r = rtp(t);
    const double k = static_cast<double>(t.batches);
    if (k < 2 || t.coins_in == 0) return {NAN, NAN};
    const double sq = t.batch_out_sq - 2 * r * t.batch_in_out + r * r * t.batch_in_sq;
    const double var = (sq > 0 ? sq : 0) / (k - 1);
    const double mean_in = static_cast<double>(t.coins_in) / k;
    const double half = Z95 * std::sqrt(var / k) / mean_in;
    return {r - half, r + half};
}

double hit_frequency(const Tally& t) { return share(t.hits, t.games); }

double volatility_index(const Tally& t) {
    if (t.games < 2) return NAN;
    const double n = static_cast<double>(t.games);
    const double mean = t.pay_sum / n;
    const double var = (t.pay_sq_sum - n * mean * mean) / (n - 1);
    return Z90 * std::sqrt(var > 0 ? var : 0);
}

double fresh_rtp(const FreshTally& f) { return share(f.pay_sum, f.draws); }

Interval fresh_rtp_ci95(const FreshTally& f) {
    if (f.draws < 2) return {NAN, NAN};
    const double n = static_cast<double>(f.draws);
    const double mean = f.pay_sum / n;
    const double var = (f.pay_sq_sum - n * mean * mean) / (n - 1);
    const double half = Z95 * std::sqrt((var > 0 ? var : 0) / n);
    return {mean - half, mean + half};
}

std::string to_json(const Config& config, int setting, const Tally& t) {
    const Exact e = exact_figures(setting);
    const Interval ci = rtp_ci95(t);
    std::string s = "{\"setting\": " + count(setting) + ", \"games\": " + count(t.games) +
                    ", \"bet\": " + count(config.bet) + ", \"seed\": " + count(config.seed) +
                    ", \"coins_in\": " + count(t.coins_in) + ", \"coins_out\": " + count(t.coins_out) +
                    ", \"rtp\": " + num(rtp(t)) + ", \"rtp_ci95\": [" + num(ci.low) + ", " + num(ci.high) +
                    "], \"hit_frequency\": " + num(hit_frequency(t)) +
                    ", \"volatility_index\": " + num(volatility_index(t));
    s += ", \"fresh\": {\"normal\": " + json_fresh(t.fresh[0]) + ", \"chance\": " + json_fresh(t.fresh[1]) + "}";
    s += ", \"holds\": {\"normal\": " + count(t.fresh[0].holds) + ", \"chance\": " + count(t.fresh[1].holds) + "}";
    s += ", \"chance_times\": {\"entries\": " + count(t.chance_entries) + ", \"ended\": " + count(t.chance_ended) +
         ", \"mean_games\": " + num(share(t.chance_games_ended, t.chance_ended)) +
         ", \"max_games\": " + count(t.chance_max_games) + "}";
    s += ", \"longest_losing_streak\": " + count(t.longest_loss_run);
    s += ", \"exact\": {\"fresh_rtp_normal\": " + num(e.fresh_rtp_normal) +
         ", \"fresh_rtp_chance\": " + num(e.fresh_rtp_chance) + ", \"normal\": " + json_probs(e.normal) +
         ", \"chance\": " + json_probs(e.chance) + "}}";
    return s;
}

std::string to_text(const Config& config, int setting, const Tally& t) {
    const Exact e = exact_figures(setting);
    const Interval ci = rtp_ci95(t);
    char b[256];
    std::string s;
    auto line = [&](const char* f, auto... v) {
        std::snprintf(b, sizeof b, f, v...);
        s += b;
    };
    line("Setting %d   games %lld   bet %d   seed %u\n", setting, static_cast<long long>(t.games), config.bet,
         config.seed);
    line("  coins in %lld   coins out %lld\n", static_cast<long long>(t.coins_in), static_cast<long long>(t.coins_out));
    line("  return (RTP)      %.4f   95%% CI %.4f .. %.4f\n", rtp(t), ci.low, ci.high);
    line("  hit frequency     %.4f   (games that pay)\n", hit_frequency(t));
    line("  volatility index  %.2f   (90%%, per game in bets)\n", volatility_index(t));
    line("  chance times      %lld entered, mean %.2f games, longest %lld\n",
         static_cast<long long>(t.chance_entries), share(t.chance_games_ended, t.chance_ended),
         static_cast<long long>(t.chance_max_games));
    line("  longest losing streak %lld games\n", static_cast<long long>(t.longest_loss_run));
    line("  holds             normal %lld   chance %lld\n", static_cast<long long>(t.fresh[0].holds),
         static_cast<long long>(t.fresh[1].holds));
    line("  fresh draws       %-14s %10s %9s %9s %10s %9s %9s\n", "outcome", "normal", "%", "exact %", "chance", "%",
         "exact %");
    for (int o = 0; o < OUTCOMES; ++o)
        line("                    %-14s %10lld %9.3f %9.3f %10lld %9.3f %9.3f\n", outcome_names[o],
             static_cast<long long>(t.fresh[0].outcomes[o]), 100 * share(t.fresh[0].outcomes[o], t.fresh[0].draws),
             100 * e.normal[o], static_cast<long long>(t.fresh[1].outcomes[o]),
             100 * share(t.fresh[1].outcomes[o], t.fresh[1].draws), 100 * e.chance[o]);
    for (int k = 0; k < 2; ++k) {
        const Interval f = fresh_rtp_ci95(t.fresh[k]);
        line("  fresh-draw return %-6s %.4f   95%% CI %.4f .. %.4f   exact %.4f\n", k ? "chance" : "normal",
             fresh_rtp(t.fresh[k]), f.low, f.high, k ? e.fresh_rtp_chance : e.fresh_rtp_normal);
    }
    return s;
}

}  // namespace korvane::sim
