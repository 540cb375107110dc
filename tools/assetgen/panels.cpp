// Counters, title plates, the payout table and the menu pieces.
#include <cmath>
#include <cstdio>

#include "pictures.h"

namespace assetgen {
namespace {

// Segments a..g (top, upper right, lower right, bottom, lower left, upper left, middle).
constexpr double kSeg[7][4] = {{10, 5, 30, 5}, {32, 8, 32, 22}, {32, 28, 32, 42}, {10, 45, 30, 45},
                               {8, 28, 8, 42}, {8, 8, 8, 22},   {10, 25, 30, 25}};
// Bit s of a digit's mask lights kSeg[s], so the two tables must keep the same order. 0x06 has
// bits 1 and 2 set and lights the two right-hand strokes of a 1; 0x3f leaves out only bit 6, the
// middle stroke, for a 0.
constexpr int kDigitMask[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

// s holds two end points as x0, y0, x1, y1. Only the x values are shifted, because all digits
// stand in one row. The line cap comes from the caller's context, and the stroke clears the path
// for the next segment.
void segment(cairo_t* cr, double x, const double* s, double width, uint32_t rgb, double alpha) {
    cairo_set_line_width(cr, width);
    set_rgb(cr, rgb, alpha);
    cairo_move_to(cr, x + s[0], s[1]);
    cairo_line_to(cr, x + s[2], s[3]);
    cairo_stroke(cr);
}

}  // namespace

// The strip is cut into cells 40 pixels wide, so digit 3 starts at x = 120 and ten digits fill
// 400. The face is painted first because the translucent strokes blend with it.
void draw_segments(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_pattern_t* face = vertical_gradient(0, c.h);
    add_stop(face, 0.0, 0x120307);
    add_stop(face, 1.0, 0x18040a);
    cairo_set_source(cr, face);
    cairo_paint(cr);
    cairo_pattern_destroy(face);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int d = 0; d < 10; ++d) {
        double x = d * 40.0;
        for (int s = 0; s < 7; ++s) {
            // The shift binds tighter than the mask, so this tests bit s alone. An unlit segment
            // is still drawn, in dull red, so that every digit shows all seven strokes.
            if (!(kDigitMask[d] >> s & 1)) {
                segment(cr, x, kSeg[s], 5, 0x3a0a0a, 0.9);
                continue;
            }
            // Three strokes on one line, widest first, since each covers the middle of the one
            // before: glow, body, bright core. The glow reaches 5.5 pixels out, so the right-hand
            // strokes at x = 32 end at 37.5 and do not spill into the next digit's cell.
            segment(cr, x, kSeg[s], 11, 0xff2010, 0.22);
            segment(cr, x, kSeg[s], 5.5, 0xff4a28, 1.0);
            segment(cr, x, kSeg[s], 1.8, 0xffd8b0, 1.0);
        }
    }
}

// Five plates stacked 30 pixels apart, each 28 high with a clear pixel above and below. Plate 2
// therefore spans y = 61 to 89, and the five need a canvas 150 high.
void draw_title_plates(Canvas& c) {
    cairo_t* cr = c.cr;
    const uint32_t colours[5][2] = {
        {0x3a6aff, 0x0a1860}, {0x2ac06a, 0x063a1c}, {0xff4a5a, 0x5a0612}, {0xb04aff, 0x2e0660}, {0xffb020, 0x5a2a00}};
    for (int p = 0; p < 5; ++p) {
        double y = p * 30.0;
        rounded_rect(cr, 1, y + 1, c.w - 2, 28, 9);
        cairo_pattern_t* g = vertical_gradient(y, y + 30);
        add_stop(g, 0.0, colours[p][0], 0.95);
        add_stop(g, 0.5, colours[p][1], 0.92);
        add_stop(g, 1.0, colours[p][0], 0.85);
        cairo_set_source(cr, g);
        // The fill keeps its path so that the border stroke below follows the same outline. The
        // pattern can be released at once because the context holds its own reference.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        chrome_fill(cr, y, y + 30);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int side = 0; side < 2; ++side) {
            star_path(cr, side ? c.w - 18 : 18, y + 15, 8, 3.2, 5);
            set_rgb(cr, 0xfff0a0);
            cairo_fill(cr);
        }
    }
}

