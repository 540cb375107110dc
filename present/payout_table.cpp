// The payout table shown while F is held: which symbols pay, row by row.
#include "kit/draw.h"
#include "kit/keys.h"
#include "present/screen.h"

namespace korvane {

namespace {

// The piece shown three times across a row, or -1 for a row with its own layout.
constexpr int draw_sym_num[11] = {-1, 5, 4, 3, -1, -1, 2, 1, 0, -1, -1};

void draw_cell_at(Game& g, int row, int column_x, int piece) {
    if (piece < 0 || piece > 8) return;
    const int x = g.payout_bx + column_x + (row >= 6 ? 400 : 0);
    const int y = g.payout_by + 67 * (row % 6);
    kit::draw_image_stretched(x, y, x + 89, y + 62, g.symbol_images[piece]);
}

// Rows 0..5 on the left half, 6..10 on the right, top to bottom.
void draw_row(Game& g, int row) {
    const int piece = draw_sym_num[row];
    if (piece >= 0) {
        for (int c = 0; c < 3; ++c) draw_payout_cell(g, row, c, piece);
        return;
    }
    switch (row) {
    case 0:  // WHITE_WILD, BLACK_WILD, WHITE_WILD
        draw_payout_cell(g, 0, 0, 5);
        draw_payout_cell(g, 0, 1, 6);
        draw_payout_cell(g, 0, 2, 5);
        break;
    case 4:  // any seven: BLACK_SEVEN and SEVEN, set between the columns
        draw_cell_at(g, 4, 40, 4);
        draw_cell_at(g, 4, 130, 3);
        break;
    case 5:  // CHANCE
        draw_payout_cell(g, 5, 2, 8);
        break;
    case 9:  // BAR_A, BAR_B, BAR_C
        for (int c = 0; c < 3; ++c) draw_payout_cell(g, 9, c, c);
        break;
    case 10:  // CHERRY
        draw_payout_cell(g, 10, 0, 7);
        break;
    default:
        break;
    }
}

}  // namespace

void draw_payout_cell(Game& g, int row, int column, int piece) { draw_cell_at(g, row, 90 * column, piece); }

void draw_payout_table(Game& g) {
    if (g.key_hold[kit::KEY_F] < 1) return;
    int w = 0, h = 0;
    kit::image_size(g.divvy_frame_image, &w, &h);
    if (!g.payout_origin_set) {
        // The panel never changes, so its cell origin is worked out once.
        g.payout_bx = 404 - w / 2;
        g.payout_by = 604 - h;
        g.payout_origin_set = true;
    }
    kit::draw_image(400 - w / 2, 600 - h, g.divvy_frame_image);
    for (int row = 0; row < 11; ++row) draw_row(g, row);
    kit::draw_image(400 - w / 2, 600 - h, g.divvy_frame_any_image);
}

}  // namespace korvane
