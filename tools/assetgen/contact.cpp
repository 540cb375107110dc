/*
 * Paints four mock game screens and then the separate pictures onto one canvas and saves it.
 * write_contact_sheet wraps the picture list in a Sheet, which finds surfaces by name, and calls
 * compose_screen once per screen with flags for what to show. compose_screen works from back to
 * front through blit, blit_cell and draw_reel, so the order of its calls decides what covers what.
 * They share one cairo context: code that moves, scales or clips it does so between cairo_save and
 * cairo_restore, so the next drawing starts from the old coordinates.
 */
#include "contact.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "menu/window_layout.h"
#include "pictures.h"

namespace assetgen {
namespace {

namespace k = korvane;

// Keeps a reference to the list, not a copy, so the pictures must outlive it. get gives nullptr
// for an unknown name; the drawing code uses its result unchecked, because write_contact_sheet
// first looks up every name in the catalogue.
class Sheet {
public:
    explicit Sheet(const Pictures& p) : pics_(p) {}
    cairo_surface_t* get(const char* name) const {
        for (auto& [n, c] : pics_)
            if (n == name) return c->surface;
        return nullptr;
    }
    int w(const char* name) const { return cairo_image_surface_get_width(get(name)); }
    int h(const char* name) const { return cairo_image_surface_get_height(get(name)); }

private:
    const Pictures& pics_;
};

void blit(cairo_t* cr, cairo_surface_t* s, double x, double y, double alpha = 1.0) {
    cairo_set_source_surface(cr, s, x, y);
    cairo_paint_with_alpha(cr, alpha);
}

// The clip is set after the move and the scale, so (x, y) is the drawn cell's top left corner and
// sx, sy change its size from there. Pieces count from 0, row by row: digit 7 of seg_all.png (10
// across, 40 wide) shifts the sheet left by 280 and shows its columns 280 to 319.
void blit_cell(cairo_t* cr, cairo_surface_t* sheet, int piece, int across, int cw, int ch, double x, double y,
               double alpha = 1.0, double sx = 1.0, double sy = 1.0) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, sx, sy);
    cairo_rectangle(cr, 0, 0, cw, ch);
    cairo_clip(cr);
    cairo_set_source_surface(cr, sheet, -(piece % across) * cw, -(piece / across) * ch);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// The reel strip: even cells hold symbols, odd cells are blank; cell 14 is the reel's own.
int strip_value(int reel, int cell) {
    // Index 7 belongs to cell 14, which is answered before the table is read, so its 0 is a
    // filler. cell must lie in 0 to 21, which draw_reel gets from its % 22.
    const int even[11] = {1, 4, 5, 2, 6, 3, 1, 0, 2, 4, 3};
    if (cell % 2) return 0;
    if (cell == 14) return reel == 0 ? 8 : reel == 1 ? 7 : 9;
    return even[cell / 2];
}

void draw_reel(cairo_t* cr, const Sheet& s, int reel, int position, bool spinning) {
    const int x = kReelX[reel];
    cairo_save(cr);
    cairo_rectangle(cr, x, kReelTop, kReelW, kReelBottom - kReelTop);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 150 / 255.0, 150 / 255.0, 150 / 255.0);
    cairo_paint(cr);
    // position counts 121 per cell: q is the cell, o the pixels moved on from it. At 14 * 121, q
    // is 14, o is 0 and top is 60, so at rest cells 16, 14 and 12 are drawn at y 430, 259 and 88.
    int q = position / 121, o = position % 121, top = q % 2 ? 25 : 60, d = 0;
    for (int k = 0; k < 5; ++k) {
        // Starts two cells ahead of q (24 % 22 is 2) and works up the screen. Adding 24 also keeps
        // the left side of % from going negative as k grows to 4.
        int v = strip_value(reel, (q - k + 24) % 22);
        if (v == 0) {
            d += 121;
            continue;
        }
        // Spinning draws four copies 25 pixels apart, from alpha 42/255 at the top to 168/255 at
        // the bottom. At rest just the lowest is drawn, solid, so both modes agree on where the
        // symbol is.
        for (int j = spinning ? 0 : 3; j < 4; ++j)
            blit_cell(cr, s.get("symbol.png"), v - 1, 3, kCellW, kCellH, x, o + 25 * j - top - d + 415,
                      spinning ? 42 * (j + 1) / 255.0 : 1.0);
        d += 50;
    }
    blit(cr, s.get("real_blind.png"), x, kReelTop);
    cairo_restore(cr);
}

void text(cairo_t* cr, const char* t, double cx, double y, double size) {
    select_font(cr, Face::Sans, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, t, &e);
    cairo_move_to(cr, std::floor(cx - e.x_advance / 2), y + size * 0.85);
    cairo_set_source_rgb(cr, 200 / 255.0, 1, 1);
    cairo_show_text(cr, t);
}

