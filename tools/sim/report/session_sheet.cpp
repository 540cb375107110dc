// The player's sessions as the sheet and the JSON give them.
#include <cstdio>

#include "tools/sim/play/session.h"
#include "tools/sim/report/json_write.h"

namespace korvane::sim {

namespace {

// The format must take exactly one double. snprintf bounds the write to the buffer, cutting longer
// text at 63 characters.
std::string fmt(const char* f, double v) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

}  // namespace

// Builds the JSON from the inside out: marks into a run, runs into the outer object. Numbers are
// handed over as finished text and the one string goes through json_string, which gives it its
// quotes.
std::string sessions_json(const std::vector<SessionFigures>& figures) {
    // An estimate with its 95% interval, written with `format`.
    auto estimate = [](const char* format, double value, const Interval& ci) {
        return JsonObject()
            .add("value", fmt(format, value))
            .add("ci95", json_list({fmt(format, ci.low), fmt(format, ci.high)}))
            .text();
    };
    // Credits are rounded to whole coins, bounds included.
    auto q = [&](const Quantile& v) { return estimate("%.0f", v.value, v.ci95); };
    std::vector<std::string> runs;
    // Keeps the order of the input, one object per setting and bet.
    for (const SessionFigures& f : figures) {
        std::vector<std::string> marks;
        for (const SessionMark& mk : f.marks)
            marks.push_back(JsonObject()
                                .add("games", std::to_string(mk.games))
                                .add("credit_p5", q(mk.p5))
                                .add("credit_median", q(mk.median))
                                .add("credit_p95", q(mk.p95))
                                .add("out_of_coins", estimate("%.4f", mk.out_of_coins, mk.out_of_coins_ci95))
                                .text());
        runs.push_back(JsonObject()
                           .add("setting", std::to_string(f.setting))
                           .add("bet", std::to_string(f.bet))
                           .add("sessions", std::to_string(f.sessions))
                           .add("seed", std::to_string(f.seed))
                           .add("after_games", json_list(marks))
                           .text());
    }
    return JsonObject()
        .add("start_credit", std::to_string(SESSION_START_CREDIT))
        .add("estimated", json_string("Monte Carlo; each figure with its 95% interval"))
        .add("by_setting_and_bet", json_list(runs))
        .text();
}

// The same figures as a table of fixed width for plain text. The empty case leaves first because
// the heading reads the session count and seed from the first entry.
std::string sessions_text(const std::vector<SessionFigures>& figures) {
    if (figures.empty()) return "";
    std::string s = "The player's session: " + std::to_string(figures.front().sessions) + " sessions from " +
                    std::to_string(SESSION_START_CREDIT) + " coins at each setting and bet (Monte Carlo, seed " +
                    std::to_string(figures.front().seed) +
                    "); the credit after so many games,\nchance-time games included, and the share of sessions "
                    "out of coins; estimates, with their 95% intervals in brackets\n";
    // One buffer serves the header and then each row; it is copied into the result before the next
    // write.
    char b[320];
    // The column widths repeat those of the row format below, so change both together.
    std::snprintf(b, sizeof b, "%7s %3s %6s  %-22s %-22s %-22s %s\n", "setting", "bet", "games", "5th percentile",
                  "median", "95th percentile", "out of coins");
    s += b;
    auto q = [](const Quantile& v) {
        char t[64];
        // Gives a form such as 850 [820..880], short enough for the 22-character column at usual
        // credits.
        std::snprintf(t, sizeof t, "%.0f [%.0f..%.0f]", v.value, v.ci95.low, v.ci95.high);
        return std::string(t);
    };
    for (const SessionFigures& f : figures)
        for (const SessionMark& m : f.marks) {
            // The strings made by q live until the end of this statement, so their pointers stay
            // valid during the call. Shares become percentages here, 0.125 printing as 12.5%,
            // while the JSON keeps the share itself.
            std::snprintf(b, sizeof b, "%7d %3d %6lld  %-22s %-22s %-22s %.1f%% [%.1f..%.1f%%]\n", f.setting, f.bet,
                          static_cast<long long>(m.games), q(m.p5).c_str(), q(m.median).c_str(), q(m.p95).c_str(),
                          100 * m.out_of_coins, 100 * m.out_of_coins_ci95.low, 100 * m.out_of_coins_ci95.high);
            s += b;
        }
    return s;
}

}  // namespace korvane::sim
