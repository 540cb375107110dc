/*
 * Builds the whole HTML page as one string, setting the figures measured by playing beside the
 * exact ones for the same setting. html_report works out the exact figures once per setting, in
 * the order of the tallies, then hands the pairs, matched by position, to the table and chart
 * builders and appends what they return. The builders share no changing state: they take estimates
 * from the tally and pass points, bars and ranges to the svg functions. A figure that cannot be
 * worked out travels as a non-finite number and becomes a dash when its table cell is formatted.
 */
#include "tools/sim/report.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "tools/sim/svg_chart.h"

namespace korvane::sim {

namespace {

constexpr double Z95 = 1.959963984540054;
// At ten games a bar, these cover lengths from 10 to 400.
constexpr size_t LENGTH_BARS = 40;  // chance-time lengths shown one by one; the rest in one bar

// NAN and infinity print as a dash, so callers need not test for runs too short to give a figure.
// The format must take exactly one double, and text past 63 characters is cut.
std::string f(const char* format, double v) {
    if (!std::isfinite(v)) return "&ndash;";
    char b[64];
    std::snprintf(b, sizeof b, format, v);
    return b;
}
std::string count(int64_t v) {
    std::string s = std::to_string(v), out;
    // A space goes in wherever a multiple of three digits is left: 1234567 has 6 left at i = 1 and
    // 3 left at i = 4, giving 1 234 567.
    for (size_t i = 0; i < s.size(); ++i) {  // thin spaces between thousands
        if (i > 0 && (s.size() - i) % 3 == 0) out += "&#8201;";
        out += s[i];
    }
    return out;
}

const char* const style =
    "body{font-family:'DejaVu Sans',Arial,sans-serif;color:#1d2433;background:#f4f6f9;margin:24px;max-width:1400px}"
    "h1{font-size:24px;margin:0 0 4px}h2{font-size:19px;margin:0 0 10px}"
    "section{background:#fff;border:1px solid #d8dde6;border-radius:6px;padding:16px 18px;margin:18px 0}"
    ".charts{display:flex;flex-wrap:wrap;gap:12px}.charts svg{border:1px solid #e6e9ef}"
    "table{border-collapse:collapse;font-size:13px;margin:8px 0}"
    "th,td{padding:3px 9px;border-bottom:1px solid #e6e9ef;text-align:right}td{white-space:nowrap}"
    "th{background:#eef1f6}td:first-child,th:first-child{text-align:left}"
    ".note{font-size:13px;color:#4a5468;max-width:1100px}.bad{color:#b91c1c;font-weight:bold}";

// Marks a z beyond 3 either way, which a normally distributed figure reaches about 3 times in
// 1,000 by chance. Exactly 3 is not marked, and a non-finite z is a plain dash.
std::string z_cell(double z) {
    const std::string s = f("%+.2f", z);
    return std::isfinite(z) && std::fabs(z) > 3 ? "<td class=\"bad\">" + s + "</td>" : "<td>" + s + "</td>";
}

// A standard error of NAN turns the interval and z into dashes while the measured value still
// shows. An error of zero leaves z alone without a finite value.
std::string figure_row(const char* name, const Estimate& mc, double exact, const char* format) {
    return std::string("<tr><td>") + name + "</td><td>" + f(format, mc.value) + "</td><td>" +
           f(format, mc.value - Z95 * mc.std_error) + " .. " + f(format, mc.value + Z95 * mc.std_error) +
           "</td><td>" + f(format, exact) + "</td>" + z_cell((mc.value - exact) / mc.std_error) + "</tr>";
}

std::string figures_table(const Tally& t, const Exact& e) {
    const ChainFigures& c = e.chain;
    std::string s = "<table><tr><th>figure</th><th>Monte Carlo</th><th>95% interval</th><th>exact</th><th>z</th></tr>";
    s += figure_row("return (RTP)", rtp_estimate(t), c.rtp, "%.4f");
    s += figure_row("hit frequency", hit_frequency_estimate(t), c.hit_frequency, "%.4f");
    s += figure_row("chance-time share of games", chance_share_estimate(t), c.chance_share, "%.4f");
    // This row and the next leave the interval and z empty: BatchSums keeps no sums for entries or
    // for ended chance times, so there is no error to show.
    s += "<tr><td>chance times per paid game</td><td>" + f("%.5f", chance_entries_per_paid_game(t)) +
         "</td><td></td><td>" + f("%.5f", c.chance_entries_per_paid_game) + "</td><td></td></tr>";
    s += "<tr><td>mean chance-time length (games)</td><td>" + f("%.2f", mean_chance_games(t)) + "</td><td></td><td>" +
         f("%.2f", c.mean_chance_games) + "</td><td></td></tr>";
    // The two fresh-draw rows take their interval from the spread of single draws, not of batches.
    s += "<tr><td>fresh-draw return, normal time</td><td>" + f("%.4f", fresh_rtp(t.fresh[0])) + "</td><td>" +
         f("%.4f", fresh_rtp_ci95(t.fresh[0]).low) + " .. " + f("%.4f", fresh_rtp_ci95(t.fresh[0]).high) +
         "</td><td>" + f("%.4f", e.fresh_rtp_normal) + "</td><td></td></tr>";
    s += "<tr><td>fresh-draw return, chance time</td><td>" + f("%.4f", fresh_rtp(t.fresh[1])) + "</td><td>" +
         f("%.4f", fresh_rtp_ci95(t.fresh[1]).low) + " .. " + f("%.4f", fresh_rtp_ci95(t.fresh[1]).high) +
         "</td><td>" + f("%.4f", e.fresh_rtp_chance) + "</td><td></td></tr>";
    s += "<tr><td>games (chance time / holds in normal, chance)</td><td colspan=\"4\">" + count(t.games) + " (" +
         count(t.chance_games()) + " / " + count(t.fresh[0].holds) + ", " + count(t.fresh[1].holds) +
         "); longest chance time " + count(t.chance_max_games) + " games, longest losing streak " +
         count(t.longest_loss_run) + "</td></tr>";
    return s + "</table>";
}

std::string outcome_table(const Tally& t, const Exact& e) {
    std::string s =
        "<table><tr><th>outcome (fresh draws)</th><th>normal</th><th>%</th><th>exact %</th><th>chance time</th>"
        "<th>%</th><th>exact %</th></tr>";
    for (int o = 0; o < OUTCOMES; ++o) {
        // Shares are of the fresh draws of that time, holds left out, so they compare with the
        // exact chances per draw. With no draws the share is NAN and shows as a dash.
        auto pct = [](int64_t n, int64_t all) { return all > 0 ? 100.0 * n / all : NAN; };
        s += std::string("<tr><td>") + outcome_name(o) + "</td><td>" + count(t.fresh[0].outcomes[o]) + "</td><td>" +
             f("%.3f", pct(t.fresh[0].outcomes[o], t.fresh[0].draws)) + "</td><td>" + f("%.3f", 100 * e.normal[o]) +
             "</td><td>" + count(t.fresh[1].outcomes[o]) + "</td><td>" +
             f("%.3f", pct(t.fresh[1].outcomes[o], t.fresh[1].draws)) + "</td><td>" + f("%.3f", 100 * e.chance[o]) +
             "</td></tr>";
    }
    return s + "</table>";
}

std::string convergence_chart(const Tally& t, const Exact& e) {
    std::vector<svg::Point> points, low, high;
    const Estimate r = rtp_estimate(t);
    // Adds one point and its band together, so the three lists keep the same length. Without coins
    // bet there is no return to plot, and the point is skipped.
    auto add = [&](int64_t games, int64_t in, int64_t out) {
        if (in <= 0) return;
        points.push_back({static_cast<double>(games), static_cast<double>(out) / in});
        // The interval of a run this long, from the spread of the whole run.
        const double half = std::isfinite(r.std_error) ? Z95 * r.std_error * std::sqrt(double(t.games) / games) : 0;
        // The band is centred on the exact return, not on the measured one. It narrows with the
        // square root of the games: in a run of 1,048,576 games, the point at 1,024 gets
        // sqrt(1024) = 32 times the final half width. Without a finite error the band has no
        // width.
        low.push_back({static_cast<double>(games), e.chain.rtp - half});
        high.push_back({static_cast<double>(games), e.chain.rtp + half});
    };
    for (const Checkpoint& c : t.convergence) add(c.games, c.coins_in, c.coins_out);
    // Checkpoints fall at fixed game counts, so the end of the run is added when the last one
    // stops short of it.
    if (points.empty() || points.back().x < t.games) add(t.games, t.coins_in, t.coins_out);
    return svg::convergence("Return as the games grow", points, e.chain.rtp, low, high);
}

std::string win_chart(const Tally& t) {
    std::vector<svg::Bar> bars;
    // The map is ordered by key, so the bars run from the smallest win upwards.
    for (const auto& [win, n] : t.win_sizes)
        bars.push_back({std::to_string(win), t.games > 0 ? static_cast<double>(n) / t.games : 0});
    return svg::log_bars("Win sizes (share of games)", bars, "win in bets (0: no win)");
}

std::string length_chart(const Tally& t) {
    std::vector<svg::Bar> bars;
    if (t.chance_ended == 0) return svg::log_bars("Chance-time lengths", bars, "no chance time ended");
    const double all = static_cast<double>(t.chance_ended);
    int64_t rest = 0, rest_from = 0;
    // Bar i stands for length 10 * (i + 1). Lengths arrive in rising order, so the number of bars
    // so far tells which length is due next.
    for (const auto& [length, n] : t.chance_lengths) {
        if (bars.size() < LENGTH_BARS && length == 10 * static_cast<int64_t>(bars.size() + 1)) {
            bars.push_back({std::to_string(length), n / all});
            continue;
        }
        // Fills gaps with empty bars to keep the axis even: after the bar for 10, a length of 30
        // first adds a zero bar for 20 and then gets its own below.
        while (bars.size() < LENGTH_BARS && length > 10 * static_cast<int64_t>(bars.size() + 1))
            bars.push_back({std::to_string(10 * (bars.size() + 1)), 0});
        if (bars.size() < LENGTH_BARS && length == 10 * static_cast<int64_t>(bars.size() + 1)) {
            bars.push_back({std::to_string(length), n / all});
            continue;
        }
        // Reached once the 40 bars are used up, or by a length that is not a multiple of 10. The
        // first to arrive is the smallest and names the bar.
        if (rest == 0) rest_from = length;
        rest += n;
    }
    if (rest > 0) bars.push_back({"&#8805;" + std::to_string(rest_from), rest / all});
    return svg::log_bars("Chance-time lengths (share of chance times)", bars, "games in one chance time", 5);
}

// exact[k] must belong to settings[k]; nothing here checks it.
std::string summary_table(const std::vector<SettingTally>& settings, const std::vector<Exact>& exact) {
    std::string s =
        "<table><tr><th>setting</th><th>games</th><th>return</th><th>exact</th><th>z</th><th>hit frequency</th>"
        "<th>exact</th><th>z</th><th>chance share</th><th>exact</th><th>z</th><th>chance times / paid game</th>"
        "<th>exact</th><th>mean chance time</th><th>exact</th></tr>";
    for (size_t k = 0; k < settings.size(); ++k) {
        const Tally& t = settings[k].tally;
        const ChainFigures& c = exact[k].chain;
        const Estimate r = rtp_estimate(t), h = hit_frequency_estimate(t), ch = chance_share_estimate(t);
        s += "<tr><td>" + std::to_string(settings[k].setting) + "</td><td>" + count(t.games) + "</td><td>" +
             f("%.4f", r.value) + "</td><td>" + f("%.4f", c.rtp) + "</td>" + z_cell((r.value - c.rtp) / r.std_error) +
             "<td>" + f("%.4f", h.value) + "</td><td>" + f("%.4f", c.hit_frequency) + "</td>" +
             z_cell((h.value - c.hit_frequency) / h.std_error) + "<td>" + f("%.4f", ch.value) + "</td><td>" +
             f("%.4f", c.chance_share) + "</td>" + z_cell((ch.value - c.chance_share) / ch.std_error) + "<td>" +
             f("%.5f", chance_entries_per_paid_game(t)) + "</td><td>" + f("%.5f", c.chance_entries_per_paid_game) +
             "</td><td>" + f("%.2f", mean_chance_games(t)) + "</td><td>" + f("%.2f", c.mean_chance_games) +
             "</td></tr>";
    }
    return s + "</table>";
}

}  // namespace

std::string html_report(const std::vector<SettingTally>& settings, const std::vector<SessionFigures>& sessions) {
    std::vector<Exact> exact;
    for (const SettingTally& s : settings) exact.push_back(exact_figures(s.setting));
    std::string h = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>KORVANE PAR report</title>"
                    "<style>" + std::string(style) + "</style></head><body>\n";
    h += "<h1>KORVANE &mdash; PAR report</h1>";
    if (!settings.empty()) {
        // The note quotes the first setting's bet, games, streams and seed, so it speaks for the
        // page only if every setting was played alike.
        const Tally& t0 = settings.front().tally;
        h += "<p class=\"note\">Bet " + std::to_string(settings.front().bet) + " coin(s) a paid game; " +
             count(t0.games) + " games per setting in " + std::to_string(t0.streams.size()) +
             " random stream(s)" +
             (t0.streams.empty() ? std::string() : ", seed " + std::to_string(t0.streams.front().seed)) +
             ". Return = coins paid &divide; coins bet (chance-time games cost nothing). The exact figures "
             "come from a Markov chain over the stored lottery number and the chance-time games left, built "
             "from the game's own rule tables; the Monte Carlo figures come from playing the rules. Intervals "
             "are 95%, from batches of consecutive games; z = (Monte Carlo &minus; exact) / standard error.</p>";
    }
    std::vector<svg::Range> returns, hits;
    for (size_t k = 0; k < settings.size(); ++k) {
        const Tally& t = settings[k].tally;
        const std::string label = "setting " + std::to_string(settings[k].setting);
        const Estimate r = rtp_estimate(t), hf = hit_frequency_estimate(t);
        // The values are the label, the estimate, the two ends of its interval and the exact
        // figure. An error of NAN is passed on to the chart as NAN ends.
        returns.push_back({label, r.value, r.value - Z95 * r.std_error, r.value + Z95 * r.std_error, exact[k].chain.rtp});
        hits.push_back({label, hf.value, hf.value - Z95 * hf.std_error, hf.value + Z95 * hf.std_error,
                        exact[k].chain.hit_frequency});
    }
    h += "<section><h2>All settings</h2>" + summary_table(settings, exact) + "<div class=\"charts\">" +
         svg::intervals("Return (RTP) by setting", returns) + svg::intervals("Hit frequency by setting", hits) +
         "</div></section>\n";
    for (size_t k = 0; k < settings.size(); ++k) {
        const Tally& t = settings[k].tally;
        // The outcome table gets a div of its own so that it flows beside the charts as a single
        // flex item.
        h += "<section><h2>Setting " + std::to_string(settings[k].setting) + "</h2>" + figures_table(t, exact[k]) +
             "<div class=\"charts\">" + convergence_chart(t, exact[k]) + win_chart(t) + length_chart(t) + "<div>" +
             outcome_table(t, exact[k]) + "</div></div></section>\n";
    }
    return h + "</body></html>\n";
}

}  // namespace korvane::sim
