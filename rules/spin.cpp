// The reel motion of one game: lottery on the first frame, stop orders left to
// right at the pace of game_speed, snapping onto the chosen cells.
#include "rules/play.h"
#include "rules/reels.h"

namespace korvane {

namespace {

constexpr int SPIN_STEP_PX = 80;
constexpr int SETTLE_FRAMES = 15;

void order_stops(Game& g) {
    const int c = 30 * g.play.game_speed;
    const int f = g.spin_frames;
    if (f >= c + 10 && f < c + 130 && (f - c) % 40 == 10 && g.next_reel < 3) {
        g.reels[g.next_reel].spin_state = REEL_STOPPING;
        g.next_reel += 1;
    }
}

// A stopping reel snaps once it is within one cell of its target.
void snap_reels(Game& g) {
    for (Reel& r : g.reels) {
        if (r.spin_state != REEL_STOPPING) continue;
        const int target = r.stop_index * CELL_PX;
        if (r.position >= target - CELL_PX && r.position <= target + CELL_PX) {
            r.position = target % STRIP_PX;
            r.spin_state = REEL_STOPPED;
            g.se_request[SE_STOP] = 1;
        }
    }
}

bool all_stopped(const Game& g) {
    return g.reels[0].spin_state == REEL_STOPPED && g.reels[1].spin_state == REEL_STOPPED &&
           g.reels[2].spin_state == REEL_STOPPED;
}

}  // namespace

void update_reels(Game& g) {
    for (Reel& r : g.reels)
        if (r.spin_state != REEL_STOPPED) r.position = (r.position + SPIN_STEP_PX) % STRIP_PX;

    if (g.spin_frames == 0) {
        decide_game(g, g.bet_changed);
        for (Reel& r : g.reels) r.spin_state = REEL_SPINNING;
    } else {
        order_stops(g);
    }
    snap_reels(g);

    if (all_stopped(g)) {
        g.settle_frames += 1;
        // A loss ends at the last snap; a win lets the line stand for a moment.
        if (g.play.outcome == LOSS || g.settle_frames >= SETTLE_FRAMES) {
            g.spin_frames = 0;
            g.settle_frames = 0;
            g.next_reel = 0;
            settle_spin(g);
            if (g.play.win != 0) g.banner_mode = BANNER_WIN;
            g.round_phase = PHASE_PAY;
            return;
        }
    }
    g.spin_frames += 1;
}

}  // namespace korvane
