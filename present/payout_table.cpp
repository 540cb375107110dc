// The payout table shown while F is held: which symbols pay, row by row.
#include "kit/draw.h"
#include "kit/keys.h"
#include "present/screen.h"

namespace korvane {

namespace {

struct PanelSize {
    int w = 0, h = 0;
};

// Measured from the picture, so the panel and its cells move together if the picture's size
// changes.
PanelSize panel_size(const Game& g) {
    PanelSize p;
    kit::image_size(g.divvy_frame_image, &p.w, &p.h);
    return p;
}

// Each symbol is stretched to fill its cell. Row 7, for example, lands 400 pixels right of row 1,
// at the same height.
void draw_cell_at(const Game& g, PanelSize panel, int row, int column_x, int piece) {
    if (piece < 0 || piece > 8) return;
    const ScreenPoint at = payout_cell_at(panel.w, panel.h, row, column_x);
    kit::draw_image_stretched(at.x, at.y, at.x + PAYOUT_CELL_W, at.y + PAYOUT_CELL_H, g.symbol_images[piece]);
}

}  // namespace

// The order is the layering: panel first, symbols on it, then the second picture over both from
// the same corner.
void draw_payout_table(const Game& g) {
    if (g.key_hold[kit::KEY_F] < 1) return;
    const PanelSize panel = panel_size(g);
    const ScreenPoint at = payout_panel_at(panel.w, panel.h);
    kit::draw_image(at.x, at.y, g.divvy_frame_image);
    for (const PayoutCell& c : PAYOUT_CELLS) draw_cell_at(g, panel, c.row, c.x, c.piece);
    kit::draw_image(at.x, at.y, g.divvy_frame_any_image);
}

}  // namespace korvane
