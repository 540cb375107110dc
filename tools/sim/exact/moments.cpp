// A paid game's win is its own pay plus, on a chance hit, the whole chance time it
// starts. The pay of a chance time and where it leaves the stored number are found
// as jets: for each pair of classes (start, end) the probability, the mean pay and
// half the mean square of the pay. Jets of passages in a row multiply like
// polynomials cut after the square, so the passage equation of the long-run figures,
// Q = D + U Q^10, is iterated on jets the same way as on probabilities.
#include "tools/sim/exact/moments.h"

#include <cmath>
#include <stdexcept>

#include "tools/sim/exact/matrix.h"

namespace korvane::sim {

namespace {

using dense::Mat;
using dense::Vec;

constexpr int CHANCE_GAMES = 10;  // games a chance hit is worth
constexpr double PASSAGE_DEFICIT = 1e-14;
constexpr int PASSAGE_ITERATIONS_MAX = 1000000;

struct Jet {
    Mat p, m1, m2;  // probability, E[pay; end], E[pay^2; end] / 2
    explicit Jet(int n, double diagonal = 0) : p(n, diagonal), m1(n), m2(n) {}
};

Jet operator*(const Jet& a, const Jet& b) {
    Jet r(a.p.n);
    r.p = a.p * b.p;
    r.m1 = a.m1 * b.p + a.p * b.m1;
    r.m2 = a.m2 * b.p + a.m1 * b.m1 + a.p * b.m2;
    return r;
}

Jet operator+(const Jet& a, const Jet& b) {
    Jet r(a.p.n);
    r.p = a.p + b.p;
    r.m1 = a.m1 + b.m1;
    r.m2 = a.m2 + b.m2;
    return r;
}

Jet power(const Jet& g, int k) {
    Jet r(g.p.n, 1.0), base = g;
    for (; k > 0; k >>= 1) {
        if (k & 1) r = r * base;
        if (k > 1) base = base * base;
    }
    return r;
}

double pay_of(const LotteryTable& t, int time, const Step& s) { return t.pay[time][s.held][s.outcome]; }
double pay_sq_of(const LotteryTable& t, int time, const Step& s) { return t.pay_sq[time][s.held][s.outcome]; }

// One chance-time passage, solved.
Jet passage_jet(const LotteryTable& t) {
    const int k = t.classes;
    Jet up(k), down(k);
    for (int c = 0; c < k; ++c)
        for (const Step& s : t.steps[1][c]) {
            Jet& j = t.chance_hit[s.outcome] ? up : down;
            j.p.at(c, s.next) += s.p;
            j.m1.at(c, s.next) += s.p * pay_of(t, 1, s);
            j.m2.at(c, s.next) += s.p * pay_sq_of(t, 1, s) / 2;
        }
    Jet q(k);
    for (int n = 1;; ++n) {
        q = down + up * power(q, CHANCE_GAMES);
        double deficit = 0;
        for (int c = 0; c < k; ++c) {
            double row = 0;
            for (int d = 0; d < k; ++d) row += q.p.at(c, d);
            deficit = std::fmax(deficit, 1 - row);
        }
        if (deficit < PASSAGE_DEFICIT) break;
        if (n == PASSAGE_ITERATIONS_MAX) throw std::runtime_error("chance time does not end surely at this setting");
    }
    return q;
}

Vec row_sums(const Mat& m) {
    Vec r(m.n, 0.0);
    for (int i = 0; i < m.n; ++i)
        for (int j = 0; j < m.n; ++j) r[i] += m.at(i, j);
    return r;
}

// Expected sums over one chance time from each first class, for a reward per game
// given by class: m = r + U S m over a passage (S = I + G + ... + G^9), then S m.
struct ChanceSums {
    Mat lhs, sum;
    ChanceSums(const LotteryTable& t, const Mat& g) : lhs(t.classes, 1.0), sum(t.classes) {
        const int k = t.classes;
        Mat up(k), gj(k, 1.0);
        for (int c = 0; c < k; ++c)
            for (const Step& s : t.steps[1][c])
                if (t.chance_hit[s.outcome]) up.at(c, s.next) += s.p;
        for (int j = 0; j < CHANCE_GAMES; ++j, gj = gj * g) sum = sum + gj;
        const Mat up_sum = up * sum;
        for (size_t i = 0; i < lhs.a.size(); ++i) lhs.a[i] -= up_sum.a[i];
    }
    Vec from_first_class(const Vec& reward) const { return sum * dense::solve(lhs, reward); }
};

// The long-run share of each class at the start of a paid game.
Vec paid_game_classes(const LotteryTable& t, const Mat& exit) {
    const int k = t.classes;
    Mat step(k);
    for (int c = 0; c < k; ++c)
        for (const Step& s : t.steps[0][c]) {
            if (!t.chance_hit[s.outcome]) {
                step.at(c, s.next) += s.p;
                continue;
            }
            for (int d = 0; d < k; ++d) step.at(c, d) += s.p * exit.at(s.next, d);
        }
    return dense::stationary(step);
}

}  // namespace

PaidGameFigures solve_paid_game(const LotteryTable& t) {
    const int k = t.classes;
    const Jet passage = passage_jet(t);
    const Jet chance = power(passage, CHANCE_GAMES);  // a whole chance time: ten passages
    const Vec c_mean = row_sums(chance.m1);
    Vec c_sq = row_sums(chance.m2);
    for (double& v : c_sq) v *= 2;
    const Vec pi = paid_game_classes(t, chance.p);

    PaidGameFigures f;
    double mean = 0, square = 0;
    // Per paid game: outcomes of the paid game itself, and the chance-time games
    // and outcomes that follow a chance hit (through the class it stores).
    Vec entries_from(k, 0.0);  // chance of entering, and the first class of chance time
    Vec first_class(k, 0.0);
    for (int c = 0; c < k; ++c)
        for (const Step& s : t.steps[0][c]) {
            const double w = pi[c] * s.p;
            const double pay = pay_of(t, 0, s);
            mean += w * pay;
            square += w * pay_sq_of(t, 0, s);
            f.outcome_odds[NORMAL_TIME][s.outcome] += w;
            f.outcome_pay[NORMAL_TIME][s.outcome] += w * pay;
            if (!t.chance_hit[s.outcome]) continue;
            mean += w * c_mean[s.next];
            square += w * (2 * pay * c_mean[s.next] + c_sq[s.next]);
            first_class[s.next] += w;
            f.chance_entries_per_paid_game += w;
        }
    f.win_mean = mean;
    f.win_sd = std::sqrt(std::fmax(0.0, square - mean * mean));

    const ChanceSums sums(t, passage.p);
    auto per_paid_game = [&](const Vec& reward) { return dense::dot(first_class, sums.from_first_class(reward)); };
    f.games_per_paid[NORMAL_TIME] = 1;
    f.games_per_paid[CHANCE_TIME] = per_paid_game(Vec(k, 1.0));
    for (int o = 0; o < OUTCOME_KINDS; ++o) {
        Vec odds(k, 0.0), pay(k, 0.0);
        for (int c = 0; c < k; ++c)
            for (const Step& s : t.steps[1][c])
                if (s.outcome == o) odds[c] += s.p, pay[c] += s.p * pay_of(t, 1, s);
        f.outcome_odds[CHANCE_TIME][o] = per_paid_game(odds);
        f.outcome_pay[CHANCE_TIME][o] = per_paid_game(pay);
    }
    // Counts and pay sums per paid game become chances per game and mean pays.
    for (int m = 0; m < MODES; ++m)
        for (int o = 0; o < OUTCOME_KINDS; ++o) {
            const double n = f.outcome_odds[m][o];
            f.outcome_pay[m][o] = n > 0 ? f.outcome_pay[m][o] / n : 0;
            f.outcome_odds[m][o] = f.games_per_paid[m] > 0 ? n / f.games_per_paid[m] : 0;
        }
    return f;
}

double return_share(const PaidGameFigures& f, int mode, int outcome) {
    return f.win_mean > 0
               ? f.outcome_odds[mode][outcome] * f.outcome_pay[mode][outcome] * f.games_per_paid[mode] / f.win_mean
               : 0;
}

}  // namespace korvane::sim
