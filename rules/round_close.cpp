// Closing mid-round: the rest of the round booked without frames. Each step does
// what the frame-driven phase would do with the game's money and chance time;
// sounds, lamps and banners are left out, since nothing more is shown.
#include <algorithm>

#include "rules/play.h"
#include "rules/round.h"

namespace korvane {

namespace {

// The payout phase: count what is still owed, then leave it as the payout would.
RoundPhase close_payout(Game& g) {
    PlayState& p = g.play;
    // Before the first payout frame nothing is counted; in the chance-time pause
    // after the count everything is.
    const int owed = (g.pay_step == 0 && g.pay_wait == 0) ? p.win : p.pay_rest;
    p.credit = saturating_add(p.credit, std::max(owed, 0));
    p.pay_rest = 0;
    g.pay_step = 0;
    g.pay_wait = 0;
    const RoundEnd end = round_end(p);
    book_round_end(g, end);
    return phase_after(end);
}

}  // namespace

void close_round(Game& g) {
    RoundPhase phase = static_cast<RoundPhase>(g.round_phase);
    if (phase == PHASE_SPIN) {
        if (g.spin_frames == 0) return;  // the lottery has not run: no game was played
        // The reels would have stopped on the cells already chosen.
        settle_spin(g);
        g.spin_frames = 0;
        g.settle_frames = 0;
        g.next_reel = 0;
        for (Reel& r : g.reels) r.spin_state = REEL_STOPPED;
        g.pay_step = 0;
        g.pay_wait = 0;
        phase = PHASE_PAY;
    }
    if (phase == PHASE_PAY) phase = close_payout(g);
    g.round_phase = run_round_to_rest(g, phase);
    g.banner_timer = 0;
}

}  // namespace korvane
