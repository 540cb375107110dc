/*
 * Joins one setting's long-run figures and paid-game figures into one record, and averages the
 * return over the machine's own pick of setting. Both solvers work from the same lottery table,
 * read once per solve. The pick odds and the averaged return sit in function statics, so only the
 * first call does the work.
 */
#include "tools/sim/exact/figures.h"

#include <cmath>

#include "tools/sim/interval.h"

namespace korvane::sim {

namespace {

Exact solve_setting(int setting) {
    const LotteryTable t = read_lottery(setting);
    Exact e{};
    for (int o = 0; o < OUTCOME_KINDS; ++o) {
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
        // A setting above the highest one picked gets weight 0.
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
    // With no weight counted, as for an empty list, there is no average to give.
    return weights > 0 ? sum / weights : NAN;
}

// The rules do not change while the program runs: solved once.
double rtp_over_setting_odds() {
    static const double value = [] {
        std::vector<Exact> all;
        for (int s = 0; s < SETTINGS; ++s) all.push_back(solve_setting(s));
        return rtp_over_setting_odds(all);
    }();
    return value;
}

double exact_volatility_index(const Exact& e) { return Z90 * e.paid.win_sd; }

}  // namespace korvane::sim
