#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "tools/sim/par.h"

namespace korvane::sim {
namespace {

TEST(SimExact, FreshDrawReturnsOfTheTables) {
    const double normal[7] = {0.7564, 0.7741, 0.8189, 0.8616, 0.9008, 0.9437, 0.9909};
    const double chance[7] = {1.1010, 1.1389, 1.2386, 1.3211, 1.3573, 1.4155, 1.4788};
    for (int s = 0; s < 7; ++s) {
        const Exact e = exact_figures(s);
        EXPECT_NEAR(e.fresh_rtp_normal, normal[s], 0.00005) << s;
        EXPECT_NEAR(e.fresh_rtp_chance, chance[s], 0.00005) << s;
        double sum = 0;
        for (double p : e.normal) sum += p;
        EXPECT_NEAR(sum, 1.0, 1e-12);
    }
    EXPECT_NEAR(exact_figures(0).normal[OUTCOMES - 1], 0.86108, 0.000005);
}

TEST(SimRun, SameSeedSameSheetAndFreshReturnsWithinTheirIntervals) {
    Config c;
    c.games = 400000;
    c.threads = 2;
    c.seed = 9;
    const Tally a = run_setting(c, 6), b = run_setting(c, 6);
    EXPECT_EQ(to_json(c, 6, a), to_json(c, 6, b));
    EXPECT_EQ(a.games, 400000);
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

int run_sim(const std::string& args, std::string* out = nullptr) {
    const std::string cmd = std::string("\"") + KORVANE_SIM_BINARY + "\" " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        if (out) out->append(buf, n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SimCommandLine, BadArgumentsExitWithTwo) {
    for (const char* args : {"--setting 7", "--setting", "--games 0", "--games x", "--bet 10", "--threads 0",
                             "--seed -1", "--setting 1 --all-settings", "--frobnicate"})
        EXPECT_EQ(run_sim(args), 2) << args;
}

TEST(SimCommandLine, JsonArrayForAllSettings) {
    std::string out;
    ASSERT_EQ(run_sim("--all-settings --games 20000 --threads 2 --bet 3 --json", &out), 0);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), '[');
    for (const char* key : {"\"setting\": 6", "\"games\": 20000", "\"bet\": 3", "\"coins_in\"", "\"coins_out\"",
                            "\"rtp\"", "\"rtp_ci95\": [", "\"hit_frequency\"", "\"fresh\": {\"normal\": {\"draws\"",
                            "\"outcomes\": [", "\"holds\": {\"normal\"", "\"chance_times\": {\"entries\"",
                            "\"mean_games\"", "\"max_games\"", "\"volatility_index\"",
                            "\"exact\": {\"fresh_rtp_normal\": 0.756", "\"fresh_rtp_chance\""})
        EXPECT_NE(out.find(key), std::string::npos) << key;
    size_t objects = 0;
    for (size_t at = out.find("{\"setting\""); at != std::string::npos; at = out.find("{\"setting\"", at + 1))
        ++objects;
    EXPECT_EQ(objects, 7u);
}

}  // namespace
}  // namespace korvane::sim
