// The exact paid-game figures against games played, and the player's sessions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/game.h"
#include "tools/sim/play/session.h"
#include "tools/sim/report/figures.h"

namespace korvane::sim {
namespace {

// sd is in the unit of the wins; std_error tells how far it may stray by chance and sets the
// test's tolerance.
struct Spread {
    double sd, std_error;
};

// The standard deviation of the wins, and its standard error from the spread of the
// variances of batches of consecutive paid games (holds tie neighbours together).
Spread spread_of(const std::vector<int64_t>& wins, int batches) {
    // 4000000 wins in 200 batches give 20000 each. Wins left over by the division would count in
    // the mean but in no batch.
    const size_t per = wins.size() / batches;
    double mean = 0;
    for (int64_t w : wins) mean += static_cast<double>(w);
    mean /= static_cast<double>(wins.size());
    std::vector<double> vars;
    double all = 0;
    for (int b = 0; b < batches; ++b) {
        double v = 0;
        // Deviations are taken from the mean of all wins, not the batch's own, so that equal
        // batches average to the variance of the whole run.
        for (size_t i = b * per; i < (b + 1) * per; ++i) v += (wins[i] - mean) * (wins[i] - mean);
        vars.push_back(v / static_cast<double>(per));
        all += vars.back();
    }
    const double var = all / batches;
    double spread = 0;
    for (double v : vars) spread += (v - var) * (v - var);
    // Dividing by batches - 1 gives the variance of a single batch's figure, and dividing by
    // batches again gives that of their average.
    const double var_error = std::sqrt(spread / (batches - 1) / batches);
    return {std::sqrt(var), var_error / (2 * std::sqrt(var))};  // the delta method for the root
}

#ifdef KORVANE_SANITIZE_BUILD
constexpr int64_t PAID_GAMES = 400000;  // the sanitizers slow the games tenfold
#else
constexpr int64_t PAID_GAMES = 4000000;
#endif

TEST(SimExact, PaidGameSpreadMatchesPlayedGames) {
    for (int setting : {0, 3, 6}) {
        const Exact e = exact_figures(setting);
        const std::vector<int64_t> wins = paid_game_wins(stream_seed(77, setting, 0), setting, PAID_GAMES);
        const Spread s = spread_of(wins, 200);
        // Fewer games widen std_error, so the same limit of four serves both values of PAID_GAMES.
        EXPECT_LT(std::fabs(s.sd - e.paid.win_sd), 4 * s.std_error)
            << "setting " << setting << ": played " << s.sd << " +- " << s.std_error << ", exact " << e.paid.win_sd;
        // The factor is the normal quantile that leaves 5% on each side, which makes a 90%
        // interval.
        EXPECT_NEAR(exact_volatility_index(e), 1.6448536269514722 * e.paid.win_sd, 1e-9);
    }
}

TEST(SimExact, PaidGameFiguresAgreeWithTheChain) {
    for (int setting = 0; setting < SETTINGS; ++setting) {
        const Exact e = exact_figures(setting);
        const PaidGameFigures& p = e.paid;
        EXPECT_NEAR(p.win_mean, e.chain.rtp, 1e-9) << setting;
        EXPECT_NEAR(p.chance_entries_per_paid_game, e.chain.chance_entries_per_paid_game, 1e-12) << setting;
        // chance_share is a part of all games, so dividing by the rest turns it into chance games
        // per paid game: a share of 0.2 would give 0.25.
        EXPECT_NEAR(p.games_per_paid[CHANCE_TIME], e.chain.chance_share / (1 - e.chain.chance_share), 1e-9) << setting;
        double shares = 0;
        for (int m = 0; m < MODES; ++m) {
            double odds = 0;
            // The comma keeps both sums inside the loop. odds restarts for each mode and must
            // reach 1 there, while shares runs over both modes and reaches 1 once.
            for (int o = 0; o < OUTCOMES; ++o) odds += p.outcome_odds[m][o], shares += return_share(p, m, o);
            EXPECT_NEAR(odds, 1, 1e-9) << setting << " mode " << m;
        }
        EXPECT_NEAR(shares, 1, 1e-9) << setting;
        // The top award pays 1000 bets; ANY SEVEN 15, doubled one time in seven.
        EXPECT_DOUBLE_EQ(p.outcome_pay[NORMAL_TIME][TOP_LINE], 1000);
        EXPECT_NEAR(p.outcome_pay[CHANCE_TIME][ANY_SEVEN], 15 * 8.0 / 7, 1e-12);
        EXPECT_EQ(p.outcome_pay[NORMAL_TIME][CHANCE], 0);
    }
}

// The weights add up to 23, the number of answers the lottery's setting pick can get.
TEST(SimExact, ReturnOverSettingOddsWeighsEachSettingByItsPickOdds) {
    const int odds[SETTINGS] = {2, 3, 4, 5, 4, 3, 2};
    double sum = 0;
    std::vector<Exact> all;
    for (int s = 0; s < SETTINGS; ++s) {
        all.push_back(exact_figures(s));
        sum += odds[s] * all.back().chain.rtp;
    }
    EXPECT_EQ(setting_odds(), std::vector<int>(odds, odds + SETTINGS));
    // Both forms must agree: this one is given no figures, the next gets those built above.
    EXPECT_NEAR(rtp_over_setting_odds(), sum / 23, 1e-12);
    EXPECT_NEAR(rtp_over_setting_odds(all), sum / 23, 1e-12);
    EXPECT_NEAR(rtp_over_setting_odds(), 1.8915, 0.0001);
}

// The configurations one and three differ in the threads, the last number, and must match; other
// changes the seed and must not.
TEST(SimSessions, SameSeedSameFiguresWhateverTheThreads) {
    SessionConfig one{24, 5, 1}, three{24, 5, 3}, other{24, 6, 1};
    const std::string a = sessions_json(run_sessions(one, {2}));
    EXPECT_EQ(a, sessions_json(run_sessions(three, {2})));
    EXPECT_NE(a, sessions_json(run_sessions(other, {2})));
    EXPECT_NE(a.find("\"bet\": 9"), std::string::npos);
    EXPECT_NE(a.find("\"bet\": 1"), std::string::npos);
}

TEST(SimSessions, FiguresHoldTogether) {
    const std::vector<SessionFigures> all = run_sessions(SessionConfig{40, 11, 2}, {0, 6});
    // Two settings times two bets, 1 and 9.
    ASSERT_EQ(all.size(), 4u);
    for (const SessionFigures& f : all) {
        // The comparison runs from mark to mark within one setting and bet, so it starts again
        // here.
        double out_before = 0;
        for (const SessionMark& m : f.marks) {
            EXPECT_LE(m.p5.value, m.median.value);
            EXPECT_LE(m.median.value, m.p95.value);
            EXPECT_LE(m.median.ci95.low, m.median.value);
            EXPECT_GE(m.median.ci95.high, m.median.value);
            EXPECT_LE(m.out_of_coins_ci95.low, m.out_of_coins);
            EXPECT_GE(m.out_of_coins_ci95.high, m.out_of_coins);
            EXPECT_GE(m.out_of_coins, out_before);  // a purse that ran out stays empty
            out_before = m.out_of_coins;
        }
        // After 100 games at bet 1 nobody can be out: at most 100 coins were bet.
        if (f.bet == 1) {
            EXPECT_EQ(f.marks[0].out_of_coins, 0);
        }
    }
}

}  // namespace
}  // namespace korvane::sim
