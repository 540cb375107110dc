/*
 * Turns simulated tallies and exactly solved figures into rates, error estimates, JSON and text
 * sheets. Exact figures start from a setting's lottery table, which solve_setting passes to the
 * chain and paid-game solvers; measured ones start from a Tally's integer sums. Both meet in
 * to_json and to_text, which set them side by side with z-scores. Ratios that cannot be formed
 * travel as NaN, and num and precise write them as null in JSON. The pick odds and the return
 * averaged over them are kept in function-local statics, worked out on first use and shared by
 * later calls.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "state/game.h"
#include "tools/sim/par.h"

namespace korvane::sim {

namespace {

// Leaves 2.5% in each tail of the normal distribution, so estimate plus or minus Z95 standard
// errors is a two-sided 95% interval.
constexpr double Z95 = 1.959963984540054;
// Leaves 5% in each tail. It scales a standard deviation into a volatility index, both for the
// exact figure and for the measured one.
constexpr double Z90 = 1.6448536269514722;
// Indexed by outcome number, in step with outcome_labels below: a new outcome needs an entry at
// the same place in both, or names and labels drift apart. These strings are also the JSON keys,
// so renaming one changes the output format.
const char* const outcome_names[OUTCOMES] = {
    "TOP_LINE", "WILD_WILD_WILD", "BLACK_SEVEN", "SEVEN", "ANY_SEVEN", "BAR_C", "BAR_B",
    "BAR_A", "ANY_BAR", "CHERRY", "CHERRY_CHANCE", "CHANCE", "LOSS"};
// The payout table's rows as a player reads them: the single, double and triple bar
// symbols carry one, two and three BAR plates.
const char* const outcome_labels[OUTCOMES] = {
    "WILD BLACK-WILD WILD", "WILD WILD WILD", "BLACK SEVEN x3", "SEVEN x3", "ANY SEVEN", "TRIPLE BAR x3",
    "DOUBLE BAR x3", "SINGLE BAR x3", "ANY BAR", "CHERRY", "CHERRY + CHANCE", "CHANCE", "no win"};

// The format must hold one conversion for a double. Text beyond 63 characters is cut by snprintf
// rather than written past the buffer.
std::string fmt(const char* f, double v) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

// JSON has no NaN or infinity, so a figure that could not be formed becomes null and the object
// still parses.
std::string num(double v) { return std::isfinite(v) ? fmt("%.6f", v) : "null"; }
// Ten decimals where num gives six: used for exact figures, whose digits are not blurred by
// sampling.
std::string precise(double v) { return std::isfinite(v) ? fmt("%.10f", v) : "null"; }
std::string count(int64_t v) { return std::to_string(v); }

// With no draws the return is null, and with fewer than two draws both interval ends are null; the
// counts are still written.
std::string json_fresh(const FreshTally& f) {
    std::string s = "{\"draws\": " + count(f.draws) + ", \"outcomes\": {";
    for (int o = 0; o < OUTCOMES; ++o) s += std::string(o ? ", \"" : "\"") + outcome_names[o] + "\": " + count(f.outcomes[o]);
    const Interval ci = fresh_rtp_ci95(f);
    s += "}, \"rtp\": " + num(fresh_rtp(f)) + ", \"rtp_ci95\": [" + num(ci.low) + ", " + num(ci.high) + "]}";
    return s;
}

// Outcome chances keyed by the outcome's name.
std::string json_probs(const double p[OUTCOMES]) {
    std::string s = "{";
    for (int o = 0; o < OUTCOMES; ++o) s += std::string(o ? ", \"" : "\"") + outcome_names[o] + "\": " + fmt("%.8f", p[o]);
    return s + "}";
}

// Turns a probability into the N of "1 in N": 0.004 gives 250.0. Zero gives null, since the
// division would be infinite.
std::string one_in(double p) { return p > 0 ? fmt("%.1f", 1 / p) : "null"; }

// One object per outcome for a single mode, normal or chance time. The mode picks the row in both
// outcome_odds and outcome_pay, and return_share gets the same mode so the three figures agree.
std::string json_pay_table(const PaidGameFigures& f, int mode) {
    std::string s = "{";
    for (int o = 0; o < OUTCOMES; ++o)
        s += std::string(o ? ", \"" : "\"") + outcome_names[o] + "\": {\"label\": \"" + outcome_labels[o] +
             "\", \"probability\": " + fmt("%.8f", f.outcome_odds[mode][o]) + ", \"one_in_games\": " +
             one_in(f.outcome_odds[mode][o]) + ", \"pay_bets\": " + fmt("%.4f", f.outcome_pay[mode][o]) +
             ", \"return_share\": " + fmt("%.6f", return_share(f, mode, o)) + "}";
    return s + "}";
}

// The cast comes before the division, which would otherwise drop the fraction. An empty whole
// gives NaN, so "no data" stays distinct from a true rate of 0.
double share(int64_t part, int64_t whole) { return whole > 0 ? static_cast<double>(part) / whole : NAN; }
double real(Wide v) { return static_cast<double>(v); }

// A ratio of two sums over batches (delta method): var = sum (Y - r X)^2 / (k - 1).
Estimate ratio_estimate(int64_t y, int64_t x, int64_t batches, Wide yy, Wide xy, Wide xx) {
    const double r = share(y, x);
    const double k = static_cast<double>(batches);
    // One batch shows no spread and x = 0 gives no ratio, so the error is NaN. The value is still
    // returned, as it may be known without its error.
    if (k < 2 || x == 0) return {r, NAN};
    const double sq = real(yy) - 2 * r * real(xy) + r * r * real(xx);
    // The three terms nearly cancel when the batches agree, and rounding can leave a tiny negative
    // sum; without the clamp the square root would turn into NaN.
    const double var = (sq > 0 ? sq : 0) / (k - 1);
    return {r, std::sqrt(var / k) / (static_cast<double>(x) / k)};
}

// The raw sums, written as whole numbers with nothing rounded, so that adding up several files
// gives the same totals as one tally would. Derived rates stay out, because rates cannot be
// summed.
std::string counts_json(const Tally& t) {
    std::string s = "{\"games\": " + count(t.games) + ", \"coins_in\": " + count(t.coins_in) +
                    ", \"coins_out\": " + count(t.coins_out) + ", \"hits\": " + count(t.hits) +
                    ", \"pay_sum\": " + count(t.pay_sum) + ", \"pay_sq_sum\": " + wide_text(t.pay_sq_sum) +
                    ", \"fresh\": [";
    for (int k = 0; k < 2; ++k) {
        const FreshTally& f = t.fresh[k];
        s += std::string(k ? ", " : "") + "{\"draws\": " + count(f.draws) + ", \"holds\": " + count(f.holds) +
             ", \"outcomes\": [";
        for (int o = 0; o < OUTCOMES; ++o) s += (o ? ", " : "") + count(f.outcomes[o]);
        s += "], \"pay_sum\": " + count(f.pay_sum) + ", \"pay_sq_sum\": " + wide_text(f.pay_sq_sum) + "}";
    }
    s += "], \"chance_entries\": " + count(t.chance_entries) + ", \"chance_ended\": " + count(t.chance_ended) +
         ", \"chance_games_ended\": " + count(t.chance_games_ended) +
         ", \"chance_max_games\": " + count(t.chance_max_games) +
         ", \"longest_loss_run\": " + count(t.longest_loss_run);
    const BatchSums& b = t.batch;
    s += ", \"batch\": {\"count\": " + count(b.count) + ", \"in_sq\": " + wide_text(b.in_sq) +
         ", \"out_sq\": " + wide_text(b.out_sq) + ", \"in_out\": " + wide_text(b.in_out) +
         ", \"games_sq\": " + wide_text(b.games_sq) + ", \"hits_sq\": " + wide_text(b.hits_sq) +
         ", \"hits_games\": " + wide_text(b.hits_games) + ", \"chance_sq\": " + wide_text(b.chance_sq) +
         ", \"chance_games\": " + wide_text(b.chance_games) + "}";
    // Writes a map as an array of [key, count] pairs in ascending key order, which std::map
    // supplies. A length above 1 means a pair already follows the opening bracket, so a comma is
    // due: {1: 4, 3: 2} becomes [[1, 4], [3, 2]], and an empty map [].
    auto pairs = [](const std::map<int64_t, int64_t>& m) {
        std::string p = "[";
        for (const auto& [k, n] : m) p += (p.size() > 1 ? ", [" : "[") + count(k) + ", " + count(n) + "]";
        return p + "]";
    };
    s += ", \"win_sizes\": " + pairs(t.win_sizes) + ", \"chance_lengths\": " + pairs(t.chance_lengths);
    s += ", \"convergence\": [";
    for (size_t k = 0; k < t.convergence.size(); ++k) {
        const Checkpoint& c = t.convergence[k];
        s += (k ? ", [" : "[") + count(c.games) + ", " + count(c.coins_in) + ", " + count(c.coins_out) + "]";
    }
    s += "], \"streams\": [";
    // In one order however the shards came together, so merged files compare equal.
    std::vector<Tally::Stream> streams = t.streams;
    // Sorts a copy, as the tally is const. The sort key runs seed, count, index, generator seed,
    // while each stream is written as seed, generator seed, index, count; a reader must follow the
    // written order.
    std::sort(streams.begin(), streams.end(), [](const Tally::Stream& a, const Tally::Stream& b) {
        return std::tie(a.seed, a.count, a.index, a.generator_seed) < std::tie(b.seed, b.count, b.index, b.generator_seed);
    });
    for (size_t k = 0; k < streams.size(); ++k) {
        const Tally::Stream& m = streams[k];
        s += (k ? ", [" : "[") + count(m.seed) + ", " + count(m.generator_seed) + ", " + count(m.index) + ", " +
             count(m.count) + "]";
    }
    return s + "]}";
}

}  // namespace

// Numbers outside 0..OUTCOMES-1 give "?" instead of reading past the array; outcome_label does the
// same.
const char* outcome_name(int outcome) { return outcome >= 0 && outcome < OUTCOMES ? outcome_names[outcome] : "?"; }
const char* outcome_label(int outcome) { return outcome >= 0 && outcome < OUTCOMES ? outcome_labels[outcome] : "?"; }

// Decimal text for sums too wide for std::to_string. Digits come off the low end and go in at the
// front: 305 grows as "5", "05", "305". Zero needs its own return because the loop would not run
// and would leave an empty string.
std::string wide_text(Wide v) {
    if (v == 0) return "0";
    std::string s;
    for (; v > 0; v /= 10) s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    return s;
}

namespace {

// Index 0 of the table's fresh arrays is normal time and index 1 chance time. Both solvers get the
// same table, so the chain and paid-game figures describe one set of rules. Nothing is cached
// here: each call reads and solves again.
Exact solve_setting(int setting) {
    const LotteryTable t = read_lottery(setting);
    Exact e{};
    for (int o = 0; o < OUTCOMES; ++o) {
        e.normal[o] = t.fresh[0][o];
        e.chance[o] = t.fresh[1][o];
    }
    e.fresh_rtp_normal = t.fresh_rtp[0];
    e.fresh_rtp_chance = t.fresh_rtp[1];
    e.chain = solve_chain(t);
    e.paid = solve_paid_game(t);
    return e;
}

}  // namespace

Exact exact_figures(int setting) { return solve_setting(setting); }

std::vector<int> setting_odds() {
    static const std::vector<int> odds = [] {
        std::vector<int> o = read_setting_odds();
        // Pads with zeros or cuts to one weight per setting, so odds.at(setting) works for
        // 0..SETTINGS-1 and throws for numbers outside that range.
        o.resize(SETTINGS, 0);
        return o;
    }();
    return odds;
}

double rtp_over_setting_odds(const std::vector<Exact>& exact) {
    const std::vector<int> odds = setting_odds();
    double sum = 0, weights = 0;
    for (size_t s = 0; s < exact.size() && s < odds.size(); ++s) {
        sum += odds[s] * exact[s].chain.rtp;
        weights += odds[s];
    }
    return weights > 0 ? sum / weights : NAN;
}

// The rules do not change while the program runs: solved once.
double rtp_over_setting_odds() {
    // The first call pays for solving every setting, even if the caller asked about just one; an
    // exception there leaves the value unset and the next call tries again.
    static const double value = [] {
        std::vector<Exact> all;
        for (int s = 0; s < SETTINGS; ++s) all.push_back(solve_setting(s));
        return rtp_over_setting_odds(all);
    }();
    return value;
}

// Built on the win of a paid game together with the chance time it starts. The measured
// volatility_index below takes each game on its own, so the two are different measures and need
// not agree.
double exact_volatility_index(const Exact& e) { return Z90 * e.paid.win_sd; }

double rtp(const Tally& t) { return share(t.coins_out, t.coins_in); }

// Coins out over coins in, with the error taken from the spread between batches. The argument
// order matters: squares of the numerator, cross products, then squares of the denominator.
Estimate rtp_estimate(const Tally& t) {
    const BatchSums& b = t.batch;
    return ratio_estimate(t.coins_out, t.coins_in, b.count, b.out_sq, b.in_out, b.in_sq);
}

Estimate hit_frequency_estimate(const Tally& t) {
    const BatchSums& b = t.batch;
    return ratio_estimate(t.hits, t.games, b.count, b.hits_sq, b.hits_games, b.games_sq);
}

Estimate chance_share_estimate(const Tally& t) {
    const BatchSums& b = t.batch;
    return ratio_estimate(t.chance_games(), t.games, b.count, b.chance_sq, b.chance_games, b.games_sq);
}

// Paid games are what remains after taking chance-time games from the total: 1000 games with 200
// of them in chance time and 8 entries give 8 / 800 = 0.01.
double chance_entries_per_paid_game(const Tally& t) { return share(t.chance_entries, t.games - t.chance_games()); }
// Both counts cover ended chance times only. One still running when play stops has been entered
// but has no final length, and counting it would pull the mean down.
double mean_chance_games(const Tally& t) { return share(t.chance_games_ended, t.chance_ended); }

Interval rtp_ci95(const Tally& t) {
    const Estimate e = rtp_estimate(t);
    // Fewer than two batches or no coins in leave no usable error, so both ends become NaN and are
    // written as null.
    if (!std::isfinite(e.std_error)) return {NAN, NAN};
    return {e.value - Z95 * e.std_error, e.value + Z95 * e.std_error};
}

double hit_frequency(const Tally& t) { return share(t.hits, t.games); }

// Sample variance from the running sums: (sum of squares - n mean^2) / (n - 1). Two games paying 0
// and 2 give (4 - 2) / 1 = 2, so the index is 1.6449 * 1.4142, about 2.33. The clamp catches a
// slightly negative result from rounding.
double volatility_index(const Tally& t) {
    if (t.games < 2) return NAN;
    const double n = static_cast<double>(t.games);
    const double mean = static_cast<double>(t.pay_sum) / n;
    const double var = (real(t.pay_sq_sum) - n * mean * mean) / (n - 1);
    return Z90 * std::sqrt(var > 0 ? var : 0);
}

double fresh_rtp(const FreshTally& f) { return share(f.pay_sum, f.draws); }

// Uses the variance of single draws, not batches. With 100 draws, pay_sum 90 and pay_sq_sum 180,
// the mean is 0.9, the variance (180 - 81) / 99 = 1 and the half width 0.196. The low end is not
// cut at zero, so few draws can give a negative one.
Interval fresh_rtp_ci95(const FreshTally& f) {
    if (f.draws < 2) return {NAN, NAN};
    const double n = static_cast<double>(f.draws);
    const double mean = static_cast<double>(f.pay_sum) / n;
    const double var = (real(f.pay_sq_sum) - n * mean * mean) / (n - 1);
    const double half = Z95 * std::sqrt((var > 0 ? var : 0) / n);
    return {mean - half, mean + half};
}

std::string exact_json(int setting, const Exact& e) {
    const ChainFigures& c = e.chain;
    const PaidGameFigures& p = e.paid;
    const std::vector<int> odds = setting_odds();
    int out_of = 0;
    for (int w : odds) out_of += w;
    // Chance of the top line in a game of either kind. Each paid game brings g chance games on
    // average, so the two odds are weighted 1 and g: with g = 0.25, 0.0001 in normal time and
    // 0.0002 in chance time, the result is 0.00015 / 1.25 = 0.00012.
    const double top = (p.outcome_odds[NORMAL_TIME][TOP_LINE] + p.outcome_odds[CHANCE_TIME][TOP_LINE] *
                        p.games_per_paid[CHANCE_TIME]) / (1 + p.games_per_paid[CHANCE_TIME]);
    return "{\"fresh_rtp_normal\": " + num(e.fresh_rtp_normal) + ", \"fresh_rtp_chance\": " +
           num(e.fresh_rtp_chance) + ", \"fresh_draws\": {\"normal\": " + json_probs(e.normal) +
           ", \"chance\": " + json_probs(e.chance) + "}, \"rtp\": " + precise(c.rtp) + ", \"hit_frequency\": " +
           precise(c.hit_frequency) + ", \"chance_share\": " + precise(c.chance_share) +
           ", \"chance_entries_per_paid_game\": " + precise(c.chance_entries_per_paid_game) +
           ", \"chance_time_one_in_paid_games\": " + one_in(c.chance_entries_per_paid_game) +
           ", \"mean_chance_games\": " + precise(c.mean_chance_games) +
           ", \"paid_game_win\": {\"unit\": \"bets\", \"includes\": \"the paid game and the chance time it starts\", "
           "\"mean\": " + precise(p.win_mean) + ", \"standard_deviation\": " + precise(p.win_sd) +
           "}, \"volatility_index\": {\"value\": " + precise(exact_volatility_index(e)) + ", \"confidence\": " +
           fmt("%.2f", VOLATILITY_CONFIDENCE) + ", \"standard_deviations\": " + fmt("%.4f", Z90) +
           "}, \"top_award\": {\"outcome\": \"TOP_LINE\", \"label\": \"" + outcome_labels[TOP_LINE] +
           "\", \"pay_bets\": " + fmt("%.0f", p.outcome_pay[NORMAL_TIME][TOP_LINE]) +
           ", \"probability_per_game\": " + fmt("%.10f", top) + ", \"one_in_games\": " + one_in(top) +
           "}, \"pay_table\": {\"normal\": " + json_pay_table(p, NORMAL_TIME) + ", \"chance\": " +
           json_pay_table(p, CHANCE_TIME) + "}, \"pick_odds\": {\"weight\": " + count(odds.at(setting)) +
           ", \"out_of\": " + count(out_of) + "}, \"rtp_over_setting_odds\": " + precise(rtp_over_setting_odds()) +
           "}";
}

std::string to_json(const Config& config, int setting, const Tally& t) {
    const Exact e = exact_figures(setting);
    if (t.streams.empty())  // --exact alone: nothing was played
        return "{\"setting\": " + count(setting) + ", \"bet\": " + count(config.bet) + ", \"exact\": " +
               exact_json(setting, e) + "}";
    const Interval ci = rtp_ci95(t);
    // Merged runs may mix seeds. Then no single number describes the run and the seed becomes
    // null; the seeds themselves remain under counts.streams.
    bool one_seed = true;
    for (const Tally::Stream& m : t.streams) one_seed = one_seed && m.seed == t.streams.front().seed;
    std::string s = "{\"setting\": " + count(setting) + ", \"games\": " + count(t.games) +
                    ", \"bet\": " + count(config.bet) +
                    ", \"seed\": " + (one_seed ? count(t.streams.front().seed) : std::string("null")) +
                    ", \"coins_in\": " + count(t.coins_in) + ", \"coins_out\": " + count(t.coins_out) +
                    ", \"rtp\": " + num(rtp(t)) + ", \"rtp_ci95\": [" + num(ci.low) + ", " + num(ci.high) +
                    "], \"hit_frequency\": " + num(hit_frequency(t)) +
                    ", \"volatility_index\": " + num(volatility_index(t));
    s += ", \"fresh\": {\"normal\": " + json_fresh(t.fresh[0]) + ", \"chance\": " + json_fresh(t.fresh[1]) + "}";
    s += ", \"holds\": {\"normal\": " + count(t.fresh[0].holds) + ", \"chance\": " + count(t.fresh[1].holds) + "}";
    s += ", \"chance_times\": {\"entries\": " + count(t.chance_entries) + ", \"ended\": " + count(t.chance_ended) +
         ", \"mean_games\": " + num(mean_chance_games(t)) + ", \"max_games\": " + count(t.chance_max_games) +
         ", \"share\": " + num(share(t.chance_games(), t.games)) +
         ", \"entries_per_paid_game\": " + num(chance_entries_per_paid_game(t)) + "}";
    s += ", \"longest_losing_streak\": " + count(t.longest_loss_run);
    s += ", \"exact\": " + exact_json(setting, e);
    const Estimate r = rtp_estimate(t), h = hit_frequency_estimate(t), c = chance_share_estimate(t);
    // Distance from the exact value in standard errors: 0.952 against 0.950 with an error of 0.001
    // gives 2.0. A missing or zero error makes the quotient NaN or infinite, which num writes as
    // null.
    auto z = [](const Estimate& m, double exact) { return num((m.value - exact) / m.std_error); };
    s += ", \"z_scores\": {\"rtp\": " + z(r, e.chain.rtp) + ", \"hit_frequency\": " + z(h, e.chain.hit_frequency) +
         ", \"chance_share\": " + z(c, e.chain.chance_share) + "}";
    s += ", \"counts\": " + counts_json(t) + "}";
    return s;
}

std::string to_text(const Config& config, int setting, const Tally& t, bool with_chain) {
    const Exact e = exact_figures(setting);
    const Interval ci = rtp_ci95(t);
    char b[256];
    std::string s;
    // Formats into the shared buffer and appends at once, so a line over 255 characters is cut.
    // Arguments pass through as C varargs without conversion, hence the casts of 64-bit counts to
    // long long for %lld.
    auto line = [&](const char* f, auto... v) {
        std::snprintf(b, sizeof b, f, v...);
        s += b;
    };
    bool one_seed = true;
    // Compares with config.seed, unlike to_json, which compares with the first stream. The caller
    // must therefore set config.seed to a seed of the tally, or a single-seed run shows as
    // "(several)".
    for (const Tally::Stream& m : t.streams) one_seed = one_seed && m.seed == config.seed;
    line("Setting %d   games %lld   bet %d   seed %s\n", setting, static_cast<long long>(t.games), config.bet,
         one_seed ? std::to_string(config.seed).c_str() : "(several)");
    line("  coins in %lld   coins out %lld\n", static_cast<long long>(t.coins_in), static_cast<long long>(t.coins_out));
    line("  return (RTP)      %.2f%%   95%% CI %.2f%% .. %.2f%%\n", 100 * rtp(t), 100 * ci.low, 100 * ci.high);
    line("  hit frequency     %.2f%%   (games that pay)\n", 100 * hit_frequency(t));
    line("  volatility index  %.2f   (90%%, per game in bets)\n", volatility_index(t));
    line("  chance times      %lld entered, mean %.2f games, longest %lld\n",
         static_cast<long long>(t.chance_entries), mean_chance_games(t), static_cast<long long>(t.chance_max_games));
    line("  longest losing streak %lld games\n", static_cast<long long>(t.longest_loss_run));
    line("  holds             normal %lld   chance %lld\n", static_cast<long long>(t.fresh[0].holds),
         static_cast<long long>(t.fresh[1].holds));
    line("  fresh draws       %-22s %10s %9s %9s %10s %9s %9s\n", "outcome", "normal", "%", "exact %", "chance", "%",
         "exact %");
    for (int o = 0; o < OUTCOMES; ++o)
        line("                    %-22s %10lld %9.3f %9.3f %10lld %9.3f %9.3f\n", outcome_labels[o],
             static_cast<long long>(t.fresh[0].outcomes[o]), 100 * share(t.fresh[0].outcomes[o], t.fresh[0].draws),
             100 * e.normal[o], static_cast<long long>(t.fresh[1].outcomes[o]),
             100 * share(t.fresh[1].outcomes[o], t.fresh[1].draws), 100 * e.chance[o]);
    for (int k = 0; k < 2; ++k) {
        const Interval f = fresh_rtp_ci95(t.fresh[k]);
        line("  fresh-draw return %-6s %.2f%%   95%% CI %.2f%% .. %.2f%%   exact %.2f%%\n", k ? "chance" : "normal",
             100 * fresh_rtp(t.fresh[k]), 100 * f.low, 100 * f.high,
             100 * (k ? e.fresh_rtp_chance : e.fresh_rtp_normal));
    }
    s += paid_game_text(setting, e);
    if (!with_chain) return s;
    const ChainFigures& c = e.chain;
    line("  long run          %-12s %12s %12s %8s\n", "exact", "Monte Carlo", "std error", "z");
    auto row = [&](const char* name, double exact, const Estimate& m) {
        line("  %-17s %-12.6f %12.6f %12.6f %8.2f\n", name, exact, m.value, m.std_error,
             (m.value - exact) / m.std_error);
    };
    row("return (RTP)", c.rtp, rtp_estimate(t));
    row("hit frequency", c.hit_frequency, hit_frequency_estimate(t));
    row("chance share", c.chance_share, chance_share_estimate(t));
    // This row and the next have no error or z column, as no batch estimate is made for these two
    // figures.
    line("  %-17s %-12.6f %12.6f\n", "entries/paid game", c.chance_entries_per_paid_game,
         chance_entries_per_paid_game(t));
    line("  %-17s %-12.4f %12.4f\n", "mean chance games", c.mean_chance_games, mean_chance_games(t));
    return s;
}

// Needs only the exact figures, so it serves both the sheet of a played run and an exact listing
// with no games.
std::string paid_game_text(int setting, const Exact& e) {
    const PaidGameFigures& p = e.paid;
    const std::vector<int> odds = setting_odds();
    int out_of = 0;
    for (int w : odds) out_of += w;
    std::string s;
    char b[256];
    auto line = [&](const char* f, auto... v) {
        std::snprintf(b, sizeof b, f, v...);
        s += b;
    };
    line("  exact, setting %d (picked %d times in %d)\n", setting, odds.at(setting), out_of);
    line("  return            %.2f%% of the coins bet\n", 100 * e.chain.rtp);
    line("  a paid game's win %.4f bets mean, standard deviation %.4f bets (its chance time included)\n",
         p.win_mean, p.win_sd);
    line("  volatility index  %.2f   (%.0f%% confidence: %.3f standard deviations)\n", exact_volatility_index(e),
         100 * VOLATILITY_CONFIDENCE, Z90);
    line("  chance time       1 in %.1f paid games, %.2f games long on average\n",
         1 / e.chain.chance_entries_per_paid_game, e.chain.mean_chance_games);
    line("  pay table         %-22s %10s %12s %9s %9s\n", "normal time", "per game", "1 in", "pay", "return");
    for (int m = 0; m < MODES; ++m) {
        // The normal-time heading above the loop carries the column titles; this one only names
        // the second block, with empty columns to keep the widths.
        if (m == CHANCE_TIME)
            line("                    %-22s %10s %12s %9s %9s\n", "chance time", "", "", "", "");
        for (int o = 0; o < OUTCOMES; ++o)
            line("                    %-22s %9.4f%% %12.1f %9.3f %8.2f%%\n", outcome_labels[o],
                 100 * p.outcome_odds[m][o], 1 / p.outcome_odds[m][o], p.outcome_pay[m][o],
                 100 * return_share(p, m, o));
    }
    return s;
}

std::string exact_footer() {
    const std::vector<int> odds = setting_odds();
    std::string weights;
    int out_of = 0;
    // The comma operator joins both updates into the loop's single statement, so each weight is
    // listed and added to the total.
    for (int w : odds) weights += (weights.empty() ? "" : ", ") + std::to_string(w), out_of += w;
    return "Return over the settings' pick odds (" + weights + " in " + std::to_string(out_of) +
           "): " + fmt("%.2f", 100 * rtp_over_setting_odds()) + "%\n";
}

// Column titles for exact_text. The widths are fixed by hand in both strings, so a column changed
// in one must be changed in the other.
std::string exact_header() {
    return "setting   return (RTP)  hit freq   chance share  entries/paid  mean chance  fresh normal  fresh chance\n";
}

std::string exact_text(int setting, const Exact& e) {
    const ChainFigures& c = e.chain;
    char b[256];
    std::snprintf(b, sizeof b, "%7d   %12.6f  %8.6f   %12.6f  %12.6f  %11.4f  %12.4f  %12.4f\n", setting, c.rtp,
                  c.hit_frequency, c.chance_share, c.chance_entries_per_paid_game, c.mean_chance_games,
                  e.fresh_rtp_normal, e.fresh_rtp_chance);
    return b;
}

}  // namespace korvane::sim
