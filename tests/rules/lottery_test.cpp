/*
 * Feeds the lottery scripted answers and checks both the state it leaves and the bounds it asked
 * for, in order. A normal draw asks for the hold test (50), then the star test (99) on a hold or a
 * fresh number (13100 at setting 0), then for many outcomes the wild (6), and a script must list
 * its answers in that order. State carries over between draws, which is how a hold can reuse the
 * number stored before it. get_win is checked apart, and a seeded generator replaces the script
 * for the long-run shares.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/debug.h"
#include "kit/random.h"
#include "rules/lottery.h"
#include "rules/titles.h"
#include "scripted_random.h"

namespace korvane {
namespace {

using test::ScriptedRandom;
using Bounds = std::vector<int>;

// first_run_state leaves lottery_number at 10000, which a hold shows as a loss. A question beyond
// the script fails the test, so an extra random call is caught even where bounds are not compared.
struct LotteryTest : ::testing::Test {
    Game g;
    ScriptedRandom rng;
    void SetUp() override {
        test::first_run_state(g);
        g.rng = &rng;
        g.play.machine_setting = 0;  // hold 50, normal 13100, chance 9000
        g.play.outcome = LOSS;
        g.play.combo = 1;
    }
};

// The bound is inclusive, so R(22) has 23 possible answers, shared 2, 3, 4, 5, 4, 3, 2 among
// settings 0 to 6. Answer 5 passes the first 2 + 3 answers and lands on setting 2.
TEST_F(LotteryTest, MachineSettingFollowsTheWeights) {
    const int expected[23] = {0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 6, 6};
    for (int r = 0; r <= 22; ++r) {
        rng.push({r});
        EXPECT_EQ(pick_machine_setting(g), expected[r]) << "r = " << r;
    }
    EXPECT_EQ(rng.bounds, Bounds(23, 22));
}

struct StoreCase {
    int drawn;
    int stored;
    int outcome;
};

// CHERRY_CHANCE starts at 1560. Numbers 1561 and 1689 still show it but are stored as 7777, while
// 1560 and 1690 just outside are kept as drawn.
TEST_F(LotteryTest, NormalFreshDrawStoresCherryChanceMiddleAs7777) {
    for (StoreCase c : {StoreCase{1561, 7777, CHERRY_CHANCE},
                        {1689, 7777, CHERRY_CHANCE},
                        {1560, 1560, CHERRY_CHANCE},
                        {1690, 1690, CHERRY_CHANCE},
                        {1559, 1559, CHERRY}}) {
        rng.bounds.clear();
        rng.push({10, c.drawn, 3});  // no hold, the draw, no wild
        draw_outcome(g, 0);
        EXPECT_EQ(g.lottery_number, c.stored) << c.drawn;
        EXPECT_EQ(g.play.outcome, c.outcome) << c.drawn;
        EXPECT_EQ(g.lottery_held, 0);
        EXPECT_EQ(rng.bounds, (Bounds{50, 13100, 6}));
    }
}

// A hold reads the stored number again instead of drawing one. 7777 lies past the winning numbers,
// so the outcome turns from CHERRY_CHANCE into LOSS.
TEST_F(LotteryTest, HoldAfterStored7777IsALoss) {
    rng.push({10, 1561, 3});
    draw_outcome(g, 0);
    rng.bounds.clear();
    rng.push({9, 1, 0});  // hold, no star, wild drawn (and won) though it is a loss
    draw_outcome(g, 0);
    EXPECT_EQ(g.play.outcome, LOSS);
    EXPECT_EQ(g.lottery_number, 7777);
    EXPECT_EQ(g.lottery_held, 1);
    EXPECT_EQ(g.play.wild_flag, 1);
    EXPECT_EQ(rng.bounds, (Bounds{50, 99, 6}));
}

TEST_F(LotteryTest, ChanceTimeStoresTheDrawAsItIs) {
    g.play.chance_time = 1;
    g.lottery_number = 5000;  // not holdable: no hold test
    rng.push({1561, 3});
    draw_outcome(g, 0);
    EXPECT_EQ(g.lottery_number, 1561);
    EXPECT_EQ(rng.bounds, (Bounds{9000, 6}));
}

// h is the scripted answer to the hold test, or -1 where no hold test may be asked.
struct ChanceHoldCase {
    int stored;
    int h;
    bool held;
    Bounds bounds;
};

// The division by three truncates, so answers 0 to 29 hold in chance time, against 0 to 9 in
// normal time.
TEST_F(LotteryTest, ChanceTimeHoldsOnlyBelow1690AndWhenHOverThreeIsBelowTen) {
    const ChanceHoldCase cases[] = {
        {1689, 29, true, {50, 6}},         // 29 / 3 = 9: held
        {1689, 30, false, {50, 9000, 6}},  // 30 / 3 = 10: fresh
        {1690, -1, false, {9000, 6}},      // never tested
        {10000, -1, false, {9000, 6}},
    };
    for (const ChanceHoldCase& c : cases) {
        g.play.chance_time = 1;
        g.lottery_number = c.stored;
        rng.bounds.clear();
        if (c.h >= 0) rng.push({c.h});
        if (!c.held) rng.push({5000});
        rng.push({3});
        draw_outcome(g, 0);
        EXPECT_EQ(g.lottery_held, c.held ? 1 : 0) << c.stored << " h " << c.h;
        EXPECT_EQ(g.lottery_number, c.held ? c.stored : 5000);
        EXPECT_EQ(rng.bounds, c.bounds) << c.stored << " h " << c.h;
    }
}

// The second argument marks a changed bet. Number 4 gives way to 10000 before it is read, so the
// held draw shows a loss. The run of 5 is lost too: 2 is what a hold makes of a run of 1.
TEST_F(LotteryTest, ChangedBetBreaksTheRunAndAHoldThenShowsALoss) {
    g.lottery_number = 4;  // a BLACK_SEVEN run
    g.play.outcome = BLACK_SEVEN;
    g.play.combo = 5;
    rng.push({0, 1, 2});
    draw_outcome(g, 1);
    EXPECT_EQ(g.play.outcome, LOSS);
    EXPECT_EQ(g.lottery_number, 10000);
    EXPECT_EQ(g.play.combo, 2);
}

// Both outcomes fix the wild flag without a question, so the script has only the hold and star
// answers.
TEST_F(LotteryTest, TopLineAndWildWildWildDrawNoWild) {
    g.lottery_number = 0;
    rng.push({0, 1});
    draw_outcome(g, 0);
    EXPECT_EQ(g.play.outcome, TOP_LINE);
    EXPECT_EQ(g.play.wild_flag, 1);
    EXPECT_EQ(rng.bounds, (Bounds{50, 99}));
    g.lottery_number = 3;
    rng.bounds.clear();
    rng.push({0, 1});
    draw_outcome(g, 0);
    EXPECT_EQ(g.play.outcome, WILD_WILD_WILD);
    EXPECT_EQ(g.play.wild_flag, 0);
    EXPECT_EQ(rng.bounds, (Bounds{50, 99}));
}

TEST_F(LotteryTest, StarChanceLightsTheStarsAndEarnsItsTitleOnce) {
    rng.push({0, 0, 3});
    draw_outcome(g, 0);
    for (int i = 41; i <= 44; ++i) EXPECT_EQ(g.lamps[i].on, 1) << i;
    EXPECT_EQ(g.lamps[40].on, 0);
    // Title flags lie in rows of seven: row 0, column 5 is index 5, the number that notice_slot
    // carries.
    EXPECT_EQ(g.title_flags[0 * 7 + 5], 1);
    EXPECT_EQ(g.notice_state, -1);
    EXPECT_EQ(g.notice_page, 0);
    EXPECT_EQ(g.notice_slot, 5);
}

TEST_F(LotteryTest, ChanceTimeHoldHasNoStarChance) {
    g.play.chance_time = 1;
    g.lottery_number = 500;
    rng.push({0, 3});
    draw_outcome(g, 0);
    EXPECT_EQ(rng.bounds, (Bounds{50, 6}));
    EXPECT_EQ(g.lamps[41].on, 0);
}

struct StreakCase {
    int previous;
    bool held;
    int loss_before, cherry_before, loss_after, cherry_after;
};

// The draw updates the streaks from the outcome it is about to replace. The cases therefore vary
// the previous outcome and keep the new one a loss: 10000 on a hold, 9000 on a fresh draw.
TEST_F(LotteryTest, StreaksFollowThePreviousOutcome) {
    const StreakCase cases[] = {
        {LOSS, false, 4, 2, 5, 2},           // a loss before: loss run grows, cherries untouched
        {CHERRY, false, 4, 2, 0, 3},         // a single cherry counts
        {CHERRY_CHANCE, false, 4, 2, 0, 0},  // a cherry chance resets the cherry count
        {BAR_A, false, 4, 2, 0, 2},         {CHERRY, true, 4, 2, 0, 2},  // held cherries do not count
        {LOSS, true, 4, 2, 5, 2},
    };
    for (const StreakCase& c : cases) {
        g.play.outcome = c.previous;
        g.play.loss_streak = c.loss_before;
        g.play.cherry_streak = c.cherry_before;
        g.lottery_number = 10000;
        if (c.held)
            rng.push({0, 1, 1});
        else
            rng.push({10, 9000, 1});
        draw_outcome(g, 0);
        EXPECT_EQ(g.play.loss_streak, c.loss_after) << c.previous << (c.held ? " held" : " fresh");
        EXPECT_EQ(g.play.cherry_streak, c.cherry_after) << c.previous << (c.held ? " held" : " fresh");
    }
}

struct ComboCase {
    int previous;
    int drawn;
    int combo_before;
    int combo_after;
};

TEST_F(LotteryTest, FreshDrawContinuesARunOnlyOnTheSameWinningOutcome) {
    const ComboCase cases[] = {
        {BAR_A, 500, 3, 4},  // the same win again
        {BAR_A, 200, 3, 1},  // another win
        {LOSS, 9000, 3, 1},  // a loss after a loss
        {BAR_A, 9000, 3, 1},
    };
    for (const ComboCase& c : cases) {
        g.play.outcome = c.previous;
        g.play.combo = c.combo_before;
        rng.push({10, c.drawn, 1});
        draw_outcome(g, 0);
        EXPECT_EQ(g.play.combo, c.combo_after) << c.previous << " then " << c.drawn;
    }
}

TEST_F(LotteryTest, BestCombosFollowHoldsAndFreshDraws) {
    g.stats_total.max_combo = 4;
    rng.push({10, 9000, 1});
    draw_outcome(g, 0);
    EXPECT_EQ(g.stats_since_start.max_combo, 1);  // a first fresh draw makes it 1
    EXPECT_EQ(g.stats_total.max_combo, 4);
    g.play.combo = 4;
    rng.push({0, 1, 1});
    draw_outcome(g, 0);
    EXPECT_EQ(g.play.combo, 5);
    EXPECT_EQ(g.stats_since_start.max_combo, 5);
    EXPECT_EQ(g.stats_total.max_combo, 5);
    EXPECT_EQ(g.stats_total.max_chance_combo, 0);

    // In chance time the run is booked under max_chance_combo alone, so max_combo stays 5 while
    // the run reaches 6.
    g.play.chance_time = 1;
    g.lottery_number = 500;
    g.play.loss_streak = 3;
    rng.push({0, 1});
    draw_outcome(g, 0);
    EXPECT_EQ(g.play.combo, 6);
    // The outcome before was a loss, which in normal time would raise the streak from 3 to 4;
    // chance time clears it.
    EXPECT_EQ(g.play.loss_streak, 0);
    EXPECT_EQ(g.stats_since_start.max_chance_combo, 6);
    EXPECT_EQ(g.stats_total.max_chance_combo, 6);
    EXPECT_EQ(g.stats_total.max_combo, 5);
}

struct WinCase {
    int outcome;
    int wild;
    int bet;
    int win_before;
    int win_after;
};

// A wild doubles BLACK_SEVEN, 80 * 2 * 1 = 160, but leaves TOP_LINE, WILD_WILD_WILD and both
// cherry outcomes at their plain pay. A win already present is multiplied by the bet as well: 7 *
// 3 = 21.
TEST(GetWin, PaysTheTableTimesTheBet) {
    const WinCase cases[] = {
        {TOP_LINE, 1, 3, 0, 3000},
        {WILD_WILD_WILD, 0, 2, 0, 600},
        {WILD_WILD_WILD, 1, 2, 0, 600},
        {BLACK_SEVEN, 1, 1, 0, 160},
        {BLACK_SEVEN, 0, 9, 0, 720},
        {SEVEN, 1, 2, 0, 200},
        {ANY_SEVEN, 0, 1, 0, 15},
        {BAR_C, 1, 1, 0, 14},
        {BAR_B, 0, 1, 0, 5},
        {BAR_A, 0, 4, 0, 12},
        {ANY_BAR, 1, 9, 0, 36},
        {CHERRY, 1, 5, 0, 5},
        {CHERRY_CHANCE, 1, 5, 0, 5},
        {CHANCE, 0, 9, 0, 0},
        {CHANCE, 1, 3, 7, 21},  // an unpaid win left by a save
    };
    for (const WinCase& c : cases) {
        Game g;
        g.play.outcome = c.outcome;
        g.play.wild_flag = c.wild;
        g.play.bet = c.bet;
        g.play.win = c.win_before;
        get_win(g);
        EXPECT_EQ(g.play.win, c.win_after) << "outcome " << c.outcome << " wild " << c.wild;
    }
}

// LOSS has no pay entry, so it is reported like -1 and 40. The multiplication by the bet still
// runs: 5 * 2 = 10.
TEST(GetWin, OutcomeOutOfRangeReportsAndGoesOn) {
    for (int outcome : {int{LOSS}, -1, 40}) {
        kit::debug_clear();
        Game g;
        g.play.outcome = outcome;
        g.play.bet = 2;
        g.play.win = 5;
        get_win(g);
        EXPECT_EQ(kit::debug_text(), "get_winエラーです\n");
        EXPECT_EQ(g.play.win, 10);
    }
}

// Long seeded runs of the lottery alone give the table's fresh-draw shares.
struct ShareCase {
    int setting;
    int chance_time;
};

class FreshShares : public ::testing::TestWithParam<ShareCase> {};

TEST_P(FreshShares, MatchTheCountsOverTheRange) {
    const ShareCase c = GetParam();
    // How many numbers each winning outcome owns, in outcome order. Running sums give the borders:
    // the first nine add up to 1510, and CHERRY's 50 leads to 1560, where CHERRY_CHANCE begins.
    static const int counts[12] = {1, 3, 8, 20, 50, 98, 220, 420, 690, 50, 170, 90};
    kit::Mt19937Random mt(20261215u + c.setting);
    Game g;
    g.rng = &mt;
    g.play.machine_setting = c.setting;
    g.play.chance_time = c.chance_time;
    g.lottery_number = 10000;
    long fresh = 0, tally[13] = {};
    for (int i = 0; i < 1500000; ++i) {
        draw_outcome(g, 0);
        // Holds repeat a stored number and would distort the shares, so they are played but not
        // counted.
        if (g.lottery_held) continue;
        fresh += 1;
        tally[g.play.outcome] += 1;
    }
    const SettingRanges& r = setting_ranges[c.setting];
    // Bounds are inclusive, hence the + 1: setting 0 in normal time has 13101 numbers, one of them
    // TOP_LINE's.
    const double range = (c.chance_time ? r.chance_range : r.normal_range) + 1.0;
    double loss = 1.0;
    for (int o = 0; o < 13; ++o) {
        // Outcome 12 gets what the twelve wins leave, at setting 0 in normal time 1 - 1820 /
        // 13101, about 0.861.
        const double p = o < 12 ? counts[o] / range : loss;
        if (o < 12) loss -= p;
        // The tolerance follows the binomial spread: with about 92 TOP_LINE hits expected, sigma
        // is about 9.6 and the band 44 either way.
        const double sigma = std::sqrt(fresh * p * (1 - p));
        EXPECT_NEAR(tally[o], fresh * p, 4.5 * sigma + 1) << "outcome " << o;
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, FreshShares,
                         ::testing::Values(ShareCase{0, 0}, ShareCase{6, 0}, ShareCase{0, 1}, ShareCase{6, 1}));

}  // namespace
}  // namespace korvane
