// The counters that drive play, brought into the range real play reaches when a
// save file (damaged, or edited) holds values no game could have left there.
#pragma once

#include <cstdint>

#include "state/game.h"

namespace korvane {

// The longest chance time kept, in games: neither the games left nor the games
// played go beyond it. A chance time gains 9 games on a hit and loses 1 on any
// other game; over the exact model's chain of every setting (korvane-sim --exact
// reads the same tables), a chance time lasts beyond 48,800 games with a chance
// below 1e-30 (setting 6, the longest; a Chernoff bound with the chain's rate of
// 0.99858 a game), so 50,000 is never reached in play.
constexpr int32_t MAX_CHANCE_GAMES = 50000;

// A combo grows only on a hold or on the same win drawn again, at most 0.831 of
// games in any setting and time, so a combo of 1,000 has a chance below 1e-80.
// The bound keeps the combo's +1 from overflowing.
constexpr int32_t MAX_COMBO = 1000;

// The largest win: the top multiplier (1000), nine coins, the wild's doubling.
constexpr int32_t MAX_WIN = 1000 * 9 * 2;

// Values a real save holds are kept as they are; anything else is brought to the
// nearest value play could have left.
void keep_play_in_reach(Game& g);

}  // namespace korvane
