/*
 * Holds the simulator's block generator to the kit's generator, number for number, from the same
 * seeds. Raw numbers, ranged draws through R and the draw_until search must all agree, and the
 * game-level calls must also work with a scripted source.
 */
#include <gtest/gtest.h>

#include "kit/random.h"
#include "scripted_random.h"
#include "tools/sim/play/block_random.h"

namespace korvane {
namespace {

TEST(BlockMt19937, GivesTheKitGeneratorsNumbers) {
    for (uint32_t seed : {4357u, 0u, 1u, 20261215u, 0xffffffffu}) {
        kit::Mt19937Random kit_mt(seed);
        BlockMt19937 block(seed);
        for (int i = 0; i < 5000; ++i) ASSERT_EQ(block.next_u32(), kit_mt.next_u32()) << "seed " << seed << " #" << i;
        for (int n : {0, 1, 6, 21, 13100, 108000}) ASSERT_EQ(block.R(n), kit_mt.R(n));
    }
    BlockMt19937 reference;
    EXPECT_EQ(reference.next_u32(), 2867219139u);  // the 1998 reference, seed 4357
}

TEST(BlockMt19937, RAnswersFromWhicheverSourceTheGameHolds) {
    Game g;
    BlockMt19937 block(1);
    test::ScriptedRandom scripted{5};
    g.rng = &scripted;
    EXPECT_EQ(R(g, 9), 5);
    g.rng = &block;
    kit::Mt19937Random same(1);
    EXPECT_EQ(R(g, 100), same.R(100));
}

TEST(DrawUntil, TakesTheSameNumbersAsALoopOfR) {
    for (uint32_t seed : {3u, 99u}) {
        BlockMt19937 block(seed);
        kit::Mt19937Random plain(seed);
        Game fast, slow;
        fast.rng = &block;
        slow.rng = &plain;
        for (int i = 0; i < 2000; ++i) {
            draw_until(fast, 10, 7);
            draw_until(slow, 10, 7);
            // One more draw after each search shows that both sources stand at the same place, not
            // just that both searches ended.
            ASSERT_EQ(R(fast, 1000000), R(slow, 1000000)) << "seed " << seed << " #" << i;
        }
    }
    Game g;
    test::ScriptedRandom scripted{3, 9, 7, 2};
    g.rng = &scripted;
    draw_until(g, 10, 7);
    // The search takes 3, 9 and 7, each asked for with bound 10, and stops at the 7, leaving the 2
    // untouched.
    EXPECT_EQ(scripted.bounds, (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(scripted.left(), 1u);
}

}  // namespace
}  // namespace korvane
