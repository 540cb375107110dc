#include "rules/round.h"

#include "rules/bet.h"
#include "rules/play.h"
#include "rules/reels.h"
#include "rules/titles.h"
#include "state/hooks.h"

namespace korvane {

namespace {

constexpr int BANNER_FRAMES = 300;
constexpr int CHANCE_PAUSE_FRAMES = 30;
constexpr int LATE_COUNT_STEP = 300;

// The fanfare and the lamp show grow with the win.
void start_fanfare(Game& g) {
    const int win = g.play.win;
    int slot = SE_WIN0, show = LAMPS_STEP;
    if (win >= 1500)
        slot = SE_WIN4, show = SHOW_RAINBOW;
    else if (win >= 500)
        slot = SE_WIN3, show = SHOW_FIVE_COLOURS;
    else if (win >= 201)
        slot = SE_WIN2, show = SHOW_WAVE;
    else if (win >= 50)
        slot = SE_WIN1, show = SHOW_ODD_RING;
    if (show != LAMPS_STEP) g.hooks->update_lamps(g, show);
    g.se_request[slot] = 1;
    g.fanfare_slot = slot;
    g.pay_step = 1;
}

void count_coins(Game& g) {
    PlayState& p = g.play;
    if (g.pay_step == 0) {
        start_fanfare(g);
    } else if (g.pay_step == 1) {
        // The count waits for the whole fanfare; one that cannot play does not hold it.
        if (g.hooks->sound_is_playing(g, g.fanfare_slot) != 1) g.pay_step = 2;
    } else {
        g.pay_step += 1;
        const int coins = (g.pay_step >= LATE_COUNT_STEP && p.pay_rest % 10 == 0) ? 10 : 1;
        p.credit = saturating_add(p.credit, coins);
        p.pay_rest -= coins;
        if (g.pay_step % 3 == 0) g.se_request[SE_PAY] = 1;
    }
}

void announce_chance_hit(Game& g) {
    g.banner_mode = BANNER_HIT_CHANCE;
    g.se_request[SE_BONUS] = 1;
    g.hooks->update_lamps(g, SHOW_CHANCE_HIT);
}

// The books are the unframed round's; the banners, lamps and the chance-time
// pause are the frames' own.
void after_payout(Game& g) {
    PlayState& p = g.play;
    g.pay_step = 0;
    const RoundEnd end = round_end(p);
    if (end == RoundEnd::NEXT_CHANCE_GAME) {
        if (g.pay_wait == 0 && p.win >= 50) g.hooks->update_lamps(g, LAMPS_END_SHOW);
        g.pay_wait += 1;
        if (g.pay_wait < CHANCE_PAUSE_FRAMES) return;
        g.pay_wait = 0;
        g.banner_mode = BANNER_CHANCE_TIME;
    }
    book_round_end(g, end);
    g.round_phase = phase_after(end);
    switch (end) {
    case RoundEnd::ROUND_OVER:
        if (p.win >= 50) g.hooks->update_lamps(g, LAMPS_END_SHOW);
        break;
    case RoundEnd::CHANCE_ENTERED:
    case RoundEnd::CHANCE_EXTENDED: announce_chance_hit(g); break;
    case RoundEnd::LAST_CHANCE_GAME:
        g.banner_mode = BANNER_CHANCE_FINISHED;
        g.hooks->update_lamps(g, LAMPS_END_SHOW);
        break;
    case RoundEnd::NEXT_CHANCE_GAME: break;
    }
}

void chance_in(Game& g) {
    // The banner counts its drawn frames; a wait of more than 300 must not hang.
    if (g.banner_timer < BANNER_FRAMES) return;
    enter_chance_time(g);
    g.banner_timer = 0;
    g.banner_mode = BANNER_CHANCE_TIME;
    g.round_phase = PHASE_NEXT;
    g.hooks->update_lamps(g, LAMPS_END_SHOW);
}

void chance_out(Game& g) {
    g.bgm_fade_mode = MUSIC_FADING;
    if (g.banner_timer < BANNER_FRAMES) return;
    finish_chance_time(g);
    g.banner_timer = 0;
    g.round_phase = PHASE_RESET;
}

}  // namespace

void update_payout(Game& g) {
    PlayState& p = g.play;
    if (g.pay_step == 0 && g.pay_wait == 0) p.pay_rest = p.win;
    // Only a damaged save can leave a negative win; counting it up would never end.
    if (p.pay_rest < 0) p.pay_rest = 0;
    if (p.pay_rest != 0) count_coins(g);
    if (p.pay_rest == 0) after_payout(g);
}

void update_round(Game& g) {
    switch (g.round_phase) {
    case PHASE_BET: g.bet_changed = handle_bet(g); break;
    case PHASE_SPIN:
        update_reels(g);
        g.bet_changed = 0;
        break;
    case PHASE_PAY: update_payout(g); break;
    case PHASE_RESET:
        g.round_phase = PHASE_BET;
        g.banner_mode = BANNER_PLEASE_BET;
        reset_round(g);
        break;
    case PHASE_CHANCE_IN: chance_in(g); break;
    case PHASE_CHANCE_OUT: chance_out(g); break;
    case PHASE_NEXT: g.round_phase = PHASE_SPIN; break;
    default: break;
    }
}

}  // namespace korvane