namespace {

// Payout table cell origin inside the panel, and its rows.
constexpr double kBx = 4, kBy = 4;
// Rows 0 to 5 fill the left half and rows from 6 on the right half, 400 pixels over. Column
// positions are pixels, not indices: cell_x(7, 90) is 4 + 400 + 90 = 494.
double cell_x(int row, double col_pos) { return kBx + (row >= 6 ? 400 : 0) + col_pos; }
// The row wraps at six, so row 7 sits level with row 1 at y = 4 + 67 = 71.
double cell_y(int row) { return kBy + 67 * (row % 6); }

// Takes the cell's corner and paints one pixel beyond an 89 by 62 cell on each side. With columns
// 90 apart, neighbouring wells overlap by a pixel and leave no gap; rows are 67 apart, so 3 pixels
// of panel show between them.
void well(cairo_t* cr, double x, double y) {
    rounded_rect(cr, x - 1, y - 1, 91, 64, 5);
    cairo_pattern_t* p = vertical_gradient(y, y + 62);
    add_stop(p, 0.0, 0x6a6a78);
    add_stop(p, 0.5, 0x9a9aa6);
    add_stop(p, 1.0, 0x6a6a78);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void label(cairo_t* cr, int row, const char* text, double size, double dy = 0) {
    // The three cells end at 4 + 180 + 89 = 273 and the half at 400, so 336 is the middle of the
    // free space. Adding 31 gives half the cell height, and dy moves a line up or down when a row
    // carries two.
    double x = (row >= 6 ? 400 : 0) + 336, y = cell_y(row) + 31 + dy;
    select_font(cr, Face::SansBold, size);
    bevel_text(cr, text, x, y, 0xfff4b0, 0xffa010, 0x1a0820, 5);
}

// Muted beside the symbols, yet 4:1 against the panel behind it.
void faint_any(cairo_t* cr, int row, int col) {
    double x = cell_x(row, col * 90), y = cell_y(row);
    select_font(cr, Face::SansBold, 18);
    centred_text_path(cr, "ANY", x + 44.5, y + 31);
    set_rgb(cr, 0x8a80b8);
    cairo_fill(cr);
}

// In the right half's free last row, well clear of the window's bottom edge.
void footnote(cairo_t* cr) {
    const char* lines[] = {"BLACK WILD ON THE CENTRE REEL", "DOUBLES SEVENS AND BARS", "WILDS STAND IN FOR SEVENS"};
    select_font(cr, Face::Sans, 13);
    // 600 is the middle of the right half. Row 5's height is also that of the unused row 11, so
    // the lines fall at y = 352, 370 and 388. The loop only gathers the text outlines; the single
    // fill after it paints them.
    for (int i = 0; i < 3; ++i) centred_text_path(cr, lines[i], 600, cell_y(5) + 13 + 18 * i);
    set_rgb(cr, 0xc8c0ff);
    cairo_fill(cr);
}

}  // namespace

// Paints from back to front: panel, border, divider, wells, then text. A well drawn after the text
// would hide the ANY marks, which stand on cells without a well.
void draw_payout_panel(Canvas& c) {
    cairo_t* cr = c.cr;
    rounded_rect(cr, 0.5, 0.5, c.w - 1, c.h - 1, 14);
    cairo_pattern_t* p = vertical_gradient(0, c.h);
    add_stop(p, 0.0, 0x2c1a66);
    add_stop(p, 0.5, 0x0e0a2c);
    add_stop(p, 1.0, 0x241050);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    chrome_fill(cr, 0, c.h);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, 400, 8);
    cairo_line_to(cr, 400, c.h - 22);
    set_rgb(cr, 0x8a7ad0, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Wells under every cell the game draws, so the symbols sit on reel grey.
    for (int row = 0; row <= 10; ++row) {
        // Row 4 has two cells instead of three, shifted 40 pixels in. The same offsets, 40 and
        // 130, fix the ends of the sash in draw_payout_any, so change them together.
        if (row == 4) {
            well(cr, cell_x(4, 40), cell_y(4));
            well(cr, cell_x(4, 130), cell_y(4));
            continue;
        }
        for (int col = 0; col < 3; ++col) {
            // Rows 5 and 10 have a well under one cell only, the third and the first. The two free
            // cells of each row take the faint ANY marks below, so this test and those calls must
            // agree.
            bool used = (row != 5 && row != 10) || (row == 5 && col == 2) || (row == 10 && col == 0);
            if (used) well(cr, cell_x(row, col * 90), cell_y(row));
        }
    }
    faint_any(cr, 5, 0);
    faint_any(cr, 5, 1);
    faint_any(cr, 10, 1);
    faint_any(cr, 10, 2);
    // Indexed by row. The null entry keeps row 5 in step and is skipped by the loop, since that
    // row gets two lines of words instead of a multiplier.
    const char* pays[] = {"x1000", "x300", "x80", "x50", "x15", nullptr, "x7", "x5", "x3", "x2", "x1"};
    for (int row = 0; row <= 10; ++row)
        if (pays[row]) label(cr, row, pays[row], row == 0 ? 28 : 32);
    label(cr, 5, "CHANCE", 22, -12);
    label(cr, 5, "TIME", 22, 13);
    footnote(cr);
}

// Uses the panel's own cell helpers, so the sashes fit the cells when both pictures are drawn at
// the same origin.
void draw_payout_any(Canvas& c) {
    cairo_t* cr = c.cr;
    struct Sash {
        int row;
        double x0, x1;
        const char* text;
    } sashes[] = {{4, cell_x(4, 40), cell_x(4, 130) + 89, "ANY SEVEN"},
                  {9, cell_x(9, 0), cell_x(9, 180) + 89, "ANY BAR"}};
    for (auto& s : sashes) {
        double y = cell_y(s.row) + 42;
        // The sash is inset 6 pixels at each end. For row 4 the cells run from 44 to 223, so it
        // starts at 50 and is 167 wide. It begins 42 pixels down and is 19 high, ending a pixel
        // above the cell's lower edge.
        rounded_rect(cr, s.x0 + 6, y, s.x1 - s.x0 - 12, 19, 9);
        cairo_pattern_t* p = vertical_gradient(y, y + 19);
        add_stop(p, 0.0, 0xff70d8, 0.9);
        add_stop(p, 1.0, 0x8a0a8a, 0.9);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        set_rgb(cr, 0xfff0a0);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        select_font(cr, Face::SansBold, 15);
        bevel_text(cr, s.text, (s.x0 + s.x1) / 2, y + 9.5, 0xffffff, 0xfff0a0, 0x300030, 3);
    }
}

void draw_menu_frame(Canvas& c) {
    cairo_t* cr = c.cr;
    // Rows 0..8: the top rail. Rows 9 and below: only the side posts, because the
    // game stretches row 9 into the window's sides.
    const double post = 10;
    // The posts start at y = 4, where the rail's corner curves end, so the rounded corners stay
    // clear. The rail is drawn later and covers the post tops.
    for (double x : {0.0, c.w - post}) {
        cairo_rectangle(cr, x, 4, post, c.h - 4);
        // The gradient's coordinates are absolute, so each post needs a pattern anchored at its
        // own x.
        cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + post, 0);
        add_stop(p, 0.0, 0x1a1030);
        add_stop(p, 0.2, 0x8a8ab0);
        add_stop(p, 0.45, 0xffffff);
        add_stop(p, 0.6, 0xffd24a);
        add_stop(p, 0.8, 0x6a5a90);
        add_stop(p, 1.0, 0x1a1030);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    rounded_rect(cr, 0, 0, c.w, 9, 4);
    chrome_fill(cr, 0, 9);
    cairo_fill(cr);
    cairo_rectangle(cr, 12, 3.5, c.w - 24, 1.5);
    set_rgb(cr, 0xffd24a, 0.9);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 8, c.w, 1);
    set_rgb(cr, 0x1a1030, 0.9);
    cairo_fill(cr);
    // The middle star has radius 7 around y = 4.5 and can reach 11.5, below the rail. The punch at
    // the end must therefore stay after the stars.
    for (int i = -2; i <= 2; ++i) {
        star_path(cr, c.w / 2.0 + i * 22, 4.5, i == 0 ? 7 : 5, 2.2, 4);
        set_rgb(cr, i == 0 ? 0xff4ad8 : 0xffd24a);
        cairo_fill(cr);
    }
    // Keep the inside of the lower rows clear whatever the antialiasing did.
    punch_rect(cr, post, 9, c.w - 2 * post, c.h - 9);
}

