// The long-run figures of one setting from its lottery table.
//
// A normal-time game hands on only the class of the stored number; a chance-time game
// hands on that class and the games left. The games left fall by one a game and rise
// by nine on a chance hit, never faster, so a chance time of r games left ends only
// after r passages each one level down, and every passage is alike. G[c][d], the
// chance that a passage begun with class c ends with class d, solves
//     G = A_down + A_up G^10
// (a hit needs ten passages down to get back below where it started). Iterating from
// G = 0 climbs to the solution from below, so the row sums' shortfall from 1 bounds
// the probability of every chance time not yet accounted for; the iteration stops
// when it is below 1e-14 (1e-13 for a whole chance time of ten passages), and there
// is no cap on the games left at all.
#include <cmath>
#include <stdexcept>
#include <vector>

#include "tools/sim/exact/exact.h"
#include "tools/sim/exact/matrix.h"

namespace korvane::sim {

namespace {

using dense::dot;
using dense::Mat;
using dense::solve;
using dense::Vec;

Mat power(const Mat& g, int k) {
    Mat r(g.n, 1.0), base = g;
    for (; k > 0; k >>= 1, base = base * base)
        if (k & 1) r = r * base;
    return r;
}

constexpr int CHANCE_GAMES = 10;  // games a chance hit is worth; an extension nets 9
constexpr double PASSAGE_DEFICIT = 1e-14;
constexpr int PASSAGE_ITERATIONS_MAX = 1000000;

// Per-game expectations from a class: pay in bets, paying games, chance hits.
struct Rewards {
    Vec pay, hits, enter;
};

Rewards rewards_of(const LotteryTable& t, int time) {
    Rewards r{Vec(t.classes, 0.0), Vec(t.classes, 0.0), Vec(t.classes, 0.0)};
    for (int c = 0; c < t.classes; ++c)
        for (const Step& s : t.steps[time][c]) {
            r.pay[c] += s.p * t.pay[time][s.held][s.outcome];
            r.hits[c] += s.p * t.hit[time][s.held][s.outcome];
            if (t.chance_hit[s.outcome]) r.enter[c] += s.p;
        }
    return r;
}

}  // namespace

ChainFigures solve_chain(const LotteryTable& t) {
    const int k = t.classes;
    ChainFigures f;

    // Chance time: one game moves the class and the games left.
    Mat up(k), down(k);
    for (int c = 0; c < k; ++c)
        for (const Step& s : t.steps[1][c]) (t.chance_hit[s.outcome] ? up : down).at(c, s.next) += s.p;
    Mat g(k);
    for (;;) {
        g = down + up * power(g, CHANCE_GAMES);
        f.passage_iterations += 1;
        double deficit = 0;
        for (int c = 0; c < k; ++c) {
            double row = 0;
            for (int d = 0; d < k; ++d) row += g.at(c, d);
            deficit = std::fmax(deficit, 1 - row);
        }
        f.passage_deficit = deficit;
        if (deficit < PASSAGE_DEFICIT) break;
        if (f.passage_iterations == PASSAGE_ITERATIONS_MAX)
            throw std::runtime_error("chance time does not end surely at this setting");
    }
    // Expected sums over one passage, m = b + up S m with S = I + G + ... + G^9.
    Mat sum(k), gj(k, 1.0);
    for (int j = 0; j < CHANCE_GAMES; ++j, gj = gj * g) sum = sum + gj;
    Mat lhs(k, 1.0);
    const Mat up_sum = up * sum;
    for (size_t i = 0; i < lhs.a.size(); ++i) lhs.a[i] -= up_sum.a[i];
    const Rewards chance = rewards_of(t, 1);
    const Vec pass_games = solve(lhs, Vec(k, 1.0));
    const Vec pass_pay = solve(lhs, chance.pay);
    const Vec pass_hits = solve(lhs, chance.hits);
    // A whole chance time from each first class: ten passages.
    const Mat exit = power(g, CHANCE_GAMES);
    const Vec games_from = sum * pass_games, pay_from = sum * pass_pay, hits_from = sum * pass_hits;

    // Normal time: one paid game, and the chance time it may start, as one step.
    Mat step(k);
    Vec chance_games(k, 0.0), chance_pay(k, 0.0), chance_hits(k, 0.0);
    for (int c = 0; c < k; ++c)
        for (const Step& s : t.steps[0][c]) {
            if (!t.chance_hit[s.outcome]) {
                step.at(c, s.next) += s.p;
                continue;
            }
            for (int d = 0; d < k; ++d) step.at(c, d) += s.p * exit.at(s.next, d);
            chance_games[c] += s.p * games_from[s.next];
            chance_pay[c] += s.p * pay_from[s.next];
            chance_hits[c] += s.p * hits_from[s.next];
        }
    // Long-run share of each class at the start of a paid game.
    const Vec pi = dense::stationary(step);

    const Rewards normal = rewards_of(t, 0);
    const double per_paid_pay = dot(pi, normal.pay) + dot(pi, chance_pay);
    const double per_paid_hits = dot(pi, normal.hits) + dot(pi, chance_hits);
    const double per_paid_chance = dot(pi, chance_games);
    const double entries = dot(pi, normal.enter);
    f.rtp = per_paid_pay;
    f.hit_frequency = per_paid_hits / (1 + per_paid_chance);
    f.chance_share = per_paid_chance / (1 + per_paid_chance);
    f.chance_entries_per_paid_game = entries;
    f.mean_chance_games = entries > 0 ? per_paid_chance / entries : 0;
    return f;
}

}  // namespace korvane::sim
