/*
 * Carries one game from its lottery to its books. decide_game fixes the outcome and the win,
 * settle_spin counts them, round_end turns the outcome and chance_time into a RoundEnd, and
 * book_round_end and phase_after act on that. Order matters: win must reach the statistics and the
 * credit before the books clear it, and round_end must read chance_rest before end_chance_game
 * lowers it.
 */
#include "rules/play.h"

#include "rules/lottery.h"
#include "rules/reels.h"
#include "rules/titles.h"
#include "state/hooks.h"

namespace korvane {

namespace {

void set_star_lamps(Game& g, int on) {
    for (int i = STAR_LAMP_FIRST; i <= STAR_LAMP_LAST; ++i) g.lamps[i].on = on;
}

}  // namespace

// The total is compared only once the run's best is beaten, which relies on the total never being
// the lower one. With bests of 20 and 35, a value of 30 changes just the first.
void raise_best(Game& g, int32_t StatsBlock::*field, int value) {
    if (g.stats_since_start.*field < value) {
        g.stats_since_start.*field = value;
        if (g.stats_total.*field < value) g.stats_total.*field = value;
    }
}

void light_star_lamps(Game& g) { set_star_lamps(g, 1); }
void dark_star_lamps(Game& g) { set_star_lamps(g, 0); }

// The stops show the drawn outcome, so the lottery goes first. A LOSS skips get_win and relies on
// the previous round's end having left win at 0.
void decide_game(Game& g, int bet_changed) {
    draw_outcome(g, bet_changed);
    choose_stops(g);
    if (g.play.outcome != LOSS) get_win(g);
}

namespace {

void count_game(StatsBlock& s, const PlayState& p) {
    s.plays = saturating_add(s.plays, 1);
    // bet keeps its value through chance time, so counting it there would book the same coins
    // again.
    if (p.chance_time == 0) s.coins_in = saturating_add(s.coins_in, p.bet);
    s.coins_out = saturating_add(s.coins_out, p.win);
}

}  // namespace

void settle_spin(Game& g) {
    count_game(g.stats_total, g.play);
    count_game(g.stats_since_start, g.play);
}

void reset_round(Game& g) {
    g.play.win = 0;
    g.play.bet = 0;
    // Usually every lamp is dark already: reading them all is quicker than writing
    // them all (this runs after nearly every game in the simulator). Read in steps
    // of four, the loop is laid out flat, one read after another with no counter,
    // which measures quicker than a plain loop over the lamps.
    int lit = 0;
    int i = 0;
    for (; i + 4 <= LAMP_COUNT; i += 4)
        lit |= g.lamps[i].on | g.lamps[i + 1].on | g.lamps[i + 2].on | g.lamps[i + 3].on;
    for (; i < LAMP_COUNT; ++i) lit |= g.lamps[i].on;
    if (lit != 0)
        for (Lamp& l : g.lamps) l.on = 0;
}

// Within chance time the level can rise but not fall: once 50 games left made it MID, a later call
// with 49 keeps it there through bgm_level.
void step_music_level(Game& g) {
    const int rest = g.play.chance_rest;
    MusicLevel level = MUSIC_LEVEL_LOW;
    if (rest >= 100 || g.bgm_level == MUSIC_LEVEL_HIGH)
        level = MUSIC_LEVEL_HIGH;
    else if (rest >= 50 || g.bgm_level == MUSIC_LEVEL_MID)
        level = MUSIC_LEVEL_MID;
    g.bgm_level = level;
    if (level > g.bgm_loaded_level) {
        g.hooks->load_chance_music(g);
        g.hooks->set_lamp_colours_by_level(g, level);
        g.bgm_switch = 1;
    }
    g.bgm_loaded_level = level;
}

void enter_chance_time(Game& g) {
    PlayState& p = g.play;
    p.chance_rest = saturating_add(p.chance_rest, 10);
    if (p.chance_time == 1) {
        end_chance_game(g);  // the hitting game counts: an extension nets 9 games
        award_title(g, 0, 2);
        // The hitting game is already taken off here: 41 games left give 41 + 10 - 1 = 50, just
        // enough.
        if (p.chance_rest >= 50) award_title(g, 1, 2);
        if (p.chance_rest >= 100) award_title(g, 3, 2);
    }
    step_music_level(g);
    raise_best(g, &StatsBlock::max_chance_rest, p.chance_rest);
    p.chance_time = 1;
    check_round_titles(g);
}

void end_chance_game(Game& g) {
    PlayState& p = g.play;
    p.chance_games = saturating_add(p.chance_games, 1);
    p.chance_rest -= 1;
    p.chance_won = saturating_add(p.chance_won, p.win);
    dark_star_lamps(g);
    p.win = 0;
}

void finish_chance_time(Game& g) {
    PlayState& p = g.play;
    p.chance_games = saturating_add(p.chance_games, 1);  // the last game
    if (p.chance_won == 0) award_title(g, 0, 6);
    raise_best(g, &StatsBlock::max_chance_games, p.chance_games);
    const int top = g.bgm_level < BGM_LEVELS ? g.bgm_level : BGM_LEVELS - 1;
    for (int level = 0; level <= top; ++level) g.hooks->delete_chance_music(g, level);
    // Checked before the chance fields are zeroed below, while they still hold the finished run's
    // numbers.
    check_round_titles(g);
    p.combo = 1;
    p.chance_time = 0;
    p.chance_rest = 0;
    p.chance_won = 0;
    p.chance_games = 0;
    g.bgm_level = MUSIC_NONE;
    g.bgm_switch = 1;
    g.bgm_loaded_level = -1;
    g.bgm_fade_mode = MUSIC_FULL;
    for (int i = 1; i <= 40; ++i) {
        Lamp& l = g.lamps[i];
        l.red = l.green = l.blue = 255;
    }
}

RoundEnd round_end(const PlayState& p) {
    const bool hit = is_chance_hit(p.outcome);
    if (p.chance_time == 0) return hit ? RoundEnd::CHANCE_ENTERED : RoundEnd::ROUND_OVER;
    // A hit is tested before the count, so one in the last game extends: 1 + 10 - 1 leaves 10
    // games.
    if (hit) return RoundEnd::CHANCE_EXTENDED;
    return p.chance_rest == 1 ? RoundEnd::LAST_CHANCE_GAME : RoundEnd::NEXT_CHANCE_GAME;
}

void book_round_end(Game& g, RoundEnd end) {
    PlayState& p = g.play;
    switch (end) {
    case RoundEnd::ROUND_OVER: check_round_titles(g); break;
    case RoundEnd::CHANCE_ENTERED:
        dark_star_lamps(g);
        // A first entry books no chance game, so the win is cleared here; left standing, it would
        // be paid again if the next game were a LOSS.
        p.win = 0;
        break;
    case RoundEnd::CHANCE_EXTENDED: break;  // the win and the star lamps stay until the game is booked
    // finish_chance_time counts this game but does not add its win, and it tests chance_won for 0,
    // so the win goes in here.
    case RoundEnd::LAST_CHANCE_GAME: p.chance_won = saturating_add(p.chance_won, p.win); break;
    case RoundEnd::NEXT_CHANCE_GAME:
        check_round_titles(g);
        end_chance_game(g);
        break;
    }
}

RoundPhase phase_after(RoundEnd end) {
    switch (end) {
    case RoundEnd::ROUND_OVER: return PHASE_RESET;
    case RoundEnd::CHANCE_ENTERED:
    case RoundEnd::CHANCE_EXTENDED: return PHASE_CHANCE_IN;
    case RoundEnd::LAST_CHANCE_GAME: return PHASE_CHANCE_OUT;
    case RoundEnd::NEXT_CHANCE_GAME: break;
    }
    return PHASE_NEXT;
}

// Separate ifs let one step lead into the next: PHASE_CHANCE_OUT passes through PHASE_RESET to
// PHASE_BET. A phase not tested here is returned unchanged.
RoundPhase run_round_to_rest(Game& g, RoundPhase phase) {
    if (phase == PHASE_CHANCE_IN) {
        enter_chance_time(g);
        phase = PHASE_NEXT;
    }
    if (phase == PHASE_CHANCE_OUT) {
        finish_chance_time(g);
        phase = PHASE_RESET;
    }
    if (phase == PHASE_RESET) {
        reset_round(g);
        phase = PHASE_BET;
    }
    return phase;
}

void play_game_unframed(Game& g, int bet_changed) {
    PlayState& p = g.play;
    decide_game(g, bet_changed);
    settle_spin(g);
    p.credit = saturating_add(p.credit, p.win);  // the payout
    const RoundEnd end = round_end(p);
    book_round_end(g, end);
    run_round_to_rest(g, phase_after(end));
}

}  // namespace korvane
