// The simulator's generator takes short cuts (no call per number, a vector scan for
// the cherry search) and the rules a table for the line check. A game played with
// it must be the very game the kit's generator plays from the same seed.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "kit/random.h"
#include "rules/lottery.h"
#include "rules/play.h"
#include "state/hooks.h"
#include "tools/sim/play/block_random.h"

namespace korvane {
namespace {

// Builds one of the two games to compare. Everything but the generator is set alike, and the
// silent hooks stand in for presentation. The Game keeps only a pointer to rng, so the generator
// must outlive it.
std::unique_ptr<Game> seeded_game(kit::RandomSource& rng, int setting) {
    auto g = std::make_unique<Game>();
    g->rng = &rng;
    g->hooks = &silent_hooks();
    g->play.machine_setting = setting;
    g->lottery_number = 10000;
    g->bgm_level = MUSIC_NONE, g->bgm_loaded_level = -1;
    return g;
}

// Everything a game may change.
void expect_same_state(const Game& a, const Game& b, int game) {
    // Comparing raw bytes covers every field of the struct, including ones added later, and any
    // padding as well.
    ASSERT_EQ(0, std::memcmp(&a.play, &b.play, sizeof a.play)) << "game " << game;
    ASSERT_EQ(0, std::memcmp(&a.stats_total, &b.stats_total, sizeof a.stats_total)) << "game " << game;
    ASSERT_EQ(0, std::memcmp(&a.stats_since_start, &b.stats_since_start, sizeof a.stats_since_start));
    ASSERT_EQ(0, std::memcmp(a.title_flags, b.title_flags, sizeof a.title_flags)) << "game " << game;
    ASSERT_EQ(a.lottery_number, b.lottery_number) << "game " << game;
    ASSERT_EQ(a.lottery_held, b.lottery_held);
    ASSERT_EQ(a.title_prev_outcome, b.title_prev_outcome);
    ASSERT_EQ(a.notice_state, b.notice_state);
    ASSERT_EQ(a.notice_page, b.notice_page);
    ASSERT_EQ(a.notice_slot, b.notice_slot);
    for (int r = 0; r < 3; ++r) ASSERT_EQ(a.reels[r].stop_index, b.reels[r].stop_index) << "game " << game;
    ASSERT_EQ(a.prev_left_stop, b.prev_left_stop);
    ASSERT_EQ(a.prev_mid_stop, b.prev_mid_stop);
    for (int i = 0; i < LAMP_COUNT; ++i) {
        ASSERT_EQ(a.lamps[i].on, b.lamps[i].on) << "lamp " << i;
        ASSERT_EQ(a.lamps[i].red, b.lamps[i].red) << "lamp " << i;
    }
    ASSERT_EQ(a.bgm_level, b.bgm_level);
    ASSERT_EQ(a.bgm_loaded_level, b.bgm_loaded_level);
    ASSERT_EQ(a.bgm_switch, b.bgm_switch);
}

TEST(BlockFastPath, SeededGamesMatchTheKitGenerator) {
    for (uint32_t seed : {1u, 77u, 20261215u}) {
        for (int setting : {0, 3, 6}) {
            BlockMt19937 block(seed);
            kit::Mt19937Random plain(seed);
            auto fast = seeded_game(block, setting);
            auto slow = seeded_game(plain, setting);
            for (int i = 0; i < 60000; ++i) {
                // A bet change now and then, and a few bets, so that holds of the
                // changed-bet number and the larger payouts come up too.
                const int bet = 1 + (i / 5000) % 3;
                // The bet runs 1, 2, 3 and round again in stretches of 5000 games, so the change
                // is flagged at games 0, 5000, 10000 and so on.
                const int changed = i % 5000 == 0 ? 1 : 0;
                for (Game* g : {fast.get(), slow.get()}) {
                    // Chance time keeps its bet and passes no change, so a new bet that falls due
                    // then waits until it is over.
                    if (!g->play.chance_time) g->play.bet = bet;
                    g->play.credit = 0;
                    play_game_unframed(*g, g->play.chance_time ? 0 : changed);
                }
                expect_same_state(*fast, *slow, i);
                // A failed ASSERT in expect_same_state leaves only that function, so the loop has
                // to stop itself.
                if (HasFatalFailure()) return;
            }
            // Equal next numbers show that both games used up the same count of random numbers,
            // which the state alone would not tell.
            EXPECT_EQ(block.next_u32(), plain.next_u32()) << "seed " << seed << " setting " << setting;
        }
    }
}

// r_window gives the run of raw numbers for which R(n) answers v, as a start and a length. The
// test compares it with range_of at both ends of the run, one step to either side, and at the
// limits of 32 bits.
TEST(BlockFastPath, WindowHoldsExactlyTheNumbersThatAnswerTheValue) {
    struct Case {
        int n, v;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{1, 1}, Case{2, 2}, Case{10, 7}, Case{10, 0}, Case{21, 13},
                         Case{13100, 13100}, Case{2147483646, 5}}) {
        const RWindow w = r_window(c.n, c.v);
        const uint32_t edges[] = {0u,
                                  1u,
                                  w.lo - 1,
                                  w.lo,
                                  w.lo + 1,
                                  static_cast<uint32_t>(w.lo + w.span - 1),
                                  static_cast<uint32_t>(w.lo + w.span),
                                  0x7fffffffu,
                                  0x80000000u,
                                  0xffffffffu};
        for (uint32_t x : edges) {
            // Unsigned subtraction checks both ends at once: an x below lo wraps round to a large
            // value and falls outside. A span above 0xffffffff takes in every 32-bit number, as
            // with n = 0, where 0 is the only answer.
            const bool inside = w.span > 0xffffffffu || x - w.lo < w.span;
            EXPECT_EQ(inside, BlockMt19937::range_of(x, c.n) == c.v) << c.n << " " << c.v << " x=" << x;
        }
    }
}

TEST(BlockFastPath, SkipUntilMatchesALoopOfROverManyBlocks) {
    struct Case {
        int n, v;
    };
    // The cases run from a hit on every number (n = 0) to one in about a hundred (n = 99), where
    // 3000 searches run through some 300000 numbers and so cross many block ends.
    for (const Case c : {Case{10, 7}, Case{0, 0}, Case{1, 1}, Case{99, 0}, Case{21, 21}}) {
        BlockMt19937 block(c.n * 31 + c.v);
        kit::Mt19937Random plain(c.n * 31 + c.v);
        for (int i = 0; i < 3000; ++i) {
            block.draw_until(c.n, c.v);
            while (plain.R(c.n) != c.v) {
            }
            // The search must use up the matching number and nothing after it; one number too many
            // or too few shows up here.
            ASSERT_EQ(block.next_u32(), plain.next_u32()) << c.n << " " << c.v << " #" << i;
        }
    }
}

// The processor here may have AVX2; the code for those without must agree too.
TEST(BlockFastPath, BaselineBlocksGiveTheSameNumbers) {
    // The switch is static and so holds for every generator, which is why it is set before any is
    // built and turned back at the end.
    BlockMt19937::use_baseline_code(true);
    EXPECT_STREQ(BlockMt19937::refill_kind(), "baseline");
    for (uint32_t seed : {4357u, 5u}) {
        BlockMt19937 block(seed);
        kit::Mt19937Random plain(seed);
        for (int i = 0; i < 3000; ++i) {
            ASSERT_EQ(block.next_u32(), plain.next_u32()) << "seed " << seed << " #" << i;
            // Mixing searches with single draws makes the searches begin at changing places within
            // a block.
            block.draw_until(10, 7);
            while (plain.R(10) != 7) {
            }
        }
    }
    BlockMt19937::use_baseline_code(false);
}

// The outcome is found by counting bounds rather than by a search that stops early.
TEST(BlockFastPath, OutcomeOfEveryLotteryNumber) {
    // The highest lottery number of each outcome. A number belongs to the first entry it does not
    // exceed: 4 to 11 give outcome 2, and 12 gives outcome 3. Negative numbers and those from 1820
    // up are a LOSS.
    const int last_of[12] = {0, 3, 11, 31, 81, 179, 399, 819, 1509, 1559, 1729, 1819};
    for (int x = -3; x <= 13200; ++x) {
        int expected = LOSS;
        for (int o = 0; o < 12 && x >= 0; ++o)
            if (x <= last_of[o]) {
                expected = o;
                break;
            }
        ASSERT_EQ(outcome_of_number(x), expected) << x;
    }
    EXPECT_EQ(outcome_of_number(2147483647), LOSS);
    // The lowest int, written as a subtraction because 2147483648 does not fit in an int.
    EXPECT_EQ(outcome_of_number(-2147483647 - 1), LOSS);
}

}  // namespace
}  // namespace korvane