struct Lamp {
    int x, y;
    uint32_t rgb;
};

std::vector<Lamp> lit_lamps() {
    const uint32_t ring[5] = {0xff4040, 0xffd040, 0x40ff60, 0x40c0ff, 0xff60ff};
    std::vector<Lamp> v{{70, 320, 0xffff80}};
    for (int k = 0; k < 20; ++k) v.push_back({10, 600 - 31 * k, ring[k % 5]});
    for (int k = 0; k < 20; ++k) v.push_back({790, 31 * k, ring[(k + 2) % 5]});
    for (auto [x, y] : {std::pair{385, 85}, {385, 55}, {415, 85}, {415, 55}}) v.push_back({x, y, 0xff2020});
    for (int x : {128, 236, 560, 668}) v.push_back({x, 70, 0xffffff});
    return v;
}

void compose_screen(cairo_t* cr, const Sheet& s, bool spinning, bool payout, bool menu) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    blit(cr, s.get("light.png"), k::BACKLIGHT_AT.x, k::BACKLIGHT_AT.y);
    int lw = s.w("lamp.png"), lh = s.h("lamp.png");
    for (const Lamp& l : lit_lamps()) {
        // The lamp picture serves as a mask: its alpha shapes the plain colour set here, so one
        // picture does for every colour. back.png goes on afterwards and covers the lamps except
        // where it is transparent.
        set_rgb(cr, l.rgb);
        cairo_mask_surface(cr, s.get("lamp.png"), l.x - lw / 2, l.y - lh / 2);
    }
    blit(cr, s.get("back.png"), 0, 0);
    blit(cr, s.get("sidelamp.png"), 0, 0, 100 / 255.0);
    cairo_save(cr);
    // Moves the origin to the picture's right edge before flipping x, so the mirrored copy still
    // covers the width that starts at SIDELAMP_RIGHT_X.
    cairo_translate(cr, k::SIDELAMP_RIGHT_X + s.w("sidelamp.png"), 0);
    cairo_scale(cr, -1, 1);
    blit(cr, s.get("sidelamp.png"), 0, 0, 100 / 255.0);
    cairo_restore(cr);
    blit(cr, s.get("line.png"), k::PAY_LINE_AT.x, k::PAY_LINE_AT.y, 150 / 255.0);
    blit(cr, s.get("title.png"), k::LOGO_AT.x, k::LOGO_AT.y, 200 / 255.0);
    blit(cr, s.get("wild_w.png"), k::LOGO_AT.x + s.w("title.png") / 2 - s.w("wild_w.png") / 2,
         k::LOGO_AT.y + s.h("title.png") / 2 - s.h("wild_w.png") / 2, 150 / 255.0);
    text(cr, "LEGEND IN KORVANE!", k::BANNER_CENTRE_X, k::BANNER_WIN_Y[0], 20);
    text(cr, "WIN : 1500  PAID : 320", k::BANNER_CENTRE_X, k::BANNER_WIN_Y[1], 20);
    text(cr, "3 COMBO!", k::BANNER_CENTRE_X, k::BANNER_WIN_Y[2], 20);
    int credit = 1234567;
    for (int x = k::CREDIT_LAST_DIGIT_AT.x; credit > 0; credit /= 10, x -= k::DIGIT_STEP)
        blit_cell(cr, s.get("seg_all.png"), credit % 10, 10, 40, 50, x, k::CREDIT_LAST_DIGIT_AT.y);
    blit_cell(cr, s.get("seg_all.png"), 9, 10, 40, 50, k::BET_DIGIT_AT.x, k::BET_DIGIT_AT.y);
    const int rest[3] = {2 * 121 * 7, 14 * 121, 14 * 121};
    for (int r = 0; r < 3; ++r) draw_reel(cr, s, r, spinning ? rest[r] + 57 + 40 * r : rest[r], spinning && r > 0);
    blit(cr, s.get("frame.png"), 0, 0);
    blit(cr, s.get("line_line.png"), k::PAY_LINE_FRONT_AT.x, k::PAY_LINE_FRONT_AT.y);
    if (payout) {
        int w = s.w("divvy_frame.png"), h = s.h("divvy_frame.png");
        const k::ScreenPoint panel = k::payout_panel_at(w, h);
        blit(cr, s.get("divvy_frame.png"), panel.x, panel.y);
        for (const k::PayoutCell& c : k::PAYOUT_CELLS) {
            const k::ScreenPoint at = k::payout_cell_at(w, h, c.row, c.x);
            blit_cell(cr, s.get("symbol.png"), c.piece, 3, kCellW, kCellH, at.x, at.y, 1.0,
                      double(k::PAYOUT_CELL_W) / kCellW, double(k::PAYOUT_CELL_H) / kCellH);
        }
        blit(cr, s.get("divvy_frame_any.png"), panel.x, panel.y);
    }
    if (menu) {
        const int half = 110;
        const k::WindowBox fill = k::menu_fill(half), strip = k::menu_strip(half);
        const k::WindowPoint top = k::menu_frame_top_at(half), bottom = k::menu_frame_bottom_centre(half);
        cairo_rectangle(cr, fill.x1, fill.y1, fill.x2 - fill.x1, fill.y2 - fill.y1);
        cairo_set_source_rgba(cr, 100 / 255.0, 100 / 255.0, 200 / 255.0, 200 / 255.0);
        cairo_fill(cr);
        cairo_save(cr);  // row 9 stretched into the sides
        cairo_translate(cr, strip.x1, strip.y1);
        // One unit of height now spans the whole strip, so a clip one unit high and a shift by -9
        // leave just row 9 of the picture, drawn over the strip's full height.
        cairo_scale(cr, 1, strip.y2 - strip.y1);
        cairo_rectangle(cr, 0, 0, strip.x2 - strip.x1, 1);
        cairo_clip(cr);
        cairo_set_source_surface(cr, s.get("menu_frame.png"), 0, -9);
        // Has to follow cairo_set_source_surface, which makes a fresh pattern; a smoothing filter
        // would mix in the neighbouring rows.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);  // the game stretches one row
        cairo_paint(cr);
        cairo_restore(cr);
        blit(cr, s.get("menu_frame.png"), top.x, top.y);
        cairo_save(cr);
        cairo_translate(cr, bottom.x, bottom.y);
        cairo_rotate(cr, M_PI);  // turned about its middle, as the game draws it
        blit(cr, s.get("menu_frame.png"), -s.w("menu_frame.png") / 2, -s.h("menu_frame.png") / 2);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, 300, 235);
        cairo_scale(cr, 300.0 / s.w("gauge.png"), 1);
        blit(cr, s.get("gauge.png"), 0, 0);
        cairo_restore(cr);
        blit(cr, s.get("allow.png"), 300, 310);
        cairo_save(cr);
        cairo_translate(cr, 500 + s.w("allow.png"), 310);
        cairo_scale(cr, -1, 1);
        blit(cr, s.get("allow.png"), 0, 0);
        cairo_restore(cr);
        blit_cell(cr, s.get("title_back.png"), 2, 1, 560, 30, 120, 360);
        blit_cell(cr, s.get("title_back.png"), 4, 1, 560, 30, 120, 395);
    }
}

