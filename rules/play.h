// The game-level bookkeeping of a round. The frame-driven phases call these at
// their moments; korvane-sim calls them back to back, so both play by one set of
// rules.
#pragma once

#include "state/game.h"

namespace korvane {

constexpr int STAR_LAMP_FIRST = 41;
constexpr int STAR_LAMP_LAST = 44;

inline bool is_chance_hit(int outcome) { return outcome == CHERRY_CHANCE || outcome == CHANCE; }

// A new best in the run's record; the all-time record follows it.
void raise_best(Game& g, int32_t StatsBlock::*field, int value);

void light_star_lamps(Game& g);
void dark_star_lamps(Game& g);

// First frame of a spin: the lottery, the stop cells and the win.
void decide_game(Game& g, int bet_changed);
// The reels have stopped: count the game in both statistics records.
void settle_spin(Game& g);
// The end of a normal round: nothing won or bet any more, every lamp dark.
void reset_round(Game& g);
// A chance hit has been announced: enter chance time or extend it, with its music.
void enter_chance_time(Game& g);
// Books a finished chance-time game.
void end_chance_game(Game& g);
// The last chance-time game has been announced: leave chance time.
void finish_chance_time(Game& g);
// The music level for the current chance_rest; loads and tints when it rises.
void step_music_level(Game& g);

// Where a round goes once its payout is counted: decided from the outcome and
// chance time alone, framed or not.
enum class RoundEnd : int32_t {
    ROUND_OVER,        // no chance symbol outside chance time
    CHANCE_ENTERED,    // a chance hit outside chance time
    CHANCE_EXTENDED,   // a chance hit in chance time
    LAST_CHANCE_GAME,  // the last game of chance time is over
    NEXT_CHANCE_GAME,  // another chance-time game follows
};
RoundEnd round_end(const PlayState& p);
// The books of that end, the same whether frames show it or not. The framed round
// books a chance-time game after its pause, the other ends at once.
void book_round_end(Game& g, RoundEnd end);
// The phase that carries the round on after that end.
RoundPhase phase_after(RoundEnd end);
// The rest of a round from `phase` on, booked at once (entering or leaving chance
// time, the reset): what the frames of those phases would do with the money and
// chance time, without banners, lamps or music fades. Answers the phase it rests
// in, PHASE_BET or PHASE_NEXT.
RoundPhase run_round_to_rest(Game& g, RoundPhase phase);

// One whole game without frames, as the round flow plays it from the spin to the
// end of its payout. Outside chance time the caller has moved the coins into bet.
void play_game_unframed(Game& g, int bet_changed);

}  // namespace korvane
