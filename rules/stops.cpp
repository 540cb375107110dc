// The stop cells that show the lottery's outcome on the centre row.
#include "rules/play.h"
#include "rules/reels.h"
#include "rules/titles.h"

namespace korvane {

namespace {

constexpr int BLACK_SEVEN_CELL = 4;

// First and second cell of the symbols that occur twice, by outcome 3..7
// (SEVEN, ANY_SEVEN unused, BAR_C, BAR_B, BAR_A).
struct CellPair {
    int first, second;
};
constexpr CellPair pair_of_outcome[8] = {{0, 0}, {0, 0}, {0, 0}, {2, 18}, {0, 0}, {10, 20}, {6, 16}, {0, 12}};

int seven_cell(Game& g) { return R(g, 1) == 1 ? 2 : 18; }

}  // namespace

// Any cell but the chance symbol's and its two neighbours.
int off_chance_cell(Game& g) {
    int r;
    do r = R(g, 21);
    while (r >= 13 && r <= 15);
    return r;
}

namespace {

// BLACK_SEVEN and the four lines of one symbol: a white WILD may stand in on any
// reel, but never on both side reels with the centre also a WILD.
void choose_matching(Game& g, int stops[3], int chance_of_wild, bool black_seven) {
    bool marked[3] = {false, false, false};
    const CellPair pair = pair_of_outcome[g.play.outcome];
    for (int i = 0; i < 3; ++i) {
        if (i == 1 && g.play.wild_flag == 1) {
            stops[i] = SPECIAL_CELL;
            marked[i] = true;
            continue;
        }
        int r = R(g, chance_of_wild);
        if (r == 0 && !(marked[0] && marked[1])) {
            stops[i] = WILD_CELL;
            marked[i] = true;
        } else if (black_seven) {
            stops[i] = BLACK_SEVEN_CELL;
        } else {
            stops[i] = R(g, 1) == 1 ? pair.first : pair.second;
        }
    }
}

// One BLACK SEVEN, at least one SEVEN, at most one WILD.
void choose_any_seven(Game& g, int stops[3]) {
    const int k = R(g, 1);
    if (g.play.wild_flag == 1) {
        stops[0] = k == 0 ? seven_cell(g) : BLACK_SEVEN_CELL;
        stops[1] = SPECIAL_CELL;
        stops[2] = k == 0 ? BLACK_SEVEN_CELL : seven_cell(g);
        return;
    }
    int marked = -1;
    for (int i = 0; i < 3; ++i) {
        if (R(g, 6) == 0) {
            marked = i;
            break;
        }
    }
    int kind[3];  // 0 SEVEN, 1 BLACK_SEVEN, 2 WHITE_WILD
    if (marked >= 0) {
        kind[marked] = 2;
        const int first = marked == 0 ? 1 : 0;
        const int other = 3 - marked - first;
        const int e = R(g, 1);
        kind[first] = e;
        kind[other] = 1 - e;
    } else if (k == 1) {
        kind[0] = 1, kind[1] = 0, kind[2] = 0;
    } else {
        const int e = R(g, 1);
        kind[0] = 0, kind[1] = e, kind[2] = 1 - e;
    }
    for (int i = 0; i < 3; ++i) stops[i] = kind[i] == 0 ? seven_cell(g) : kind[i] == 1 ? BLACK_SEVEN_CELL : WILD_CELL;
}

// A mix of bars; a WILD counts for every bar so that no bar is on all three reels.
void choose_any_bar(Game& g, int stops[3]) {
    const bool wild = g.play.wild_flag == 1;
    int count[3] = {wild, wild, wild};  // BAR_A, BAR_B, BAR_C
    bool wild_used = wild;
    for (int i = 0; i < 3; ++i) {
        if (i == 1 && wild) {
            stops[i] = SPECIAL_CELL;
            continue;
        }
        if (!wild_used && R(g, 6) == 0) {
            const bool any_two = count[0] == 2 || count[1] == 2 || count[2] == 2;
            if (!(i == 2 && any_two)) {
                count[0] += 1, count[1] += 1, count[2] += 1;
                wild_used = true;
                stops[i] = WILD_CELL;
                continue;
            }
        }
        int k;
        do k = R(g, 2);
        while (count[k] >= 2);
        count[k] += 1;
        if (k == 0)
            stops[i] = R(g, 2) != 0 ? 12 : 0;
        else if (k == 1)
            stops[i] = R(g, 2) != 0 ? 16 : 6;
        else
            stops[i] = R(g, 1) != 0 ? 10 : 20;
    }
}

void choose_chance(Game& g, int stops[3]) {
    if (R(g, 5) == 0) {
        light_star_lamps(g);
        award_title(g, 0, 5);
        if (g.play.chance_time == 1) award_title(g, 1, 5);
    }
    // The cherry may rest just above or below the centre row: a near miss.
    if (R(g, 4) == 0)
        stops[0] = R(g, 2) != 0 ? 13 : 15;
    else
        stops[0] = off_chance_cell(g);
    stops[1] = R(g, 21);
    stops[2] = SPECIAL_CELL;
}

// is_win_line for every line of strip cells, one bit each, so that the losing line's
// re-rolls (millions a second in the simulator) need no call.
class WinLines {
public:
    WinLines() {
        for (int a = 0; a < STRIP_CELLS; ++a)
            for (int b = 0; b < STRIP_CELLS; ++b)
                for (int c = 0; c < STRIP_CELLS; ++c)
                    if (is_win_line(a, b, c) != 0) bits_[key(a, b, c) / 64] |= uint64_t{1} << (key(a, b, c) % 64);
    }
    bool wins(int a, int b, int c) const {
        const unsigned cells = STRIP_CELLS;
        if (static_cast<unsigned>(a) >= cells || static_cast<unsigned>(b) >= cells || static_cast<unsigned>(c) >= cells)
            return is_win_line(a, b, c) != 0;
        const unsigned k = key(a, b, c);
        return (bits_[k / 64] >> (k % 64)) & 1u;
    }

private:
    static unsigned key(int a, int b, int c) { return static_cast<unsigned>((a * STRIP_CELLS + b) * STRIP_CELLS + c); }
    uint64_t bits_[STRIP_CELLS * STRIP_CELLS * STRIP_CELLS / 64 + 1] = {};
};

const WinLines& win_lines() {
    static const WinLines lines;
    return lines;
}

int loss_left_cell(Game& g) {
    if (R(g, 2) != 0) {
        draw_until(g, 10, 7);
        return SPECIAL_CELL;  // a cherry: the line check rejects it
    }
    return off_chance_cell(g);
}

// A random line that shows no win; after a win it often keeps the win's left and
// centre cells and misses on the right.
void choose_loss(Game& g, int stops[3]) {
    do {
        // Both sides of each | are read every time (R always is): one branch, not two.
        const bool fresh_left = (R(g, 2) != 0) | (g.prev_left_stop == -1);
        stops[0] = fresh_left ? loss_left_cell(g) : g.prev_left_stop;
        const bool fresh_mid = (R(g, 2) != 0) | (g.prev_left_stop == -1);
        stops[1] = fresh_mid ? R(g, 21) : g.prev_mid_stop;
        stops[2] = off_chance_cell(g);
        // A cherry on the left always wins: no need to look that line up.
    } while (stops[0] == SPECIAL_CELL || win_lines().wins(stops[0], stops[1], stops[2]));
}

void choose_stops_from(Game& g) {
    int stops[3] = {0, 0, 0};
    const int o = g.play.outcome;
    switch (o) {
    case TOP_LINE: stops[0] = 8, stops[1] = 14, stops[2] = 8; break;
    case WILD_WILD_WILD: stops[0] = 8, stops[1] = 8, stops[2] = 8; break;
    case BLACK_SEVEN: choose_matching(g, stops, 3, true); break;
    case SEVEN:
    case BAR_C:
    case BAR_B:
    case BAR_A: choose_matching(g, stops, 4, false); break;
    case ANY_SEVEN: choose_any_seven(g, stops); break;
    case ANY_BAR: choose_any_bar(g, stops); break;
    case CHERRY: stops[0] = SPECIAL_CELL, stops[1] = R(g, 21), stops[2] = off_chance_cell(g); break;
    case CHERRY_CHANCE: stops[0] = SPECIAL_CELL, stops[1] = R(g, 21), stops[2] = SPECIAL_CELL; break;
    case CHANCE: choose_chance(g, stops); break;
    default: choose_loss(g, stops); break;
    }
    for (int i = 0; i < 3; ++i) g.reels[i].stop_index = stops[i];
    if (o == TOP_LINE || o == WILD_WILD_WILD || (o >= BLACK_SEVEN && o <= CHANCE)) {
        g.prev_left_stop = stops[0];
        g.prev_mid_stop = stops[1];
    } else {
        g.prev_left_stop = g.prev_mid_stop = -1;
    }
}

}  // namespace

void choose_stops(Game& g) { choose_stops_from(g); }

}  // namespace korvane
