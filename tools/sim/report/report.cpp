/*
 * Builds the whole HTML page as one string: html_report works out the exact figures, then appends
 * the sections in reading order, each returned as finished markup by its own function. Exact
 * figures travel in two forms: the Context is indexed by setting number, while the vector beside
 * the played tallies follows the order of those tallies. Small helpers turn numbers into cell text
 * and show a non-finite value as a dash, so the tables can divide without checking first. The
 * sections on exact figures appear for any input, those on games and sessions only when there are
 * tallies or sessions to show.
 */
#include "tools/sim/report/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "state/game.h"
#include "tools/sim/report/figures.h"
#include "tools/sim/report/svg_chart.h"

namespace korvane::sim {

namespace {

constexpr size_t LENGTH_BARS = 40;  // chance-time lengths shown one by one; the rest in one bar
// A fixed number, not one derived from setting_odds(), so it has to be kept in step with those
// odds: the page calls this setting the one picked most often. It also indexes Context::all and
// must stay a valid setting.
constexpr int MOST_LIKELY_SETTING = 3;

// Returns a dash for NaN and infinity, which lets callers pass ratios such as a z score with a
// zero standard error straight in. The format must take exactly one double, and text beyond 63
// characters is cut by snprintf.
std::string f(const char* format, double v) {
    if (!std::isfinite(v)) return "&ndash;";
    char b[64];
    std::snprintf(b, sizeof b, format, v);
    return b;
}
// Takes a share, not a percentage, and scales it here: 0.9634 with one decimal gives 96.3%. Values
// already multiplied by 100, like those handed to the interval charts, must not pass through it.
std::string pct(double share, int decimals = 1) {
    if (!std::isfinite(share)) return "&ndash;";
    char b[64];
    std::snprintf(b, sizeof b, "%.*f%%", decimals, 100 * share);
    return b;
}
// Works on the digits as text. The sign is taken off first, so that it does not count as a digit
// when the groups of three are measured from the right.
std::string count(int64_t v) {
    std::string s = std::to_string(v < 0 ? -v : v), out = v < 0 ? "&minus;" : "";
    for (size_t i = 0; i < s.size(); ++i) {  // thin spaces between thousands
        // A space goes in where the digits left are a multiple of three. For 1234567 that is
        // before index 1 (6 left) and index 4 (3 left), giving 1 234 567; the test on i keeps 123
        // from starting with a space.
        if (i > 0 && (s.size() - i) % 3 == 0) out += "&#8201;";
        out += s[i];
    }
    return out;
}
// Any p that is not above 0, NaN included, gives "never", so the division is reached only for a
// positive chance.
std::string one_in(double p) { return p > 0 ? "1 in " + count(std::llround(1 / p)) : "never"; }
// Keeps one decimal while the wait is under 100 games, where rounding would show: 0.15 gives 1 in
// 6.7, but 0.004 goes on to one_in and gives 1 in 250.
std::string one_in_exact(double p) { return p > 0 && 1 / p < 100 ? "1 in " + f("%.1f", 1 / p) : one_in(p); }
// The text goes in as it stands, because callers pass entities, line breaks and small print. Plain
// text holding markup characters would have to be escaped before it gets here.
std::string cell(const std::string& s) { return "<td>" + s + "</td>"; }
// Lets a wide table scroll inside its own box on a narrow screen instead of widening the page.
std::string scroll(const std::string& table) { return "<div class=\"scroll\">" + table + "</div>"; }

// The class names here are tied to the strings written by the functions below, so a rename has to
// be made in both. The svg rule sizes the charts: they carry only a view box, and take the width
// of their grid column with the height following in proportion.
const char* const style =
    "*{box-sizing:border-box}"
    "body{font-family:'DejaVu Sans',Arial,sans-serif;color:#1d2433;background:#f4f6f9;margin:0 auto;"
    "padding:12px;max-width:1600px;line-height:1.4}"
    "h1{font-size:24px;margin:4px 0}h2{font-size:19px;margin:0 0 10px}h3{font-size:16px;margin:14px 0 6px}"
    "section{background:#fff;border:1px solid #d8dde6;border-radius:6px;padding:12px 14px;margin:14px 0}"
    ".charts{display:grid;grid-template-columns:repeat(auto-fit,minmax(min(100%,440px),1fr));gap:12px;margin:10px 0}"
    ".small{grid-template-columns:repeat(auto-fit,minmax(min(100%,150px),1fr))}"
    "svg{display:block;width:100%;height:auto;border:1px solid #e6e9ef}"
    ".scroll{overflow-x:auto;max-width:100%}.tables{display:flex;flex-wrap:wrap;gap:0 24px}"
    "table{border-collapse:collapse;font-size:13px;margin:8px 0}"
    "th,td{padding:3px 8px;border-bottom:1px solid #e6e9ef;text-align:right}td{white-space:nowrap}"
    "th{background:#eef1f6;vertical-align:bottom}td:first-child,th:first-child{text-align:left}"
    ".plain{font-size:15px;max-width:1000px}.plain li{margin:6px 0}"
    ".note{font-size:13px;color:#4a5468;max-width:1000px}.bad{color:#b91c1c;font-weight:bold}"
    "small{color:#4a5468}"
    "@media(max-width:600px){body{padding:4px}section{padding:8px 6px;margin:8px 0}"
    "th,td{padding:2px 4px}table{font-size:12px}.plain{font-size:14px}.plain ul{padding-left:18px}}";

// Marks a score more than 3 standard errors from the exact figure, on either side, in bold red:
// -3.20 is marked, 3.00 is not. A non-finite z is shown as an unmarked dash.
std::string z_cell(double z) {
    const std::string s = f("%+.2f", z);
    return std::isfinite(z) && std::fabs(z) > 3 ? "<td class=\"bad\">" + s + "</td>" : cell(s);
}

// An estimate as a percentage with its 95% interval.
std::string pct_interval(const Estimate& e, int decimals = 2) {
    // The interval is worked out from the estimate on each call, so value and bounds share one
    // source and one number of decimals.
    const Interval ci = ci95(e);
    return pct(e.value, decimals) + "<br><small>" + pct(ci.low, decimals) + " &ndash; " + pct(ci.high, decimals) +
           "</small>";
}

// What the sections on exact figures read. It covers each setting whether or not it was played, so
// an entry of `all` or `odds` is found by setting number.
struct Context {
    std::vector<Exact> all;  // every setting 0..6, for the plain words
    std::vector<int> odds;
    int odds_sum = 0;
};

// Pushes the settings in ascending order from 0, which is what makes the position in `all` equal
// to the setting number. The sum of the odds becomes the denominator of the "n in sum" texts.
Context context() {
    Context c;
    for (int s = 0; s < SETTINGS; ++s) c.all.push_back(exact_figures(s));
    c.odds = setting_odds();
    for (int w : c.odds) c.odds_sum += w;
    return c;
}

// The outcomes' shares of the return, both times together, largest first.
std::vector<std::pair<double, int>> biggest_shares(const Exact& e) {
    std::vector<std::pair<double, int>> v;
    for (int o = 0; o < OUTCOMES; ++o)
        v.push_back({return_share(e.paid, NORMAL_TIME, o) + return_share(e.paid, CHANCE_TIME, o), o});
    // Sorting through reverse iterators puts the largest pair first. Pairs compare by share and
    // then by outcome number, so equal shares come out in a fixed order, the higher outcome number
    // first.
    std::sort(v.rbegin(), v.rend());
    return v;
}

// Adds up the outcomes of chance time alone. return_share measures against the whole return, so
// the sum is the part of all pay that chance time brings.
double chance_time_share(const Exact& e) {
    double s = 0;
    for (int o = 0; o < OUTCOMES; ++o) s += return_share(e.paid, CHANCE_TIME, o);
    return s;
}

// Returns a pointer into the caller's vector, valid only while that vector is unchanged, or null
// when the pair was not simulated.
const SessionFigures* find_session(const std::vector<SessionFigures>& sessions, int setting, int bet) {
    for (const SessionFigures& s : sessions)
        if (s.setting == setting && s.bet == bet) return &s;
    return nullptr;
}

// Needs at least one session entry, since it falls back on the first one; plain_words calls it
// only when the list is not empty.
std::string session_words(const std::vector<SessionFigures>& sessions) {
    // Prefers the most likely setting, judged by whether its bet 9 run exists, and otherwise
    // speaks about the setting of the first entry.
    const int setting = find_session(sessions, MOST_LIKELY_SETTING, 9) ? MOST_LIKELY_SETTING : sessions.front().setting;
    std::string s = "<li><b>Your 1,000 coins</b> (setting " + std::to_string(setting) + ", Monte Carlo estimates): ";
    for (int bet : SESSION_BETS) {
        const SessionFigures* p = find_session(sessions, setting, bet);
        if (!p) continue;
        // The second mark, which is the 1,000 games one when the marks stand at 100, 1,000 and
        // 10,000 as the session section says. Each entry must therefore hold at least two marks.
        const SessionMark& m = p->marks[1];
        s += std::string(bet == SESSION_BETS[0] ? "" : "; ") + "at bet " + std::to_string(bet) +
             ", half the players hold more than " + count(std::llround(m.median.value)) + " coins after " +
             count(m.games) + " games, and " +
             (m.out_of_coins > 0 ? pct(m.out_of_coins, 0) + " have" : std::string("none has")) +
             " run out of coins by then";
    }
    return s +
           ". A high bet wins faster but swings harder: a run of losses empties the purse before chance time "
           "comes.</li>";
}

// Puts the exact figures into sentences. The ranges are searched over all settings, while "at
// setting 0" and "at setting 6" read the first and last entries directly, so the wording depends
// on the order context() builds.
std::string plain_words(const Context& c, const std::vector<SessionFigures>& sessions) {
    const Exact& lo = c.all.front();
    const Exact& hi = c.all.back();
    const Exact& mid = c.all[MOST_LIKELY_SETTING];
    // Each low starts above and each high below what it can meet, so the first setting replaces
    // them. For the chance-time shares 1 and 0 are enough, as a share lies between them.
    double entry_lo = 1e300, entry_hi = 0, sd_lo = 1e300, sd_hi = 0, chance_lo = 1, chance_hi = 0;
    for (const Exact& e : c.all) {
        // The reciprocal turns entries per paid game into paid games per entry: 0.005 becomes once
        // in 200. The largest wait thus comes from the setting with the rarest entries.
        entry_lo = std::min(entry_lo, 1 / e.chain.chance_entries_per_paid_game);
        entry_hi = std::max(entry_hi, 1 / e.chain.chance_entries_per_paid_game);
        sd_lo = std::min(sd_lo, e.paid.win_sd), sd_hi = std::max(sd_hi, e.paid.win_sd);
        chance_lo = std::min(chance_lo, chance_time_share(e)), chance_hi = std::max(chance_hi, chance_time_share(e));
    }
    // The text below reads the first three entries, so there must be at least three outcomes.
    const auto top = biggest_shares(mid);
    // Chance per game over both times, each weighted by its games: one normal game per paid game
    // plus the chance-time games it brings. With odds of 0.001 and 0.002 and 1 chance game per
    // paid game, it is 0.003 / 2 = 0.0015, or 1 in 667.
    const double top_odds = (mid.paid.outcome_odds[NORMAL_TIME][TOP_LINE] +
                             mid.paid.outcome_odds[CHANCE_TIME][TOP_LINE] * mid.paid.games_per_paid[CHANCE_TIME]) /
                            (1 + mid.paid.games_per_paid[CHANCE_TIME]);
    std::string s = "<section><h2>In plain words</h2><ul class=\"plain\">";
    s += "<li><b>Is it fair?</b> More than fair: at <i>every</i> setting the player wins in the long run. The machine "
         "pays back " +
         pct(lo.chain.rtp) + " of the coins bet at setting 0 and up to " + pct(hi.chain.rtp) + " at setting 6; " +
         pct(rtp_over_setting_odds()) +
         " averaged over how often the machine picks each setting. The reason is chance time: its games cost "
         "nothing, and they bring " +
         pct(chance_lo, 0) + " to " + pct(chance_hi, 0) + " of all the pay.</li>";
    s += "<li><b>What pays most:</b> at setting " + std::to_string(MOST_LIKELY_SETTING) +
         " (the one the machine picks most often) " + std::string(outcome_label(top[0].second)) + " brings " +
         pct(top[0].first, 0) + " of the return, " + outcome_label(top[1].second) + " " + pct(top[1].first, 0) +
         " and " + outcome_label(top[2].second) + " " + pct(top[2].first, 0) + ". The top award, " +
         outcome_label(TOP_LINE) + ", pays " + f("%.0f", mid.paid.outcome_pay[NORMAL_TIME][TOP_LINE]) +
         " times the bet, about " + one_in(top_odds) + " games.</li>";
    // The longer wait is named first, so the range reads from the rarest entry to the most
    // frequent one.
    s += "<li><b>Chance time</b> starts about once in " + f("%.0f", entry_hi) + " to " + f("%.0f", entry_lo) +
         " paid games and lasts at least 10 games: " + f("%.1f", lo.chain.mean_chance_games) +
         " on average at setting 0, " + f("%.1f", hi.chain.mean_chance_games) +
         " at setting 6, because each CHANCE or CHERRY + CHANCE inside it adds 10 more games.</li>";
    s += "<li><b>It swings:</b> one paid game's win, its chance time included, has a standard deviation of " +
         f("%.0f", sd_lo) + " to " + f("%.0f", sd_hi) + " bets (a volatility index of " +
         f("%.0f", exact_volatility_index(lo)) + " to " + f("%.0f", exact_volatility_index(hi)) +
         " at 90% confidence), against a mean win of " + f("%.1f", lo.chain.rtp) + " to " + f("%.1f", hi.chain.rtp) +
         " bets.</li>";
    if (!sessions.empty()) s += session_words(sessions);
    return s +
           "</ul><p class=\"note\">Exact figures come from a Markov chain built from the game's own rules; they "
           "have no error. Figures marked as estimates come from playing the rules (Monte Carlo) and are given "
           "with their 95% interval.</p></section>\n";
}

// Fills two tables in one pass over the settings, so their rows stay in the same order when they
// stand side by side or wrap one under the other.
std::string exact_tables(const Context& c) {
    std::string a =
        "<table><tr><th>setting</th><th>picked</th><th>return</th><th>hit frequency</th>"
        "<th>chance time<br>(paid games)</th><th>mean chance<br>time (games)</th></tr>";
    std::string b =
        "<table><tr><th>setting</th><th>standard deviation<br>of a paid game's win</th>"
        "<th>volatility index<br>(90%)</th><th>top award<br>(games)</th></tr>";
    for (int s = 0; s < SETTINGS; ++s) {
        const Exact& e = c.all[s];
        const PaidGameFigures& p = e.paid;
        // The same weighting by games as in plain_words. The two must agree, or the sentence and
        // the table would give different odds for the top award.
        const double top = (p.outcome_odds[NORMAL_TIME][TOP_LINE] +
                            p.outcome_odds[CHANCE_TIME][TOP_LINE] * p.games_per_paid[CHANCE_TIME]) /
                           (1 + p.games_per_paid[CHANCE_TIME]);
        a += "<tr>" + cell(std::to_string(s)) +
             cell(std::to_string(c.odds.at(s)) + " in " + std::to_string(c.odds_sum)) + cell(pct(e.chain.rtp, 2)) +
             cell(pct(e.chain.hit_frequency, 2)) + cell(one_in_exact(e.chain.chance_entries_per_paid_game)) +
             cell(f("%.1f", e.chain.mean_chance_games)) + "</tr>";
        b += "<tr>" + cell(std::to_string(s)) + cell(f("%.2f", p.win_sd) + " bets") +
             cell(f("%.2f", exact_volatility_index(e))) + cell(one_in(top)) + "</tr>";
    }
    return "<section><h2>Exact figures by setting</h2><div class=\"tables\">" + scroll(a + "</table>") +
           scroll(b + "</table>") + "</div><p class=\"note\">Return over the settings' pick odds (" +
           [&] {
               // Joins the odds with commas. An empty string means that no entry has been written
               // yet, which is why the first gets no comma in front.
               std::string w;
               for (int x : c.odds) w += (w.empty() ? "" : ", ") + std::to_string(x);
               return w;
           }() +
           " in " + std::to_string(c.odds_sum) + "): <b>" + pct(rtp_over_setting_odds(), 2) +
           "</b>. Return = coins paid &divide; coins bet; hit frequency counts every game that pays (chance "
           "time included); a paid game's win counts the chance time it starts. The volatility index is 1.645 "
           "standard deviations (90% confidence).</p></section>\n";
}

// `mode` picks the column of odds and pay, and has to be NORMAL_TIME or CHANCE_TIME. The shares
// are parts of the whole return, so a single table does not add up to 100%; the two are meant to
// be read together.
std::string pay_table(const Exact& e, int mode) {
    const PaidGameFigures& p = e.paid;
    std::string s = std::string("<table><tr><th>") + (mode == NORMAL_TIME ? "normal time" : "chance time") +
                    "</th><th>per game</th><th>odds</th><th>pay (bets)</th><th>share of return</th></tr>";
    for (int o = 0; o < OUTCOMES; ++o)
        s += "<tr>" + cell(outcome_label(o)) + cell(pct(p.outcome_odds[mode][o], 3)) +
             cell(one_in_exact(p.outcome_odds[mode][o])) + cell(f("%.2f", p.outcome_pay[mode][o])) +
             cell(pct(return_share(p, mode, o), 1)) + "</tr>";
    return scroll(s + "</table>");
}

// One row for a figure that has a standard error. The z score divides by it, so a zero or
// undefined error gives a non-finite score, which z_cell shows as a dash.
std::string figure_row(const char* name, const Estimate& mc, double exact) {
    return std::string("<tr><td>") + name + "</td>" + cell(pct_interval(mc)) + cell(pct(exact, 2)) +
           z_cell((mc.value - exact) / mc.std_error) + "</tr>";
}

// Sets one setting's tally against its exact figures. The tally and `e` must belong to the same
// setting, or the z scores compare unrelated numbers.
std::string figures_table(const Tally& t, const Exact& e) {
    const ChainFigures& c = e.chain;
    std::string s =
        "<table><tr><th>figure</th><th>Monte Carlo estimate (95% interval)</th><th>exact</th><th>z</th></tr>";
    s += figure_row("return", rtp_estimate(t), c.rtp);
    s += figure_row("hit frequency", hit_frequency_estimate(t), c.hit_frequency);
    s += figure_row("chance-time share of games", chance_share_estimate(t), c.chance_share);
    // This row and the next have no standard error at hand, so their last cell is left empty to
    // keep four columns.
    s += "<tr><td>chance time</td>" + cell(one_in_exact(chance_entries_per_paid_game(t)) + " paid games") +
         cell(one_in_exact(c.chance_entries_per_paid_game)) + "<td></td></tr>";
    s += "<tr><td>mean chance time</td>" + cell(f("%.2f", mean_chance_games(t)) + " games") +
         cell(f("%.2f", c.mean_chance_games)) + "<td></td></tr>";
    // Index 0 of `fresh` is normal time and 1 is chance time, the same order the note under the
    // table relies on.
    for (int k = 0; k < 2; ++k) {
        const Interval ci = fresh_rtp_ci95(t.fresh[k]);
        s += std::string("<tr><td>fresh-draw return, ") + (k ? "chance" : "normal") + " time</td>" +
             cell(pct(fresh_rtp(t.fresh[k]), 2) + "<br><small>" + pct(ci.low, 2) + " &ndash; " + pct(ci.high, 2) +
                  "</small>") +
             cell(pct(k ? e.fresh_rtp_chance : e.fresh_rtp_normal, 2)) + "<td></td></tr>";
    }
    s += "</table><p class=\"note\">" + count(t.games) + " games, " + count(t.chance_games()) +
         " of them in chance time; holds: " + count(t.fresh[0].holds) + " in normal time, " + count(t.fresh[1].holds) +
         " in chance time; longest chance time " + count(t.chance_max_games) + " games; longest losing streak " +
         count(t.longest_loss_run) + " games.</p>";
    return scroll(s);
}

// Counts fresh draws only, so its shares are measured against draws and not games. They differ
// from the pay table's chances, which include holds.
std::string outcome_table(const Tally& t, const Exact& e) {
    std::string s =
        "<table><tr><th>fresh draws</th><th>normal time</th><th>share</th><th>exact</th>"
        "<th>chance time</th><th>share</th><th>exact</th></tr>";
    for (int o = 0; o < OUTCOMES; ++o) {
        // NaN for no draws, so that pct prints a dash instead of a misleading 0%.
        auto share = [](int64_t n, int64_t all) { return all > 0 ? static_cast<double>(n) / all : NAN; };
        s += "<tr>" + cell(outcome_label(o)) + cell(count(t.fresh[0].outcomes[o])) +
             cell(pct(share(t.fresh[0].outcomes[o], t.fresh[0].draws), 3)) + cell(pct(e.normal[o], 3)) +
             cell(count(t.fresh[1].outcomes[o])) + cell(pct(share(t.fresh[1].outcomes[o], t.fresh[1].draws), 3)) +
             cell(pct(e.chance[o], 3)) + "</tr>";
    }
    return scroll(s + "</table>");
}

// The band is centred on the exact return, not on the estimate, so a curve that leaves it shows a
// run that disagrees with the rules' own figure.
std::string convergence_chart(const Tally& t, const Exact& e) {
    std::vector<svg::Point> points, low, high;
    const Estimate r = rtp_estimate(t);
    auto add = [&](int64_t games, int64_t in, int64_t out) {
        // A checkpoint without coins bet has no return. Leaving before any push keeps the points
        // and both band edges the same length, which the chart needs to draw the band.
        if (in <= 0) return;
        points.push_back({static_cast<double>(games), static_cast<double>(out) / in});
        // The interval of a run this long, from the spread of the whole run.
        const double half = std::isfinite(r.std_error) ? Z95 * r.std_error * std::sqrt(double(t.games) / games) : 0;
        low.push_back({static_cast<double>(games), e.chain.rtp - half});
        high.push_back({static_cast<double>(games), e.chain.rtp + half});
    };
    for (const Checkpoint& c : t.convergence) add(c.games, c.coins_in, c.coins_out);
    // Adds the end of the run unless the last checkpoint already stands there, so the curve ends
    // on the final return without a doubled point.
    if (points.empty() || points.back().x < t.games) add(t.games, t.coins_in, t.coins_out);
    return svg::convergence("Return as the games grow", points, e.chain.rtp, low, high);
}

// Losing games count too, as win 0, so each bar is a share of all games and not of winning ones.
std::string win_chart(const Tally& t) {
    std::vector<svg::Bar> bars;
    for (const auto& [win, n] : t.win_sizes)
        bars.push_back({std::to_string(win), t.games > 0 ? static_cast<double>(n) / t.games : 0});
    return svg::log_bars("Win sizes (share of games)", bars, "win in bets (0: no win)");
}

// Places bars by position, bar i standing for 10 * (i + 1) games. This relies on the lengths
// arriving in ascending order.
std::string length_chart(const Tally& t) {
    std::vector<svg::Bar> bars;
    // Leaves early because the shares below divide by the number of ended chance times.
    if (t.chance_ended == 0) return svg::log_bars("Chance-time lengths", bars, "no chance time ended");
    const double all = static_cast<double>(t.chance_ended);
    int64_t rest = 0, rest_from = 0;
    for (const auto& [length, n] : t.chance_lengths) {
        // Fills the lengths nobody met with empty bars to keep the axis even. With 6 chance times
        // of 10 games and 2 of 30, the bars become 10: 0.75, 20: 0 and 30: 0.25.
        while (bars.size() < LENGTH_BARS && length > 10 * static_cast<int64_t>(bars.size() + 1))
            bars.push_back({std::to_string(10 * (bars.size() + 1)), 0});
        if (bars.size() < LENGTH_BARS && length == 10 * static_cast<int64_t>(bars.size() + 1)) {
            bars.push_back({std::to_string(length), n / all});
            continue;
        }
        // Remembers the first length that goes to the collecting bar, for its label. It is the
        // first one met and not simply 410: if 450 is the next length after the bars are full, the
        // label starts at 450.
        if (rest == 0) rest_from = length;
        rest += n;
    }
    if (rest > 0) bars.push_back({"&#8805;" + std::to_string(rest_from), rest / all});
    // Every fifth bar is labelled: 10, 60, 110 and so on. With all 40 single bars in place the
    // collecting bar has index 40, so it gets its label too.
    return svg::log_bars("Chance-time lengths (share of chance times)", bars, "games in one chance time", 5);
}

// The two vectors run in parallel: exact[k] must hold the figures of settings[k], whatever setting
// number that is.
std::string check_table(const std::vector<SettingTally>& settings, const std::vector<Exact>& exact) {
    std::string s =
        "<table><tr><th>setting</th><th>games</th><th>return<br>(estimate)</th><th>exact</th><th>z</th>"
        "<th>hit frequency<br>(estimate)</th><th>exact</th><th>z</th></tr>";
    for (size_t k = 0; k < settings.size(); ++k) {
        const Tally& t = settings[k].tally;
        const ChainFigures& c = exact[k].chain;
        const Estimate r = rtp_estimate(t), h = hit_frequency_estimate(t);
        s += "<tr>" + cell(std::to_string(settings[k].setting)) + cell(count(t.games)) + cell(pct_interval(r)) +
             cell(pct(c.rtp, 2)) + z_cell((r.value - c.rtp) / r.std_error) + cell(pct_interval(h)) +
             cell(pct(c.hit_frequency, 2)) + z_cell((h.value - c.hit_frequency) / h.std_error) + "</tr>";
    }
    return scroll(s + "</table>");
}

// Needs at least one setting, which html_report checks before the call.
std::string check_section(const std::vector<SettingTally>& settings, const std::vector<Exact>& exact) {
    std::vector<svg::Range> returns, hits;
    for (size_t k = 0; k < settings.size(); ++k) {
        const Tally& t = settings[k].tally;
        const std::string label = "setting " + std::to_string(settings[k].setting);
        const Estimate r = rtp_estimate(t), hf = hit_frequency_estimate(t);
        const Interval rc = ci95(r), hc = ci95(hf);
        // The chart takes numbers in the unit it prints, so shares are turned into percentages
        // here, the exact reference along with the estimate.
        returns.push_back({label, 100 * r.value, 100 * rc.low, 100 * rc.high, 100 * exact[k].chain.rtp});
        hits.push_back({label, 100 * hf.value, 100 * hc.low, 100 * hc.high, 100 * exact[k].chain.hit_frequency});
    }
    // The note quotes bet, games, streams and seed from the first setting on behalf of all of
    // them, so it holds when the settings were run alike.
    const Tally& t0 = settings.front().tally;
    return "<section><h2>The games played against the exact figures</h2><p class=\"note\">Bet " +
           std::to_string(settings.front().bet) + " coin(s) a paid game; " + count(t0.games) +
           " games per setting in " + std::to_string(t0.streams.size()) + " random stream(s)" +
           (t0.streams.empty() ? std::string() : ", seed " + std::to_string(t0.streams.front().seed)) +
           ". Estimates with their 95% intervals, from batches of consecutive games; z = (estimate &minus; exact) "
           "&divide; standard error.</p>" +
           check_table(settings, exact) + "<div class=\"charts\">" + svg::intervals("Return by setting", returns, "%") +
           svg::intervals("Hit frequency by setting", hits, "%") + "</div></section>\n";
}

// One row per mark of each setting played at this bet; entries for other bets are passed over.
std::string session_table(const std::vector<SessionFigures>& sessions, int bet) {
    std::string s = "<table><tr><th>bet " + std::to_string(bet) +
                    "<br>setting</th><th>games</th><th>5th percentile</th>"
                    "<th>median</th><th>95th percentile</th><th>out of coins</th></tr>";
    // A credit below the bet is a purse that is out of coins.
    auto credit = [&](double v) { return v < bet ? std::string("out") : count(std::llround(v)); };
    // Each bound goes through the same test as the value, so an interval can run from "out" to a
    // number: at bet 9 a low bound of 5 reads "out", a value of 12 reads 12.
    auto q = [&](const Quantile& v) {
        return credit(v.value) + "<br><small>" + credit(v.ci95.low) + " &ndash; " + credit(v.ci95.high) + "</small>";
    };
    for (const SessionFigures& p : sessions) {
        if (p.bet != bet) continue;
        for (const SessionMark& m : p.marks)
            s += "<tr>" + cell(std::to_string(p.setting)) + cell(count(m.games)) + cell(q(m.p5)) + cell(q(m.median)) +
                 cell(q(m.p95)) +
                 cell(pct(m.out_of_coins, 1) + "<br><small>" + pct(m.out_of_coins_ci95.low, 1) + " &ndash; " +
                      pct(m.out_of_coins_ci95.high, 1) + "</small>") +
                 "</tr>";
    }
    return scroll(s + "</table>");
}

// Needs at least one entry: the session count and seed in the note come from the first and stand
// for the rest.
std::string session_section(const std::vector<SessionFigures>& sessions) {
    const SessionFigures& first = sessions.front();
    std::string s = "<section><h2>Your 1,000 coins</h2><p class=\"note\">" + count(first.sessions) +
                    " sessions per setting and bet, each from " + count(SESSION_START_CREDIT) +
                    " coins at a fixed bet, played by the game's rules (seed " + std::to_string(first.seed) +
                    "). Games count chance-time games too. A session is out of coins when its credit no longer "
                    "pays the bet; it stops there. Each chart: the credit after 100, 1,000 and 10,000 games "
                    "(log scale), the band from the 5th to the 95th percentile, the median line, the 1,000 "
                    "coins of the start dashed, and below, the share of sessions out of coins. All are "
                    "estimates; the tables give their 95% intervals.</p>";
    // Groups the charts by bet, then keeps the order of the entries. The headings know two cases
    // only, 9 and anything else, so a new entry in SESSION_BETS needs its own wording here.
    for (int bet : SESSION_BETS) {
        s += "<h3>Bet " + std::to_string(bet) + (bet == 9 ? " (the maximum)" : " (auto play's bet)") +
             "</h3><div class=\"charts small\">";
        for (const SessionFigures& p : sessions) {
            if (p.bet != bet) continue;
            // Passes on the point estimates only; the intervals of the quantiles appear in the
            // tables further down.
            std::vector<svg::FanMark> marks;
            for (const SessionMark& m : p.marks)
                marks.push_back(
                    {static_cast<double>(m.games), m.p5.value, m.median.value, m.p95.value, m.out_of_coins});
            s += svg::fan("Setting " + std::to_string(p.setting) + ", bet " + std::to_string(bet), marks,
                          SESSION_START_CREDIT);
        }
        s += "</div>";
    }
    s += "<h3>Credit after so many games (estimates with their 95% intervals)</h3><div class=\"tables\">";
    for (int bet : SESSION_BETS) s += session_table(sessions, bet);
    return s + "</div></section>\n";
}

// Joins the exact pay tables with what was played at this setting. Both arguments must be for the
// same setting, as html_report ensures by using one index for both.
std::string setting_section(const SettingTally& st, const Exact& e) {
    const Tally& t = st.tally;
    return "<section><h2>Setting " + std::to_string(st.setting) +
           "</h2><h3>Pay table (exact)</h3>"
           "<p class=\"note\">Each outcome's chance in a game of that time (holds included), its mean pay in bets "
           "(the black WILD's doubling counted) and its share of all the pay.</p><div class=\"tables\">" +
           pay_table(e, NORMAL_TIME) + pay_table(e, CHANCE_TIME) + "</div><h3>Games played</h3>" + figures_table(t, e) +
           "<div class=\"charts\">" + convergence_chart(t, e) + win_chart(t) + length_chart(t) + "</div>" +
           outcome_table(t, e) + "</section>\n";
}

}  // namespace

// With both lists empty the page still holds the plain words and the exact table, since these come
// from the Context alone.
std::string html_report(const std::vector<SettingTally>& settings, const std::vector<SessionFigures>& sessions) {
    const Context c = context();
    std::vector<Exact> exact;
    // Keeps the order of `settings`, so that one index serves both vectors even when only some
    // settings were played, for example 3 and 6 at positions 0 and 1.
    for (const SettingTally& s : settings) exact.push_back(exact_figures(s.setting));
    std::string h =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>KORVANE PAR report</title><style>" +
        std::string(style) + "</style></head><body>\n";
    h += "<h1>KORVANE &mdash; PAR report</h1>";
    h += plain_words(c, sessions) + exact_tables(c);
    // The check and session sections read front() of their list, so an empty list has to be kept
    // away from them.
    if (!settings.empty()) h += check_section(settings, exact);
    if (!sessions.empty()) h += session_section(sessions);
    for (size_t k = 0; k < settings.size(); ++k) h += setting_section(settings[k], exact[k]);
    return h + "</body></html>\n";
}

}  // namespace korvane::sim
