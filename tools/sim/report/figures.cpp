/*
 * Turns one setting's tally into estimates with standard errors, and writes these beside the exact
 * figures as JSON or as text. The path runs from the raw sums through share and ratio_estimate to
 * the public estimate functions, which the two writers, to_json and to_text, then call. Both
 * writers work out the exact figures afresh from the setting number, so the tally must have been
 * played at that setting. Ratios with nothing to divide by become NAN instead of failing; JSON
 * shows them as null where num or precise formats them, while the text prints what printf makes of
 * them.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "state/game.h"
#include "tools/sim/report/figures.h"
#include "tools/sim/report/json_write.h"
#include "tools/sim/report/tally_json.h"

namespace korvane::sim {

namespace {

// Indexed by outcome number, so the order must follow the numbering that the tallies and exact
// tables use. These names are also the keys in the JSON, so renaming one changes the output
// format.
const char* const outcome_names[OUTCOMES] = {"TOP_LINE",      "WILD_WILD_WILD", "BLACK_SEVEN", "SEVEN",   "ANY_SEVEN",
                                             "BAR_C",         "BAR_B",          "BAR_A",       "ANY_BAR", "CHERRY",
                                             "CHERRY_CHANCE", "CHANCE",         "LOSS"};
// The payout table's rows as a player reads them: the single, double and triple bar
// symbols carry one, two and three BAR plates.
const char* const outcome_labels[OUTCOMES] = {
    "WILD BLACK-WILD WILD", "WILD WILD WILD", "BLACK SEVEN x3", "SEVEN x3", "ANY SEVEN",
    "TRIPLE BAR x3",        "DOUBLE BAR x3",  "SINGLE BAR x3",  "ANY BAR",  "CHERRY",
    "CHERRY + CHANCE",      "CHANCE",         "no win"};

// The format must take exactly one double; text past 63 characters is cut.
std::string fmt(const char* f, double v) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

// JSON has no way to write NAN or infinity, so both become null. precise does the same with ten
// decimals and serves the exact figures.
std::string num(double v) { return std::isfinite(v) ? fmt("%.6f", v) : "null"; }
std::string precise(double v) { return std::isfinite(v) ? fmt("%.10f", v) : "null"; }
std::string count(int64_t v) { return std::to_string(v); }

// An unknown interval comes out as [null, null], so readers always find two entries.
std::string interval_json(const Interval& ci) { return json_list({num(ci.low), num(ci.high)}); }

std::string json_fresh(const FreshTally& f) {
    JsonObject outcomes;
    for (int o = 0; o < OUTCOMES; ++o) outcomes.add(outcome_names[o], count(f.outcomes[o]));
    return JsonObject()
        .add("draws", count(f.draws))
        .add("outcomes", outcomes.text())
        .add("rtp", num(fresh_rtp(f)))
        .add("rtp_ci95", interval_json(fresh_rtp_ci95(f)))
        .text();
}

// Outcome chances keyed by the outcome's name.
std::string json_probs(const double p[OUTCOMES]) {
    JsonObject o;
    for (int k = 0; k < OUTCOMES; ++k) o.add(outcome_names[k], fmt("%.8f", p[k]));
    return o.text();
}

// A chance of 0.004 gives 250.0. Zero gives null, as the outcome never comes and the division
// would not be finite.
std::string one_in(double p) { return p > 0 ? fmt("%.1f", 1 / p) : "null"; }

// The mode picks the normal or chance-time half of the figures. Its chances are per game of that
// mode, so the two tables cannot simply be added up.
std::string json_pay_table(const PaidGameFigures& f, int mode) {
    JsonObject table;
    for (int o = 0; o < OUTCOMES; ++o)
        table.add(outcome_names[o], JsonObject()
                                        .add("label", json_string(outcome_labels[o]))
                                        .add("probability", fmt("%.8f", f.outcome_odds[mode][o]))
                                        .add("one_in_games", one_in(f.outcome_odds[mode][o]))
                                        .add("pay_bets", fmt("%.4f", f.outcome_pay[mode][o]))
                                        .add("return_share", fmt("%.6f", return_share(f, mode, o)))
                                        .text());
    return table.text();
}

// NAN stands for a share of nothing, such as the return before any coin was bet, and keeps it
// apart from a true zero.
double share(int64_t part, int64_t whole) { return whole > 0 ? static_cast<double>(part) / whole : NAN; }
double real(Wide v) { return static_cast<double>(v); }

// A ratio of two sums over batches (delta method): var = sum (Y - r X)^2 / (k - 1).
Estimate ratio_estimate(int64_t y, int64_t x, int64_t batches, Wide yy, Wide xy, Wide xx) {
    // Y is the sum above the line and X the one below; yy, xy and xx are their squares and
    // products summed over the batches.
    const double r = share(y, x);
    const double k = static_cast<double>(batches);
    // A single batch shows no spread, so the ratio is returned with an unknown error.
    if (k < 2 || x == 0) return {r, NAN};
    // The squared residual multiplied out, which is why the sums alone are enough and no batch
    // needs keeping. Two batches of 10 coins in that pay 8 and 12 give r = 1 and sq = 208 - 400 +
    // 200 = 8.
    const double sq = real(yy) - 2 * r * real(xy) + r * r * real(xx);
    // Rounding can leave a tiny negative sum when every batch has nearly the same ratio; zero
    // keeps the square root real.
    const double var = (sq > 0 ? sq : 0) / (k - 1);
    // The error of the mean residual, divided by the mean X of a batch. In the example above var =
    // 8 and k = 2, so it is sqrt(4) / 10 = 0.2.
    return {r, std::sqrt(var / k) / (static_cast<double>(x) / k)};
}

}  // namespace

// Takes any number: one outside the table gives "?" instead of reading past its end.
const char* outcome_name(int outcome) { return outcome >= 0 && outcome < OUTCOMES ? outcome_names[outcome] : "?"; }
const char* outcome_label(int outcome) { return outcome >= 0 && outcome < OUTCOMES ? outcome_labels[outcome] : "?"; }

double rtp(const Tally& t) { return share(t.coins_out, t.coins_in); }

// Coins are summed over batches of games in a row because a chance time ties neighbouring games
// together, so single games would not count as independent.
Estimate rtp_estimate(const Tally& t) {
    const BatchSums& b = t.batch;
    return ratio_estimate(t.coins_out, t.coins_in, b.count, b.out_sq, b.in_out, b.in_sq);
}

Estimate hit_frequency_estimate(const Tally& t) {
    const BatchSums& b = t.batch;
    return ratio_estimate(t.hits, t.games, b.count, b.hits_sq, b.hits_games, b.games_sq);
}

// Here Y is the number of chance-time games, holds included, and X is all games.
Estimate chance_share_estimate(const Tally& t) {
    const BatchSums& b = t.batch;
    return ratio_estimate(t.chance_games(), t.games, b.count, b.chance_sq, b.chance_games, b.games_sq);
}

// Paid games are all games less the chance-time ones: 4 entries in 1,000 games, 200 of them in
// chance time, give 4 / 800 = 0.005.
double chance_entries_per_paid_game(const Tally& t) { return share(t.chance_entries, t.games - t.chance_games()); }
// Both sums cover ended chance times only, so one still running when play stops does not pull the
// mean down.
double mean_chance_games(const Tally& t) { return share(t.chance_games_ended, t.chance_ended); }

// The ends are not held within 0 and 1, so a short run can give a low end below zero.
Interval ci95(const Estimate& e) { return {e.value - Z95 * e.std_error, e.value + Z95 * e.std_error}; }

Interval rtp_ci95(const Tally& t) {
    const Estimate e = rtp_estimate(t);
    // Both ends become NAN, so that an infinite error cannot pass for a real, endless interval.
    if (!std::isfinite(e.std_error)) return {NAN, NAN};
    return ci95(e);
}

double hit_frequency(const Tally& t) { return share(t.hits, t.games); }

double volatility_index(const Tally& t) {
    if (t.games < 2) return NAN;
    const double n = static_cast<double>(t.games);
    const double mean = static_cast<double>(t.pay_sum) / n;
    // The sample variance from the sums. Four games that win 0, 0, 0 and 4 bets have mean 1 and
    // squares of 16, so var = (16 - 4) / 3 = 4 and the index is 2 * Z90.
    const double var = (real(t.pay_sq_sum) - n * mean * mean) / (n - 1);
    return Z90 * std::sqrt(var > 0 ? var : 0);
}

// pay_sum is already in bets, so the mean per draw is the return at whatever bet was played.
double fresh_rtp(const FreshTally& f) { return share(f.pay_sum, f.draws); }

// Takes the spread of single draws and needs no batches, unlike rtp_ci95, which covers whole games
// with their coins. Fewer than two draws show no spread.
Interval fresh_rtp_ci95(const FreshTally& f) {
    if (f.draws < 2) return {NAN, NAN};
    const double n = static_cast<double>(f.draws);
    const double mean = static_cast<double>(f.pay_sum) / n;
    const double var = (real(f.pay_sq_sum) - n * mean * mean) / (n - 1);
    return ci95({mean, std::sqrt((var > 0 ? var : 0) / n)});
}

std::string exact_json(int setting, const Exact& e) {
    const ChainFigures& c = e.chain;
    const PaidGameFigures& p = e.paid;
    const std::vector<int> odds = setting_odds();
    int out_of = 0;
    for (int w : odds) out_of += w;
    // The chance per game of either kind, weighting one paid game against the chance-time games
    // that go with it. With 0.25 of those per paid game and chances of 0.001 and 0.002, it is
    // (0.001 + 0.0005) / 1.25 = 0.0012.
    const double top = (p.outcome_odds[NORMAL_TIME][TOP_LINE] +
                        p.outcome_odds[CHANCE_TIME][TOP_LINE] * p.games_per_paid[CHANCE_TIME]) /
                       (1 + p.games_per_paid[CHANCE_TIME]);
    return JsonObject()
        .add("fresh_rtp_normal", num(e.fresh_rtp_normal))
        .add("fresh_rtp_chance", num(e.fresh_rtp_chance))
        .add("fresh_draws", JsonObject().add("normal", json_probs(e.normal)).add("chance", json_probs(e.chance)).text())
        .add("rtp", precise(c.rtp))
        .add("hit_frequency", precise(c.hit_frequency))
        .add("chance_share", precise(c.chance_share))
        .add("chance_entries_per_paid_game", precise(c.chance_entries_per_paid_game))
        .add("chance_time_one_in_paid_games", one_in(c.chance_entries_per_paid_game))
        .add("mean_chance_games", precise(c.mean_chance_games))
        .add("paid_game_win", JsonObject()
                                  .add("unit", json_string("bets"))
                                  .add("includes", json_string("the paid game and the chance time it starts"))
                                  .add("mean", precise(p.win_mean))
                                  .add("standard_deviation", precise(p.win_sd))
                                  .text())
        .add("volatility_index", JsonObject()
                                     .add("value", precise(exact_volatility_index(e)))
                                     .add("confidence", fmt("%.2f", VOLATILITY_CONFIDENCE))
                                     .add("standard_deviations", fmt("%.4f", Z90))
                                     .text())
        .add("top_award", JsonObject()
                              .add("outcome", json_string("TOP_LINE"))
                              .add("label", json_string(outcome_labels[TOP_LINE]))
                              .add("pay_bets", fmt("%.0f", p.outcome_pay[NORMAL_TIME][TOP_LINE]))
                              .add("probability_per_game", fmt("%.10f", top))
                              .add("one_in_games", one_in(top))
                              .text())
        .add("pay_table", JsonObject()
                              .add("normal", json_pay_table(p, NORMAL_TIME))
                              .add("chance", json_pay_table(p, CHANCE_TIME))
                              .text())
        .add("pick_odds", JsonObject().add("weight", count(odds.at(setting))).add("out_of", count(out_of)).text())
        .add("rtp_over_setting_odds", precise(rtp_over_setting_odds()))
        .text();
}

// Keys appear in the order they are added. Without streams the object stops after the exact
// figures, so readers must not expect the measured keys.
JsonObject to_json(const Config& config, int setting, const Tally& t) {
    const Exact e = exact_figures(setting);
    JsonObject o;
    o.add("setting", count(setting));
    if (t.streams.empty())  // --exact alone: nothing was played
        return o.add("bet", count(config.bet)).add("exact", exact_json(setting, e));
    // Merged runs may have used different seeds; then no single number describes them and the seed
    // is written as null. The early return above guarantees a first stream to compare with.
    bool one_seed = true;
    for (const Tally::Stream& m : t.streams) one_seed = one_seed && m.seed == t.streams.front().seed;
    o.add("games", count(t.games))
        .add("bet", count(config.bet))
        .add("seed", one_seed ? count(t.streams.front().seed) : std::string("null"))
        .add("coins_in", count(t.coins_in))
        .add("coins_out", count(t.coins_out))
        .add("rtp", num(rtp(t)))
        .add("rtp_ci95", interval_json(rtp_ci95(t)))
        .add("hit_frequency", num(hit_frequency(t)))
        .add("volatility_index", num(volatility_index(t)))
        .add("fresh", JsonObject().add("normal", json_fresh(t.fresh[0])).add("chance", json_fresh(t.fresh[1])).text())
        .add("holds", JsonObject().add("normal", count(t.fresh[0].holds)).add("chance", count(t.fresh[1].holds)).text())
        .add("chance_times", JsonObject()
                                 .add("entries", count(t.chance_entries))
                                 .add("ended", count(t.chance_ended))
                                 .add("mean_games", num(mean_chance_games(t)))
                                 .add("max_games", count(t.chance_max_games))
                                 .add("share", num(share(t.chance_games(), t.games)))
                                 .add("entries_per_paid_game", num(chance_entries_per_paid_game(t)))
                                 .text())
        .add("longest_losing_streak", count(t.longest_loss_run))
        .add("exact", exact_json(setting, e));
    const Estimate r = rtp_estimate(t), h = hit_frequency_estimate(t), c = chance_share_estimate(t);
    // An error that is zero or NAN leaves z without a finite value, and num then writes null.
    auto z = [](const Estimate& m, double exact) { return num((m.value - exact) / m.std_error); };
    o.add("z_scores", JsonObject()
                          .add("rtp", z(r, e.chain.rtp))
                          .add("hit_frequency", z(h, e.chain.hit_frequency))
                          .add("chance_share", z(c, e.chain.chance_share))
                          .text());
    // The raw counts go in beside the rounded figures, because the sums cannot be recovered from
    // the figures.
    return o.add("counts", counts_json(t));
}

// with_chain adds the closing table that sets the long-run figures against the exact ones.
std::string to_text(const Config& config, int setting, const Tally& t, bool with_chain) {
    const Exact e = exact_figures(setting);
    const Interval ci = rtp_ci95(t);
    char b[256];
    std::string s;
    // Arguments go straight to snprintf, so each must match its format: 64-bit counts are cast to
    // long long for %lld, and strings are passed as plain character pointers. A line past 255
    // characters is cut, its line break included.
    auto line = [&](const char* f, auto... v) {
        std::snprintf(b, sizeof b, f, v...);
        s += b;
    };
    bool one_seed = true;
    // Compared with the configured seed, not with the first stream's as in to_json. A tally
    // without streams therefore prints the configured seed.
    for (const Tally::Stream& m : t.streams) one_seed = one_seed && m.seed == config.seed;
    // The temporary string lives until the call to line has returned, so its pointer stays valid
    // while the text is formatted.
    line("Setting %d   games %lld   bet %d   seed %s\n", setting, static_cast<long long>(t.games), config.bet,
         one_seed ? std::to_string(config.seed).c_str() : "(several)");
    line("  coins in %lld   coins out %lld\n", static_cast<long long>(t.coins_in), static_cast<long long>(t.coins_out));
    line("  return (RTP)      %.2f%%   95%% CI %.2f%% .. %.2f%%\n", 100 * rtp(t), 100 * ci.low, 100 * ci.high);
    line("  hit frequency     %.2f%%   (games that pay)\n", 100 * hit_frequency(t));
    line("  volatility index  %.2f   (90%%, per game in bets)\n", volatility_index(t));
    line("  chance times      %lld entered, mean %.2f games, longest %lld\n", static_cast<long long>(t.chance_entries),
         mean_chance_games(t), static_cast<long long>(t.chance_max_games));
    line("  longest losing streak %lld games\n", static_cast<long long>(t.longest_loss_run));
    line("  holds             normal %lld   chance %lld\n", static_cast<long long>(t.fresh[0].holds),
         static_cast<long long>(t.fresh[1].holds));
    line("  fresh draws       %-22s %10s %9s %9s %10s %9s %9s\n", "outcome", "normal", "%", "exact %", "chance", "%",
         "exact %");
    // The column widths repeat those of the heading above and must change together with them.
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
        // Nothing is filtered here: without a usable error, printf writes its own form of NAN or
        // infinity in the last columns.
        line("  %-17s %-12.6f %12.6f %12.6f %8.2f\n", name, exact, m.value, m.std_error,
             (m.value - exact) / m.std_error);
    };
    row("return (RTP)", c.rtp, rtp_estimate(t));
    row("hit frequency", c.hit_frequency, hit_frequency_estimate(t));
    row("chance share", c.chance_share, chance_share_estimate(t));
    // These two rows stop after the measured value, as no standard error is worked out for them.
    line("  %-17s %-12.6f %12.6f\n", "entries/paid game", c.chance_entries_per_paid_game,
         chance_entries_per_paid_game(t));
    line("  %-17s %-12.4f %12.4f\n", "mean chance games", c.mean_chance_games, mean_chance_games(t));
    return s;
}

// Uses exact figures only, so it also works when nothing was played. The pick weight is read with
// at, which throws for a setting outside the table.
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
    line("  a paid game's win %.4f bets mean, standard deviation %.4f bets (its chance time included)\n", p.win_mean,
         p.win_sd);
    line("  volatility index  %.2f   (%.0f%% confidence: %.3f standard deviations)\n", exact_volatility_index(e),
         100 * VOLATILITY_CONFIDENCE, Z90);
    // The entry chance per paid game is turned round: 0.005 prints as 1 in 200.0.
    line("  chance time       1 in %.1f paid games, %.2f games long on average\n",
         1 / e.chain.chance_entries_per_paid_game, e.chain.mean_chance_games);
    line("  pay table         %-22s %10s %12s %9s %9s\n", "normal time", "per game", "1 in", "pay", "return");
    for (int m = 0; m < MODES; ++m) {
        // Normal time is already named in the heading line, so only the second half of the table
        // needs a row of its own to name it.
        if (m == CHANCE_TIME) line("                    %-22s %10s %12s %9s %9s\n", "chance time", "", "", "", "");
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
    // The comma goes in front of every weight but the first, and the same pass adds up the total:
    // weights 1, 2 and 5 would read "1, 2, 5 in 8".
    for (int w : odds) weights += (weights.empty() ? "" : ", ") + std::to_string(w), out_of += w;
    return "Return over the settings' pick odds (" + weights + " in " + std::to_string(out_of) +
           "): " + fmt("%.2f", 100 * rtp_over_setting_odds()) + "%\n";
}

// The column widths match the format in exact_text; change the two together.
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
