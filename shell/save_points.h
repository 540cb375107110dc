// When the save follows play. The file always holds what a clean exit at the last
// save point would have written, settled as the exit settles (a game under way
// paid once, a chance time it hit entered), so a crash, a kill or a power cut
// loses at most what happened since:
//   - a game's start, once the bet is taken and the outcome drawn: a kill mid-spin
//     can neither refund the bet nor lose the win;
//   - the end of each payout (the round back at the bet, or between chance games);
//   - a title earned;
//   - a setting changed (the volumes, the game speed, the auto-play bet, the
//     machine setting redrawn from the menu, the screenshot number);
//   - the exit.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "state/game.h"

namespace korvane {

class SavePoints {
public:
    // Called after each frame: true when that frame reached a save point.
    bool reached(const Game& g);

private:
    struct Marks {
        bool drawn = false;   // a game's outcome is drawn and its reels run
        bool at_rest = true;  // the round waits for a bet or for the next chance game
        int32_t titles = 0;
        int32_t settings[6] = {};
    };
    static Marks marks_of(const Game& g);
    Marks last_;
    bool first_ = true;
};

// What a clean exit would write now: g copied into scratch and settled there, with
// a copy of the random source, so the game playing on is not touched. The one
// settling rule of the exit, the save points and a web page going away.
std::vector<uint8_t> settled_save_image(const Game& g, Game& scratch);

}  // namespace korvane
