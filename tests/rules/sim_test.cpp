/*
 * Checks the exact return figures of the game against reference tables and against seeded
 * simulation runs, then drives the built simulator as a separate process. The in-process tests
 * take exact_figures, the lottery step table or a Tally from run_setting and compare them within
 * rounding or statistical tolerances. The command-line tests go through run_sim, which hands back
 * the exit code and, on request, the captured output.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "state/game.h"
#include "tools/sim/report/figures.h"

namespace korvane::sim {
namespace {

// The tolerance 0.00005 is half a unit in the fourth decimal, so a figure passes when it rounds to
// the tabled value.
TEST(SimExact, FreshDrawReturnsOfTheTables) {
    const double normal[7] = {0.7564, 0.7741, 0.8189, 0.8616, 0.9008, 0.9437, 0.9909};
    const double chance[7] = {1.1010, 1.1389, 1.2386, 1.3211, 1.3573, 1.4155, 1.4788};
    for (int s = 0; s < 7; ++s) {
        const Exact e = exact_figures(s);
        EXPECT_NEAR(e.fresh_rtp_normal, normal[s], 0.00005) << s;
        EXPECT_NEAR(e.fresh_rtp_chance, chance[s], 0.00005) << s;
        // The outcomes of a fresh draw exclude each other and cover all cases, so their
        // probabilities must add up to 1; a lost or doubled range of numbers shows here even if
        // the return barely moves.
        double sum = 0;
        for (double p : e.normal) sum += p;
        EXPECT_NEAR(sum, 1.0, 1e-12);
    }
    EXPECT_NEAR(exact_figures(0).normal[OUTCOMES - 1], 0.86108, 0.000005);
}

// The chain against a seeded run: a wrong class of stored number, a missed hold or a
// miscounted extension moves these by far more than four standard errors.
TEST(SimExact, LongRunFiguresAgreeWithASeededRun) {
#ifdef KORVANE_SANITIZE_BUILD
    // GTEST_SKIP returns from the test body, so the long runs below do not start in a sanitizer
    // build although they are still compiled.
    GTEST_SKIP() << "2*10^7 games a setting take minutes under the sanitizers";
#endif
    Config c;
    c.games = 20000000;
    c.threads = 2;
    c.seed = 20261215;
    // Lowest, middle and highest of the seven settings, to bound the running time.
    for (int setting : {0, 3, 6}) {
        const ChainFigures exact = exact_figures(setting).chain;
        const Tally t = run_setting(c, setting);
        const struct {
            const char* name;
            Estimate mc;
            double exact;
        } figures[] = {{"return", rtp_estimate(t), exact.rtp},
                       {"hit frequency", hit_frequency_estimate(t), exact.hit_frequency},
                       {"chance share", chance_share_estimate(t), exact.chance_share}};
        for (const auto& f : figures) {
            // A zero standard error would make the tolerance below zero as well, and that
            // comparison would then say nothing about the figures, so the test stops here first.
            ASSERT_GT(f.mc.std_error, 0) << f.name;
            EXPECT_LT(std::fabs(f.mc.value - f.exact), 4 * f.mc.std_error)
                << "setting " << setting << " " << f.name << ": run " << f.mc.value << ", exact " << f.exact;
        }
    }
}

// All seven figures are gathered before any check because the last loop compares each setting with
// its neighbour.
TEST(SimExact, EveryChanceTimeAccountedForAndFiguresInRange) {
    ChainFigures all[7];
    for (int s = 0; s < 7; ++s) all[s] = exact_figures(s).chain;
    for (int s = 0; s < 7; ++s) {
        const ChainFigures& f = all[s];
        EXPECT_LT(f.passage_deficit, 1e-13) << s;
        EXPECT_GT(f.hit_frequency, 0) << s;
        EXPECT_LT(f.chance_share, 1) << s;
        // A chance time is 10 games and 10 more for each extension.
        EXPECT_GT(f.mean_chance_games, 10) << s;
        // With E entries per paid game and a mean of M games each, one paid game brings E*M chance
        // games, so their share of all games is E*M / (1 + E*M). For example, E = 0.01 and M = 20
        // give 0.2 / 1.2, or one game in six.
        EXPECT_NEAR(f.chance_share,
                    f.chance_entries_per_paid_game * f.mean_chance_games /
                        (1 + f.chance_entries_per_paid_game * f.mean_chance_games),
                    1e-12)
            << s;
    }
    // Better settings pay more in the long run as well.
    for (int s = 1; s < 7; ++s) EXPECT_GT(all[s].rtp, all[s - 1].rtp) << s;
}

// The stored numbers the rules single out: a held 7777 or 10000 is a LOSS in normal
// time, 1560..1689 can be held in chance time and 1690 and above cannot.
TEST(SimExact, StoredNumbersFallIntoTheirClasses) {
    const LotteryTable t = read_lottery(3);
    EXPECT_EQ(t.example[t.start_class], 10000);
    // Finds a class by its representative number alone, not by membership, so it works just for
    // numbers the table stores as examples. The -1 for no match must not reach the step table as
    // an index, which is why both results are asserted below.
    auto class_with_example = [&](int n) {
        for (int c = 0; c < t.classes; ++c)
            if (t.example[c] == n) return c;
        return -1;
    };
    const int cherry_chance_held = class_with_example(1560), cherry_chance_fresh = class_with_example(1690);
    ASSERT_GE(cherry_chance_held, 0);
    ASSERT_GE(cherry_chance_fresh, 0);
    // Total probability that a class keeps its number; time 0 is normal time and 1 is chance time.
    auto holds = [&](int time, int c) {
        double p = 0;
        for (const Step& s : t.steps[time][c]) p += s.held ? s.p : 0;
        return p;
    };
    EXPECT_NEAR(holds(1, cherry_chance_held), 30.0 / 43, 1e-12);
    EXPECT_EQ(holds(1, cherry_chance_fresh), 0);
    EXPECT_EQ(holds(1, t.start_class), 0);
    EXPECT_NEAR(holds(0, t.start_class), 10.0 / 43, 1e-12);
    // Reads as an implication: if the step is a hold, its outcome must be LOSS.
    for (const Step& s : t.steps[0][t.start_class]) EXPECT_TRUE(!s.held || s.outcome == LOSS);
    // A fresh normal-time CHERRY_CHANCE of 1561..1689 stores 7777: 129 of its 170 numbers
    // leave the LOSS class behind them.
    double to_loss = 0;
    for (const Step& s : t.steps[0][t.start_class])
        if (!s.held && s.outcome == CHERRY_CHANCE && s.next == t.start_class) to_loss += s.p;
    // A fresh draw happens in 33 of 43 cases, and 1561..1689 are 129 of its 11501 numbers, so the
    // product is 33/43 * 129/11501 = 99/11501, about 0.0086.
    EXPECT_NEAR(to_loss, (1 - 10.0 / 43) * 129 / 11501, 1e-12);
}

TEST(SimRun, SameSeedSameSheetAndFreshReturnsWithinTheirIntervals) {
    Config c;
    c.games = 400000;
    c.threads = 2;
    c.seed = 9;
    const Tally a = run_setting(c, 6), b = run_setting(c, 6);
    // Comparing the whole JSON text covers every reported figure at once, and with two threads it
    // also shows that scheduling does not leak into the result.
    EXPECT_EQ(to_json(c, 6, a).text(), to_json(c, 6, b).text());
    EXPECT_EQ(a.games, 400000);
    // Every game is either a draw or a hold, in normal or in chance time, so the four counters
    // must add up to the games played.
    EXPECT_EQ(a.fresh[0].draws + a.fresh[0].holds + a.fresh[1].draws + a.fresh[1].holds, a.games);
    const Exact e = exact_figures(6);
    // Wide enough (about 4 standard errors) that a correct game fails once in ten thousand runs.
    const Interval n = fresh_rtp_ci95(a.fresh[0]);
    EXPECT_NEAR(fresh_rtp(a.fresh[0]), e.fresh_rtp_normal, 2 * (n.high - n.low));
    const Interval ch = fresh_rtp_ci95(a.fresh[1]);
    EXPECT_NEAR(fresh_rtp(a.fresh[1]), e.fresh_rtp_chance, 2 * (ch.high - ch.low));
    EXPECT_GT(a.chance_entries, 0);
    EXPECT_GE(a.chance_max_games, 10);
    const Interval r = rtp_ci95(a);
    EXPECT_LT(r.low, rtp(a));
    EXPECT_GT(r.high, rtp(a));
}

// Runs the simulator through the shell, which splits args into words, so one string can carry
// several options. Returns the exit code, or -1 when the process could not be started or did not
// exit normally; the callers expect 0 or 2, so -1 fails them. Error output is dropped.
int run_sim(const std::string& args, std::string* out = nullptr) {
    const std::string cmd = std::string("\"") + KORVANE_SIM_BINARY + "\" " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    // Reads to the end even when the caller wants no output: closing the pipe early could kill a
    // child that is still writing and spoil its exit code.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        if (out) out->append(buf, n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SimCommandLine, BadArgumentsExitWithTwo) {
    // Each string is one run: values out of range, missing or not numeric, unknown options, and
    // options that exclude each other. Shards count from 1, so both 0/3 and 4/3 are out of range.
    for (const char* args : {"--setting 7", "--setting", "--games 0", "--games x", "--bet 10", "--threads 0",
                             "--seed -1", "--setting 1 --all-settings", "--frobnicate", "--shard 0/3", "--shard 4/3",
                             "--shard 3", "--shard 1/2 --threads 2", "--exact --report r.html", "merge --frobnicate"})
        EXPECT_EQ(run_sim(args), 2) << args;
}

TEST(SimCommandLine, JsonArrayForAllSettings) {
    std::string out;
    ASSERT_EQ(run_sim("--all-settings --games 20000 --threads 2 --bet 3 --json", &out), 0);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), '[');
    // Keys are looked up as plain text anywhere in the array, so order and nesting are not
    // checked. The 0.756 is the start of setting 0's 0.7564, which ties the output to the exact
    // figures.
    for (const char* key :
         {"\"setting\": 6", "\"games\": 20000", "\"bet\": 3", "\"coins_in\"", "\"coins_out\"", "\"rtp\"",
          "\"rtp_ci95\": [", "\"hit_frequency\"", "\"fresh\": {\"normal\": {\"draws\"", "\"outcomes\": [",
          "\"holds\": {\"normal\"", "\"chance_times\": {\"entries\"", "\"mean_games\"", "\"max_games\"",
          "\"volatility_index\"", "\"exact\": {\"fresh_rtp_normal\": 0.756", "\"fresh_rtp_chance\""})
        EXPECT_NE(out.find(key), std::string::npos) << key;
    size_t objects = 0;
    // Counts the objects by their opening text, restarting one character past each hit so that the
    // search moves on.
    for (size_t at = out.find("{\"setting\""); at != std::string::npos; at = out.find("{\"setting\"", at + 1))
        ++objects;
    EXPECT_EQ(objects, 7u);
}

}  // namespace
}  // namespace korvane::sim
