// The payout table shown while F is held: which symbols pay, row by row.
#include "kit/draw.h"
#include "kit/keys.h"
#include "present/screen.h"

namespace korvane {

namespace {

// The piece shown three times across a row, or -1 for a row with its own layout.
constexpr int draw_sym_num[11] = {-1, 5, 4, 3, -1, -1, 2, 1, 0, -1, -1};

// The top left of the panel's first cell, from the panel's size.
struct Origin {
    int x, y;
};

Origin cell_origin(const Game& g) {
    int w = 0, h = 0;
    kit::image_size(g.divvy_frame_image, &w, &h);
    return {404 - w / 2, 604 - h};
}

void draw_cell_at(const Game& g, Origin o, int row, int column_x, int piece) {
    if (piece < 0 || piece > 8) return;
    const int x = o.x + column_x + (row >= 6 ? 400 : 0);
    const int y = o.y + 67 * (row % 6);
    kit::draw_image_stretched(x, y, x + 89, y + 62, g.symbol_images[piece]);
}

// Rows 0..5 on the left half, 6..10 on the right, top to bottom.
void draw_row(const Game& g, Origin o, int row) {
    auto cell = [&](int column, int piece) { draw_cell_at(g, o, row, 90 * column, piece); };
    const int piece = draw_sym_num[row];
    if (piece >= 0) {
        for (int c = 0; c < 3; ++c) cell(c, piece);
        return;
    }
    switch (row) {
    case 0:  // WHITE_WILD, BLACK_WILD, WHITE_WILD
        cell(0, 5);
        cell(1, 6);
        cell(2, 5);
        break;
    case 4:  // any seven: BLACK_SEVEN and SEVEN, set between the columns
        draw_cell_at(g, o, 4, 40, 4);
        draw_cell_at(g, o, 4, 130, 3);
        break;
    case 5:  // CHANCE
        cell(2, 8);
        break;
    case 9:  // BAR_A, BAR_B, BAR_C
        for (int c = 0; c < 3; ++c) cell(c, c);
        break;
    case 10:  // CHERRY
        cell(0, 7);
        break;
    default:
        break;
    }
}

}  // namespace

void draw_payout_cell(const Game& g, int row, int column, int piece) {
    draw_cell_at(g, cell_origin(g), row, 90 * column, piece);
}

void draw_payout_table(const Game& g) {
    if (g.key_hold[kit::KEY_F] < 1) return;
    int w = 0, h = 0;
    kit::image_size(g.divvy_frame_image, &w, &h);
    kit::draw_image(400 - w / 2, 600 - h, g.divvy_frame_image);
    const Origin o = cell_origin(g);
    for (int row = 0; row < 11; ++row) draw_row(g, o, row);
    kit::draw_image(400 - w / 2, 600 - h, g.divvy_frame_any_image);
}

}  // namespace korvane
