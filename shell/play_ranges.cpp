#include "shell/play_ranges.h"

#include <algorithm>

#include "rules/bet.h"
#include "rules/lottery.h"

namespace korvane {

namespace {

// A chance time cannot win more than the largest win every game.
static_assert(int64_t{MAX_CHANCE_GAMES} * MAX_WIN < INT32_MAX, "the bound of chance_won fits");

}  // namespace

void keep_play_in_reach(Game& g) {
    PlayState& p = g.play;
    p.outcome = std::clamp<int32_t>(p.outcome, TOP_LINE, LOSS);
    p.wild_flag = p.wild_flag == 1 ? 1 : 0;
    p.combo = std::clamp<int32_t>(p.combo, 0, MAX_COMBO);
    p.cherry_streak = std::max<int32_t>(p.cherry_streak, 0);
    p.loss_streak = std::max<int32_t>(p.loss_streak, 0);
    if (p.chance_time != 1) {
        // Anything but 1 is outside chance time, as the restore reads it. Chance
        // time ends with its counters back at 0, and only its start sets them.
        p.chance_time = 0;
        p.chance_rest = 0;
        p.chance_games = 0;
        p.chance_won = 0;
        return;
    }
    // Chance time ends only on its last game, so at least that one is left.
    p.chance_rest = std::clamp<int32_t>(p.chance_rest, 1, MAX_CHANCE_GAMES);
    p.chance_games = std::clamp<int32_t>(p.chance_games, 0, MAX_CHANCE_GAMES);
    p.chance_won = std::clamp<int32_t>(p.chance_won, 0, MAX_CHANCE_GAMES * MAX_WIN);
}

}  // namespace korvane
