/*
 * Moves coins from credit to bet, by auto play or by the first key that applies, and starts the
 * game through start_game. Its answer, whether the bet changed, passes back up through handle_bet.
 */
#include "rules/bet.h"

#include "kit/keys.h"

namespace korvane {

namespace {

int start_game(Game& g) {
    g.se_request[SE_BET] = 1;
    g.round_phase = PHASE_SPIN;
    // Compared before last_bet is overwritten, or the result would always be 0.
    const int changed = g.last_bet != g.play.bet ? 1 : 0;
    g.last_bet = g.play.bet;
    // After a restart in chance time the game continues chance time.
    g.banner_mode = g.banner_mode == BANNER_PRESS_LIGHT_KEY ? BANNER_CHANCE_TIME : BANNER_GOOD_LUCK;
    return changed;
}

int auto_bet_step(Game& g) {
    PlayState& p = g.play;
    // Coins already bet go back first: with credit 5, bet 2 and auto_bet 6, credit becomes 7, then
    // 1.
    p.credit = saturating_add(p.credit, p.bet);
    p.bet = 0;
    if (p.auto_bet <= p.credit) {
        p.bet = p.auto_bet;
        p.credit -= p.auto_bet;
        return start_game(g);
    }
    p.auto_play = AUTO_PLAY_OFF;
    return 0;
}

int key_step(Game& g) {
    PlayState& p = g.play;
    if (pressed(g, kit::KEY_UP) && p.credit >= 1 && p.bet < MAX_BET) {
        p.bet += 1;
        p.credit -= 1;
        g.se_request[SE_BET] = 1;
        return p.bet == MAX_BET ? start_game(g) : 0;
    }
    if (pressed(g, kit::KEY_LEFT) && p.credit >= 1 && p.bet < MAX_BET) {
        // With bet 4 and credit 3, missing is 5, so 3 coins go in and the game starts at 7.
        const int missing = MAX_BET - p.bet;
        const int coins = p.credit < missing ? p.credit : missing;
        p.bet += coins;
        p.credit -= coins;
        return start_game(g);
    }
    if (pressed(g, kit::KEY_DOWN) && g.last_bet != 0 && p.bet <= g.last_bet && p.credit >= g.last_bet - p.bet) {
        // Only the difference is paid: last_bet 5 with 2 already bet takes 3.
        p.credit -= g.last_bet - p.bet;
        p.bet = g.last_bet;
        return start_game(g);
    }
    if ((pressed(g, kit::KEY_RIGHT) || pressed(g, kit::KEY_SPACE)) && p.bet != 0) return start_game(g);
    if (pressed(g, kit::KEY_Z)) g.scene_request = SCENE_MENU;
    return 0;
}

}  // namespace

int handle_bet(Game& g) {
    const int changed = g.play.auto_play == AUTO_PLAY_ON ? auto_bet_step(g) : key_step(g);
    if (g.play.bet > 0) g.lamps[0].on = 1;
    return changed;
}

}  // namespace korvane
