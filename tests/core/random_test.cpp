/*
 * Checks the random generator against known values for one seed and the frame clock against worked
 * waits. Two generators with the same seed stay in step, so one can predict the other.
 */
#include <gtest/gtest.h>

#include "kit/clock.h"
#include "kit/random.h"

TEST(Random, ReferenceInitialisationKnownAnswer) {
    kit::Mt19937Random mt(4357);
    EXPECT_EQ(mt.next_u32(), 2867219139u);
    EXPECT_EQ(mt.next_u32(), 1585203162u);
    EXPECT_EQ(mt.next_u32(), 3113124129u);
}

TEST(Random, RIsTheUpperHalfOfTheProduct) {
    kit::Mt19937Random a(4357), b(4357);
    // Even n = 0 must use up one draw, or b falls behind a. The third draw meets n = 22:
    // 3113124129 * 23 >> 32 is 16.
    for (int n : {0, 1, 22, 108000, 13100}) {
        uint64_t r = a.next_u32();
        EXPECT_EQ(b.R(n), static_cast<int>((r * (uint64_t(n) + 1)) >> 32));
    }
}

TEST(Random, RStaysInRange) {
    kit::Mt19937Random mt(1);
    for (int i = 0; i < 10000; ++i) {
        int v = mt.R(6);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 6);
    }
}

TEST(Clock, FramePacingNeverSleepsMoreThan16) {
    struct Case {
        uint32_t start, now;
        int wait;
    };
    const Case cases[] = {
        {1000, 1000, 16},
        {1000, 1005, 11},
        {1000, 1016, 0},
        {1000, 1100, 0},
        {kit::CLOCK_MASK - 4, 3, 8},  // wrapped: 8 ms elapsed
        {kit::CLOCK_MASK, 20, 0},     // wrapped: 21 ms elapsed
        {5, 3, 0},                    // "earlier" than the start: a wrap of almost 2^31
    };
    // The start and now values identify the failing row.
    for (const Case& c : cases) EXPECT_EQ(kit::frame_wait_ms(c.start, c.now), c.wait) << c.start << " " << c.now;
}
