/*
 * Runs the lamp logic without any drawing. The fixture lays the lamps out dark and without music,
 * then tests call update_lamps once per frame and read the lamps back as sets of lit ring numbers.
 * The second argument steers the show: a positive number starts one, 0 goes on with whatever is
 * running, and -1 ends it. The call that starts a show also takes its step t = 0, so the frame
 * counts in the tests begin there. Shows are tried both outside chance time and over the cycle of
 * a music level, which has to come back when a show ends.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "present/lamps.h"

namespace korvane {
namespace {

// Looks at the ring alone, so a lamp outside RING_FIRST to RING_LAST that is lit by mistake goes
// unnoticed here; the last test checks some of those by index.
std::set<int> lit_ring(const Game& g) {
    std::set<int> lit;
    for (int n = RING_FIRST; n <= RING_LAST; ++n)
        if (g.lamps[n].on) lit.insert(n);
    return lit;
}

// From 1 this gives 1, 6, 11 and so on up to 36, which is eight lamps; starts 1 to 5 give eight
// each.
std::set<int> every_fifth_from(int first) {
    std::set<int> s;
    for (int n = first; n <= RING_LAST; n += 5) s.insert(n);
    return s;
}

struct LampsTest : ::testing::Test {
    Game g;
    void SetUp() override {
        init_lamps(g);
        g.bgm_level = MUSIC_NONE;
    }
    // Chance time at a music level, as the start-up restore leaves it: the first
    // frame is the one that switches the music on.
    void enter_chance_time(int level) {
        // The switch flag is up for a single update and then cleared, as leaving it set would tell
        // later updates that the music had just changed. That update already counts as the first
        // step of the level's cycle.
        g.play.chance_time = 1;
        g.bgm_level = MusicLevel(level);
        set_lamp_colours_by_level(g, level);
        g.bgm_switch = 1;
        update_lamps(g, 0);
        g.bgm_switch = 0;
    }
};

TEST_F(LampsTest, LayoutAtLoadIsDarkWithFixedPositions) {
    for (const Lamp& l : g.lamps) EXPECT_EQ(l.on, 0);
    struct {
        int i, x, y, r, gr, b;
    } cases[] = {
        {0, 70, 320, 255, 255, 255}, {1, 10, 600, 255, 255, 255},   {20, 10, 11, 255, 255, 255},
        {21, 790, 0, 255, 255, 255}, {40, 790, 589, 255, 255, 255}, {41, 385, 85, 255, 0, 0},
        {44, 415, 55, 255, 0, 0},    {45, 128, 70, 255, 255, 255},  {48, 668, 70, 255, 255, 255},
    };
    // Lamps 1 and 20 are the bottom and top of the left side, 21 and 40 the top and bottom of the
    // right side, so the numbers run up one side and down the other.
    for (auto c : cases) {
        SCOPED_TRACE(c.i);
        const Lamp& l = g.lamps[c.i];
        EXPECT_EQ(l.x, c.x);
        EXPECT_EQ(l.y, c.y);
        EXPECT_EQ(l.red, c.r);
        EXPECT_EQ(l.green, c.gr);
        EXPECT_EQ(l.blue, c.b);
    }
}

TEST_F(LampsTest, NothingLightsWithoutAShowOutsideChanceTime) {
    for (int i = 0; i < 300; ++i) update_lamps(g, 0);
    EXPECT_TRUE(lit_ring(g).empty());
}

TEST_F(LampsTest, ShowStartedInTheFrameOfTheStepTakesTwoSteps) {
    // This call lights lamps 1 and 2 as step t = 0; the next one is t = 1 and adds 3 and 4.
    update_lamps(g, 2);
    update_lamps(g, 0);
    EXPECT_EQ(lit_ring(g), (std::set<int>{1, 2, 3, 4}));
}

TEST_F(LampsTest, WaveLightsPairsAroundTheRingThenGoesOutAndEndsDark) {
    update_lamps(g, 2);
    // Twenty pairs need the steps t = 0 to 19. The start call was t = 0, so the loop begins at 1.
    for (int t = 1; t < 20; ++t) update_lamps(g, 0);
    EXPECT_EQ(lit_ring(g).size(), 40u);  // t = 19: all pairs lit
    for (int t = 20; t < 40; ++t) update_lamps(g, 0);
    EXPECT_TRUE(lit_ring(g).empty());  // t = 39: all gone out in the same order
    for (int t = 40; t <= 160; ++t) update_lamps(g, 0);
    EXPECT_TRUE(lit_ring(g).empty());
}

TEST_F(LampsTest, OddLampsShowGoesDarkAtNinety) {
    update_lamps(g, 1);
    std::set<int> odd;
    for (int n = 1; n <= 40; n += 2) odd.insert(n);
    EXPECT_EQ(lit_ring(g), odd);
    // The loop ends on t = 89, the last lit step; the single update after it is t = 90.
    for (int t = 1; t < 90; ++t) update_lamps(g, 0);
    EXPECT_EQ(lit_ring(g), odd);
    update_lamps(g, 0);
    EXPECT_TRUE(lit_ring(g).empty());
}

TEST_F(LampsTest, EveryThirdLampMovesOnEveryTenFramesInFiveColours) {
    update_lamps(g, 3);
    // The starting step sets the colours but lights nothing yet; the first group comes on one
    // frame later, at t = 1.
    EXPECT_TRUE(lit_ring(g).empty());
    EXPECT_EQ(g.lamps[6].red, 0);
    EXPECT_EQ(g.lamps[6].blue, 255);
    update_lamps(g, 0);  // t = 1
    std::set<int> third;
    for (int n = 3; n <= 40; n += 3) third.insert(n);
    EXPECT_EQ(lit_ring(g), third);
    // At t = 10 the lit group changes from 3, 6, ... 39 to 1, 4, ... 40, so the multiples of three
    // wrap round to the lamps that leave remainder 1.
    for (int t = 2; t <= 10; ++t) update_lamps(g, 0);
    std::set<int> next;
    for (int n = 1; n <= 40; n += 3) next.insert(n);
    EXPECT_EQ(lit_ring(g), next);
}

TEST_F(LampsTest, ChanceHitShowBlinksThirtyOnThirtyOff) {
    update_lamps(g, 5);
    for (int t = 1; t < 120; ++t) {
        update_lamps(g, 0);
        SCOPED_TRACE(t);
        // Integer division gives the half period: t = 1 to 29 is lit, 30 to 59 dark, 60 to 89 lit,
        // 90 to 119 dark.
        EXPECT_EQ(lit_ring(g).size(), (t / 30) % 2 == 0 ? 40u : 0u);
    }
}

TEST_F(LampsTest, RainbowColoursStayForALaterOddLampsShowOutsideChanceTime) {
    update_lamps(g, 4);
    for (int t = 1; t <= 37; ++t) update_lamps(g, 0);
    // Ending the show leaves its colours on the lamps, as there is no level colour to go back to
    // outside chance time. The copy taken next is what the later show must leave alone.
    update_lamps(g, -1);
    std::vector<Lamp> after_show(g.lamps, g.lamps + LAMP_COUNT);
    EXPECT_NE(after_show[1].green, after_show[3].green);  // a band, not one colour

    update_lamps(g, 1);
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(g.lamps[n].on, n % 2);
        EXPECT_EQ(g.lamps[n].red, after_show[n].red);
        EXPECT_EQ(g.lamps[n].green, after_show[n].green);
        EXPECT_EQ(g.lamps[n].blue, after_show[n].blue);
    }
}

TEST_F(LampsTest, RainbowBandMovesOneLampEveryThreeFrames) {
    update_lamps(g, 4);
    for (int t = 1; t <= 3; ++t) update_lamps(g, 0);  // t = 3: band shifted by one
    // Entry (1 + 1) mod 14 = 2 is yellow, entry 5 (lamp 4) indigo.
    EXPECT_EQ(g.lamps[1].red, 255);
    // Green is what tells yellow from the plain red next to it in the band, so a shift that was
    // off by one would show here.
    EXPECT_EQ(g.lamps[1].green, 255);
    EXPECT_EQ(g.lamps[1].blue, 0);
    EXPECT_EQ(g.lamps[4].red, 35);
    EXPECT_EQ(g.lamps[4].green, 71);
    EXPECT_EQ(g.lamps[4].blue, 128);
    EXPECT_EQ(lit_ring(g).size(), 40u);
}

TEST_F(LampsTest, ColourShowEndingInChanceTimeGetsTheLevelColourBack) {
    enter_chance_time(1);
    // Show 3 recolours the ring, so the yellow checked below proves that ending the show put level
    // 1's colour back, unlike outside chance time.
    update_lamps(g, 3);
    update_lamps(g, -1);
    for (int n = 1; n <= 40; ++n) {
        EXPECT_EQ(g.lamps[n].red, 255);
        EXPECT_EQ(g.lamps[n].green, 255);
        EXPECT_EQ(g.lamps[n].blue, 0);
    }
    // The cycle restarts from its beginning.
    EXPECT_EQ(lit_ring(g), every_fifth_from(1));
}

TEST_F(LampsTest, LevelOneCycleKeepsEightLampsLitSteppingEveryThirtyFrames) {
    enter_chance_time(1);
    for (int t = 0; t < 300; ++t) {
        SCOPED_TRACE(t);
        // The first two positions are compared lamp by lamp, after that just the count. The count
        // still catches a cycle that fails to wrap: every fifth lamp from 6 would be 6, 11, ...
        // 36, seven lamps instead of eight.
        if (t < 30) {
            EXPECT_EQ(lit_ring(g), every_fifth_from(1));
        } else if (t < 60) {
            EXPECT_EQ(lit_ring(g), every_fifth_from(2));
        }
        EXPECT_EQ(lit_ring(g).size(), 8u);
        update_lamps(g, 0);  // the step of t + 1
    }
}

TEST_F(LampsTest, LevelZeroFillsFromTheBottomAndEmptiesFromTheTop) {
    enter_chance_time(0);
    // -1 means not seen yet. Darkness counts only once the ring has been full, and each variable
    // keeps the first frame that qualifies.
    int first_full = -1, first_dark = -1;
    for (int t = 1; t < 180; ++t) {
        update_lamps(g, 0);
        if (first_full < 0 && lit_ring(g).size() == 40) first_full = t;
        if (first_full > 0 && first_dark < 0 && lit_ring(g).empty()) first_dark = t;
    }
    EXPECT_EQ(first_full, 57);
    EXPECT_EQ(first_dark, 147);
}

TEST_F(LampsTest, LevelTwoAlternatesOddAndEvenEveryTenFrames) {
    enter_chance_time(2);
    std::set<int> odd, even;
    for (int n = 1; n <= 40; ++n) (n % 2 ? odd : even).insert(n);
    for (int t = 1; t < 40; ++t) {
        SCOPED_TRACE(t);
        // The check comes before the update, so at t the ring has had t updates, the one in
        // enter_chance_time included. Taking 1 off makes t = 1 to 10 odd and 11 to 20 even.
        EXPECT_EQ(lit_ring(g), (t - 1) / 10 % 2 == 0 ? odd : even);
        update_lamps(g, 0);
    }
}

TEST_F(LampsTest, LightsGoOutTowardsTheCornersWhenChanceTimeFinishes) {
    enter_chance_time(0);
    g.round_phase = PHASE_CHANCE_OUT;
    // The closing sequence is timed by lamp_timer, so it is set to 0 along with the phase; the
    // update that follows is then t = 0, with the whole ring lit.
    g.lamp_timer = 0;
    update_lamps(g, 0);
    EXPECT_EQ(lit_ring(g).size(), 40u);
    std::vector<std::set<int>> out_at;  // lamps that went dark at t = 10, 20, ...
    for (int t = 1; t <= 100; ++t) {
        // Comparing the ring before and after each update shows which lamps went out in that very
        // frame. Four go every ten frames, from the middle of both sides outwards, so ten groups
        // empty all forty by t = 100.
        std::set<int> before = lit_ring(g);
        update_lamps(g, 0);
        std::set<int> gone;
        for (int n : before)
            if (!g.lamps[n].on) gone.insert(n);
        if (t % 10 == 0)
            out_at.push_back(gone);
        else
            EXPECT_TRUE(gone.empty()) << t;
    }
    ASSERT_EQ(out_at.size(), 10u);
    EXPECT_EQ(out_at.front(), (std::set<int>{10, 11, 30, 31}));
    EXPECT_EQ(out_at.back(), (std::set<int>{1, 20, 21, 40}));
    EXPECT_TRUE(lit_ring(g).empty());
}

TEST_F(LampsTest, LevelColoursAndAnUnknownLevel) {
    set_lamp_colours_by_level(g, 2);
    EXPECT_EQ(g.lamps[5].green, 0);
    // Levels -1 and 3 have no colour of their own and must leave the ring as level 2 painted it,
    // which is red.
    set_lamp_colours_by_level(g, -1);
    set_lamp_colours_by_level(g, 3);
    for (int n = 1; n <= 40; ++n) {
        EXPECT_EQ(g.lamps[n].red, 255);
        EXPECT_EQ(g.lamps[n].green, 0);
        EXPECT_EQ(g.lamps[n].blue, 0);
    }
    EXPECT_EQ(g.lamps[0].green, 255);  // the bet lamp keeps its own colour
}

TEST_F(LampsTest, ShowsAndCyclesNeverTouchTheLampsOutsideTheRing) {
    // Lamps 0 and 42 are lit beforehand to catch a show that turns them off; 45 to 48 stay dark to
    // catch one that turns them on.
    g.lamps[0].on = 1;
    g.lamps[42].on = 1;
    for (int level = -1; level <= 2; ++level) {
        // Level -1 stands for no chance time, so the shows run once without a cycle underneath and
        // then over each of the three cycles.
        g.play.chance_time = level >= 0;
        g.bgm_level = MusicLevel(level);
        for (int p = 1; p <= 5; ++p) {
            update_lamps(g, p);
            for (int t = 0; t < 200; ++t) update_lamps(g, 0);
            update_lamps(g, -1);
            for (int t = 0; t < 200; ++t) update_lamps(g, 0);
        }
    }
    EXPECT_EQ(g.lamps[0].on, 1);
    EXPECT_EQ(g.lamps[42].on, 1);
    for (int i = 45; i <= 48; ++i) EXPECT_EQ(g.lamps[i].on, 0) << i;
}

}  // namespace
}  // namespace korvane