void checker(cairo_t* cr, double x, double y, double w, double h) {
    for (int j = 0; j < h; j += 10)
        for (int i = 0; i < w; i += 10) {
            cairo_rectangle(cr, x + i, y + j, std::min(10.0, w - i), std::min(10.0, h - j));
            cairo_set_source_rgb(cr, ((i + j) / 10) % 2 ? 0.55 : 0.7, ((i + j) / 10) % 2 ? 0.55 : 0.7, 0.6);
            cairo_fill(cr);
        }
}

}  // namespace

bool write_contact_sheet(const Pictures& pictures, const std::string& path) {
    Sheet s(pictures);
    for (const PictureEntry& entry : picture_catalogue())
        if (!s.get(entry.name)) return false;
    Canvas sheet(1640, 2560);
    cairo_t* cr = sheet.cr;
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.2);
    cairo_paint(cr);
    // At rest, spinning, with the payout table, with a menu window.
    const bool modes[4][3] = {{false, false, false}, {true, false, false}, {false, true, false}, {false, false, true}};
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 10 + 820 * (i % 2), 10 + 620 * (i / 2));
        cairo_rectangle(cr, 0, 0, 800, 600);
        cairo_clip(cr);
        compose_screen(cr, s, modes[i][0], modes[i][1], modes[i][2]);
        cairo_restore(cr);
    }
    // Every picture on a checkerboard (so transparency shows), flowing in rows.
    double x = 10, y = 1250, row_h = 0;
    for (auto& [name, canvas] : pictures) {
        // Starts a new row when the picture would pass x 1630; y must be moved before row_h is
        // reset. The first three pictures end with x at 1561, so line.png (96 wide) would reach
        // 1657 and goes to x 10, y 1250 + 363 + 30 = 1643 instead.
        if (x + canvas->w > 1630) x = 10, y += row_h + 30, row_h = 0;
        checker(cr, x, y, canvas->w, canvas->h);
        blit(cr, canvas->surface, x, y);
        select_font(cr, Face::Sans, 13);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, x, y + canvas->h + 15);
        cairo_show_text(cr, name.c_str());
        x += canvas->w + 20;
        row_h = std::max<double>(row_h, canvas->h);
    }
    return write_png(sheet.surface, path);
}

}  // namespace assetgen
