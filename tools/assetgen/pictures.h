// The picture generators: each draws one file of the data folder onto a canvas
// of that file's exact size.
#pragma once

#include "canvas.h"
#include "present/layout.h"

namespace assetgen {

// Screen places the artwork lines up with: the game's own layout.
inline constexpr const int (&kReelX)[3] = korvane::REEL_LEFT;
constexpr int kReelW = korvane::REEL_W, kReelTop = korvane::REEL_TOP, kReelBottom = korvane::REEL_BOTTOM;
constexpr int kCellW = 177, kCellH = 121;
constexpr int kPanelW = 800, kPanelH = 420;

void draw_symbols(Canvas& c);       // symbol.png 531 x 363
void draw_segments(Canvas& c);      // seg_all.png 400 x 50
void draw_title_plates(Canvas& c);  // title_back.png 560 x 150
void draw_back(Canvas& c);          // back.png 800 x 600
void draw_frame(Canvas& c);         // frame.png 800 x 600
void draw_light(Canvas& c);         // light.png
void draw_lamp(Canvas& c);          // lamp.png
void draw_sidelamp(Canvas& c);      // sidelamp.png 20 x 600
void draw_line(Canvas& c);          // line.png
void draw_line_line(Canvas& c);     // line_line.png
void draw_title(Canvas& c);         // title.png
void draw_wild_w(Canvas& c);        // wild_w.png
void draw_blind(Canvas& c);         // real_blind.png 177 x 294
void draw_payout_panel(Canvas& c);  // divvy_frame.png
void draw_payout_any(Canvas& c);    // divvy_frame_any.png
void draw_menu_frame(Canvas& c);    // menu_frame.png 600 wide
void draw_gauge(Canvas& c);         // gauge.png
void draw_arrow(Canvas& c);         // allow.png

// One symbol (piece 0..8) drawn into the cell whose top-left is at the origin.
void draw_symbol(cairo_t* cr, int piece);

}  // namespace assetgen