void draw_gauge(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, c.w, 0);
    add_stop(p, 0.0, 0x20e060);
    add_stop(p, 0.6, 0xf0f020);
    add_stop(p, 1.0, 0xff4020);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // A translucent gloss over the colours: white fades down to 0.45, then black deepens from 0.5.
    // The narrow step between the two stops gives a crisp edge across the middle.
    cairo_pattern_t* g = vertical_gradient(0, c.h);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 1, 1, 0.1);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 0, 0, 0, 0.1);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 0, 0, 0, 0.45);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

// The arrow points left. The head is 21 pixels long, and the shaft lies 12 pixels from top and
// bottom, so the canvas must be more than 24 high. The 3 pixel margin leaves room for the outline,
// which reaches 2 pixels outside the path.
void draw_arrow(Canvas& c) {
    cairo_t* cr = c.cr;
    const double h = c.h, w = c.w;
    cairo_move_to(cr, 3, h / 2);
    cairo_line_to(cr, 24, 3);
    cairo_line_to(cr, 24, 12);
    cairo_line_to(cr, w - 3, 12);
    cairo_line_to(cr, w - 3, h - 12);
    cairo_line_to(cr, 24, h - 12);
    cairo_line_to(cr, 24, h - 3);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_rgb(cr, 0x200830);
    cairo_set_line_width(cr, 4);
    // Stroked before the fill, which then covers the inner half of the line and leaves 2 of its 4
    // pixels visible.
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = vertical_gradient(3, h - 3);
    add_stop(p, 0.0, 0xfff6b0);
    add_stop(p, 0.5, 0xffc020);
    add_stop(p, 1.0, 0xd06a00);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace assetgen
