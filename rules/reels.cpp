/*
 * Tells which symbol a strip cell shows and whether three cells form a winning line. is_win_line
 * lets a WILD take another reel's cell, folds the two cells of a repeated symbol into one number,
 * and then looks for three alike or a mix of sevens or of bars.
 */
#include "rules/reels.h"

namespace korvane {

namespace {

namespace sym = symbol;
// The even cells 0, 2, .., 20; cell 14 differs per reel.
constexpr int8_t even_cells[11] = {sym::BAR_A, sym::SEVEN, sym::BLACK_SEVEN, sym::BAR_B, sym::WHITE_WILD, sym::BAR_C,
                                   sym::BAR_A, -1,         sym::BAR_B,       sym::SEVEN, sym::BAR_C};
constexpr int8_t special_of_reel[3] = {sym::CHERRY, sym::BLACK_WILD, sym::CHANCE};

// A symbol that occurs twice is known by its lower cell: 18 becomes 2, both SEVEN.
int fold_cell(int v) {
    switch (v) {
    case 12: return 0;
    case 16: return 6;
    case 20: return 10;
    case 18: return 2;
    default: return v;
    }
}

int mixed_line_kind(const int v[3]) {
    bool sevens = true, bars = true;
    for (int i = 0; i < 3; ++i) {
        const int c = v[i];
        sevens = sevens && (c == 2 || c == 4 || c == 18);
        bars = bars && (c == 0 || c == 6 || c == 10 || c == 12 || c == 16 || c == 20);
    }
    return sevens ? 1 : bars ? 2 : 0;
}

}  // namespace

int strip_symbol(int reel, int cell) {
    if (cell < 0 || cell >= STRIP_CELLS || cell % 2 != 0) return sym::BLANK;
    if (cell == SPECIAL_CELL) return (reel >= 0 && reel < 3) ? special_of_reel[reel] : int{sym::BLANK};
    return even_cells[cell / 2];
}

int is_win_line(int a, int b, int c) {
    // Only a WILD on the left takes another value, so a cherry there always wins.
    if (a == SPECIAL_CELL) return 1;
    int v[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        // Cell 14 is a WILD on the centre reel alone; on the right it is the chance symbol.
        if (v[i] == WILD_CELL || (i == 1 && v[i] == SPECIAL_CELL)) {
            if (i == 0) {
                if (v[1] == WILD_CELL || v[1] == SPECIAL_CELL)
                    v[0] = v[1] = v[2];
                else
                    v[0] = v[1];
            } else {
                // The left neighbour is already resolved, so a chain works: 2, 14, 8 becomes 2, 2,
                // 2.
                v[i] = v[i - 1];
            }
        }
        v[i] = fold_cell(v[i]);
    }
    if (v[0] == v[1] && v[1] == v[2]) return 1;
    if (mixed_line_kind(v) != 0) return 1;
    return v[0] == SPECIAL_CELL ? 1 : 0;
}

}  // namespace korvane
