/*
 * Plays the spin phase frame by frame with scripted random numbers and checks when each reel is
 * ordered to stop, when it snaps to its cell, and what the finished spin leaves in the game. The
 * fixture prepares a game at the start of a spin; a test then sets the stored number and the
 * script, which must be in place before run_spin because the outcome is drawn during the run. The
 * last two tests call update_reels directly to look at a single frame.
 */
#include <gtest/gtest.h>

#include "rules/reels.h"
#include "rules/round.h"
#include "scripted_random.h"

namespace korvane {
namespace {

using test::ScriptedRandom;

// The game keeps a plain pointer to rng, so both live side by side in the fixture.
struct SpinTest : ::testing::Test {
    Game g;
    ScriptedRandom rng;
    void SetUp() override {
        test::first_run_state(g);
        g.rng = &rng;
        g.round_phase = PHASE_SPIN;
        g.play.bet = 3;
        g.play.outcome = LOSS;
    }
    // A held BAR_A (stored 500) whose stops are (0, 0, 0): R(4) never 0, R(1) = 1.
    void script_bar_a() {
        // The leading 0 answers the hold draw and keeps the stored 500; the ones after it are for
        // the wild and the line.
        g.lottery_number = 500;
        rng.push({0, 1, 1, 1, 1, 1, 1, 1, 1});
    }
    // Frames of update_reels until the spin ends; the frame numbers (spin_frames at the
    // start of each frame) at which each reel was ordered and snapped.
    struct Trace {
        // -1 means the event was not seen.
        int ordered[3] = {-1, -1, -1};
        int snapped[3] = {-1, -1, -1};
        int frames = 0;
        int stop_sounds = 0;
    };
    Trace run_spin() {
        Trace t;
        // The cap of 1000 frames turns a spin that does not end into a failed check instead of a
        // hang.
        while (g.round_phase == PHASE_SPIN && t.frames < 1000) {
            // Frame number and reel states are read before the update, since the frame that ends
            // the spin resets spin_frames to 0.
            const int f = g.spin_frames;
            int before[3];
            for (int i = 0; i < 3; ++i) before[i] = g.reels[i].spin_state;
            // Cleared before every frame, so a request found afterwards was made in this one.
            g.se_request[SE_STOP] = 0;
            update_round(g);
            t.frames += 1;
            for (int i = 0; i < 3; ++i) {
                // A reel ordered and snapped in the same frame goes from 1 straight to 0 and is
                // recorded by both lines.
                if (before[i] == 1 && g.reels[i].spin_state != 1) t.ordered[i] = f;
                if (before[i] != 0 && g.reels[i].spin_state == 0) t.snapped[i] = f;
            }
            int snaps = 0;
            for (int i = 0; i < 3; ++i) snaps += before[i] != 0 && g.reels[i].spin_state == 0;
            if (snaps > 0) {
                EXPECT_EQ(g.se_request[SE_STOP], 1);
            }
            t.stop_sounds += snaps;
        }
        return t;
    }
};

TEST_F(SpinTest, StopOrdersFollowTheGameSpeed) {
    const int left_order[3] = {10, 40, 70};
    for (int speed = 0; speed <= 2; ++speed) {
        // Starts over for each speed, since the previous run has left the spin phase.
        SetUp();
        g.play.game_speed = GameSpeed(speed);
        script_bar_a();
        Trace t = run_spin();
        EXPECT_EQ(t.ordered[0], left_order[speed]) << "speed " << speed;
        EXPECT_EQ(t.ordered[1], left_order[speed] + 40);
        EXPECT_EQ(t.ordered[2], left_order[speed] + 80);
        EXPECT_EQ(t.stop_sounds, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(g.reels[i].position, 0);
            EXPECT_GE(t.snapped[i], t.ordered[i]);
            // A full turn is 22 cells of 121 units, 2662 in all. At 80 units a frame that takes
            // 33.3 frames, so a reel reaches its cell within 34 frames of the order.
            EXPECT_LE(t.snapped[i], t.ordered[i] + 34);
        }
    }
}

TEST_F(SpinTest, AWinRestsFifteenFramesAndIsCounted) {
    script_bar_a();
    g.play.game_speed = SPEED_FAST;
    Trace t = run_spin();
    EXPECT_EQ(t.frames - 1 - t.snapped[2], 14);  // the last snap frame counts as the first
    EXPECT_EQ(g.round_phase, PHASE_PAY);
    EXPECT_EQ(g.play.win, 9);
    EXPECT_EQ(g.banner_mode, 2);
    // The counters must be back at zero here, or the next spin would start with its orders already
    // due.
    EXPECT_EQ(g.spin_frames, 0);
    EXPECT_EQ(g.next_reel, 0);
    EXPECT_EQ(g.settle_frames, 0);
    for (const StatsBlock& s : {g.stats_total, g.stats_since_start}) {
        EXPECT_EQ(s.plays, 1);
        EXPECT_EQ(s.coins_in, 3);
        EXPECT_EQ(s.coins_out, 9);
    }
}

TEST_F(SpinTest, ALossEndsInTheFrameOfTheLastSnapAndKeepsTheBanner) {
    g.banner_mode = BANNER_GOOD_LUCK;
    g.play.chance_time = 1;  // chance-time games cost nothing
    g.lottery_number = 9000;
    rng.set_fallback(1);                    // fresh LOSS 9000 needs: draw, wild, then the line
    rng.push({9000, 1, 1, 0, 3, 1, 5, 6});  // line (3, 5, 6): no win
    Trace t = run_spin();
    // Without a win there is no rest: the frame of the last snap is also the last frame of the
    // spin.
    EXPECT_EQ(t.frames - 1, t.snapped[2]);
    EXPECT_EQ(g.banner_mode, 1);
    EXPECT_EQ(g.stats_total.plays, 1);
    EXPECT_EQ(g.stats_total.coins_in, 0);
}

TEST_F(SpinTest, SnapWindowIsOneCellEitherSideWithoutWrapping) {
    struct Case {
        int stop, position;
        bool snaps;
    };
    // The position is the one after the frame's move, and both window edges are included. Stop 5
    // lies at 605, so 484 and 726 snap while 483 and 727 do not. For stop 0, 2541 and 2661 are
    // close to the end of the turn but still count as far away.
    for (Case c : {Case{0, 0, true},
                   {0, 121, true},
                   {0, 122, false},
                   {0, 2541, false},
                   {0, 2661, false},
                   {5, 484, true},
                   {5, 483, false},
                   {5, 726, true},
                   {5, 727, false},
                   {21, 2661, true}}) {
        Game s;
        s.round_phase = PHASE_SPIN;
        s.spin_frames = 50;  // no order is due at speed 2; reel 0 is already stopping
        s.play.game_speed = SPEED_SLOW;
        // Set back by 80 units because update_reels moves the reel before it tests the window.
        s.reels[0] = Reel{c.position - 80, REEL_STOPPING, c.stop};
        s.reels[1].spin_state = s.reels[2].spin_state = REEL_SPINNING;
        update_reels(s);
        EXPECT_EQ(s.reels[0].spin_state == 0, c.snaps) << "stop " << c.stop << " at " << c.position;
        if (c.snaps) {
            EXPECT_EQ(s.reels[0].position, c.stop * 121);
        }
    }
}

// The reel goes from 2582 by 80 to 2662, a full turn, which is position 0 and the centre of its
// stop. Tested before the move, 2582 would lie outside the window, because the window does not
// wrap.
TEST_F(SpinTest, AReelOrderedInsideItsWindowSnapsAtOnce) {
    g.spin_frames = 40;                         // speed 1 orders the left reel now
    g.reels[0] = Reel{2582, REEL_SPINNING, 0};  // moves to 0 this frame
    g.reels[1].spin_state = g.reels[2].spin_state = REEL_SPINNING;
    update_reels(g);
    EXPECT_EQ(g.reels[0].spin_state, 0);
    EXPECT_EQ(g.reels[0].position, 0);
    EXPECT_EQ(g.se_request[SE_STOP], 1);
}

}  // namespace
}  // namespace korvane
