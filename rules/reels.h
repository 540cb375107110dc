// The reel strip, the choice of stop cells and the reel motion.
#pragma once

#include "state/game.h"

namespace korvane {

constexpr int STRIP_CELLS = 22;
constexpr int CELL_PX = 121;
constexpr int STRIP_PX = STRIP_CELLS * CELL_PX;  // 2662
constexpr int SPECIAL_CELL = 14;                 // cherry, black WILD or chance, by reel
constexpr int WILD_CELL = 8;                     // white WILD on every reel

// What cell c of reel r shows (cell 14 is the reel's own symbol).
int strip_symbol(int reel, int cell);

void update_reels(Game& g);
void choose_stops(Game& g);
int is_win_line(int a, int b, int c);
int off_chance_cell(Game& g);

}  // namespace korvane
