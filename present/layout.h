// Where the game screen's pieces stand, in screen pixels (800 x 600). The drawing
// code places the pictures from here, and so do the asset generator's artwork and
// contact sheet, so the three cannot drift apart.
#pragma once

namespace korvane {

struct ScreenPoint {
    int x, y;
};

// The cabinet, back to front; the W on the logo turns about the logo's middle.
constexpr ScreenPoint BACKLIGHT_AT = {20, 10};
constexpr int SIDELAMP_RIGHT_X = 780;  // the right-hand side lamp, mirrored
constexpr ScreenPoint PAY_LINE_AT = {22, 299};
constexpr ScreenPoint LOGO_AT = {20, 20};
constexpr ScreenPoint PAY_LINE_FRONT_AT = {119, 309};

// The reels' windows.
constexpr int REEL_LEFT[3] = {121, 313, 505};
constexpr int REEL_W = 177;
constexpr int REEL_TOP = 172;
constexpr int REEL_BOTTOM = 466;

// The seven-segment counters: the bet's one digit, the credit's last digit, and the
// step left to each digit before it.
constexpr ScreenPoint BET_DIGIT_AT = {725, 546};
constexpr ScreenPoint CREDIT_LAST_DIGIT_AT = {299, 545};
constexpr int DIGIT_STEP = 40;

// The banner under the reels: every line is centred on one column; a win shows its
// title, its coins and its combo on three lines.
constexpr int BANNER_CENTRE_X = 529;
constexpr int BANNER_WIN_Y[3] = {523, 548, 573};

// The payout table: the panel stands centred on the screen's bottom edge; its cells
// start 4 pixels in from the panel's corner, 90 apart across and 67 down, rows 6 and
// on in the right half.
constexpr int PAYOUT_CELL_W = 89, PAYOUT_CELL_H = 62;
constexpr ScreenPoint payout_panel_at(int panel_w, int panel_h) { return {400 - panel_w / 2, 600 - panel_h}; }
constexpr ScreenPoint payout_cell_at(int panel_w, int panel_h, int row, int column_x) {
    return {404 - panel_w / 2 + column_x + (row >= 6 ? 400 : 0), 604 - panel_h + 67 * (row % 6)};
}

// The table's cells in drawing order: row, x within the row, symbol piece.
struct PayoutCell {
    int row, x, piece;
};
constexpr PayoutCell PAYOUT_CELLS[] = {
    {0, 0, 5},   {0, 90, 6}, {0, 180, 5},  // WHITE_WILD, BLACK_WILD, WHITE_WILD
    {1, 0, 5},   {1, 90, 5}, {1, 180, 5}, {2, 0, 4},  {2, 90, 4},  {2, 180, 4},
    {3, 0, 3},   {3, 90, 3}, {3, 180, 3}, {4, 40, 4}, {4, 130, 3},  // any seven, set between the columns
    {5, 180, 8},                                                    // CHANCE
    {6, 0, 2},   {6, 90, 2}, {6, 180, 2}, {7, 0, 1},  {7, 90, 1},  {7, 180, 1},
    {8, 0, 0},   {8, 90, 0}, {8, 180, 0}, {9, 0, 0},  {9, 90, 1},  {9, 180, 2},  // BAR_A, BAR_B, BAR_C
    {10, 0, 7},                                                                  // CHERRY
};

}  // namespace korvane
