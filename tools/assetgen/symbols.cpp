// The nine reel symbols. They stand on the grey reel with a transparent cell
// background, so every shape carries a dark outline and a light inner rim: the
// faint motion-blur copies must still read by silhouette and colour.
#include <cmath>

#include "pictures.h"

namespace assetgen {
namespace {

// The middle of a cell, 88.5 and 60.5. Dividing by 2.0 keeps the half pixel that integer division
// would drop. The shapes below are placed from this point, so the caller must first move the
// origin to the cell's corner.
constexpr double kCx = kCellW / 2.0, kCy = kCellH / 2.0;

void bar_stack(cairo_t* cr, int bars, uint32_t light, uint32_t mid, uint32_t dark) {
    const double gap = 5, w = 146;
    const double bh = bars == 1 ? 50 : bars == 2 ? 40 : 32;
    const double total = bars * bh + (bars - 1) * gap;
    for (int i = 0; i < bars; ++i) {
        double x = kCx - w / 2, y = kCy - total / 2 + i * (bh + gap);
        rounded_rect(cr, x, y, w, bh, 7);
        set_rgb(cr, 0x10101c);
        cairo_set_line_width(cr, 6);
        // The outline goes down first and its path is kept for the fill, which hides the inner
        // half of the line and leaves 3 pixels outside the bar.
        cairo_stroke_preserve(cr);
        cairo_pattern_t* p = vertical_gradient(y, y + bh);
        add_stop(p, 0.0, light);
        add_stop(p, 0.45, mid);
        add_stop(p, 1.0, dark);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        rounded_rect(cr, x + 3, y + 3, w - 6, bh - 6, 5);
        set_rgb(cr, 0xffffff, 0.55);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // The letter size follows the bar height: 36 for a single bar, about 23 in a stack of
        // three.
        select_font(cr, Face::SansBold, bh * 0.72);
        bevel_text(cr, "BAR", kCx, y + bh / 2, 0xffffff, 0xdfe6ff, 0x10101c, 4);
    }
}

void seven_path(cairo_t* cr) {
    const double pts[][2] = {{14, 8}, {96, 8}, {96, 28}, {62, 110}, {33, 110}, {66, 31}, {34, 31}, {32, 42}, {14, 42}};
    cairo_new_path(cr);
    // The points span 14 to 96 across and 8 to 110 down, with their middle at 55, 59; subtracting
    // that centres the figure in the cell. After cairo_new_path there is no current point, so the
    // first cairo_line_to acts as a move.
    for (auto& p : pts) cairo_line_to(cr, p[0] + kCx - 55, p[1] + kCy - 59);
    cairo_close_path(cr);
}

void seven(cairo_t* cr, uint32_t top, uint32_t bottom, uint32_t outline, uint32_t rim) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    seven_path(cr);
    set_rgb(cr, outline);
    cairo_set_line_width(cr, 11);
    cairo_stroke_preserve(cr);
    set_rgb(cr, rim);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = vertical_gradient(kCy - 52, kCy + 52);
    add_stop(p, 0.0, top);
    add_stop(p, 1.0, bottom);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // The kept path becomes the clip, so the cairo_paint below tints only the face and not the
    // outline. A clip can only shrink, which is why the save and restore around the whole drawing
    // are needed.
    cairo_clip(cr);
    // A diagonal gloss stripe across the upper bar.
    cairo_pattern_t* g = cairo_pattern_create_linear(kCx - 40, kCy - 55, kCx - 10, kCy - 10);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Leaves a closed six-cornered path for the caller to paint. The side points lie at mid height and
// the other corners are set in by n: for a width of 164 the left point is at x = 6.5 and the
// corners next to it at 22.5.
void plate_path(cairo_t* cr, double w, double h) {
    double x0 = kCx - w / 2, x1 = kCx + w / 2, y0 = kCy - h / 2, y1 = kCy + h / 2, n = 16;
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + n, y0);
    cairo_line_to(cr, x1 - n, y0);
    cairo_line_to(cr, x1, kCy);
    cairo_line_to(cr, x1 - n, y1);
    cairo_line_to(cr, x0 + n, y1);
    cairo_line_to(cr, x0, kCy);
    cairo_close_path(cr);
}

// Both wilds share shape and lettering and differ only in colours. The dark line reaches 4 pixels
// out and the rim 2, so 2 pixels of dark edge remain, and the left tip ends at 6.5 - 4 = 2.5,
// inside the cell.
void wild(cairo_t* cr, bool black) {
    const double w = 164, h = 92;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    plate_path(cr, w, h);
    set_rgb(cr, 0x0c0a18);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    set_rgb(cr, black ? 0xd8def0 : 0xf2c23a);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = vertical_gradient(kCy - h / 2, kCy + h / 2);
    add_stop(p, 0.0, black ? 0x50546a : 0xffffff);
    add_stop(p, 0.5, black ? 0x1a1b26 : 0xe9ecf8);
    add_stop(p, 1.0, black ? 0x020204 : 0xb9c0dc);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Small stars in the pointed ends.
    for (int side = -1; side <= 1; side += 2) {
        // The star centres are 82 - 17 = 65 pixels from the middle, at x = 23.5 and 153.5.
        star_path(cr, kCx + side * (w / 2 - 17), kCy, 8, 3.5, 5);
        set_rgb(cr, black ? 0xffd24a : 0xe0283a);
        cairo_fill(cr);
    }
    select_font(cr, Face::SansBold, 42);
    if (black)
        bevel_text(cr, "WILD", kCx, kCy + 1, 0xfff2a0, 0xff9a10, 0x000000, 6);
    else
        bevel_text(cr, "WILD", kCx, kCy + 1, 0x4a78ff, 0x10186a, 0xffffff, 6);
    cairo_restore(cr);
}

void cherry_ball(cairo_t* cr, double x, double y, double r) {
    // cairo_arc draws a line from the current point if there is one, so the path must be empty on
    // entry. The fills here and in cherry use up their paths, which lets the calls follow one
    // another.
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    set_rgb(cr, 0x2a0008);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    // The small inner circle sits up and to the left, which moves the bright spot off centre and
    // makes the disc look round.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r);
    add_stop(p, 0.0, 0xffb0b8);
    add_stop(p, 0.25, 0xff2a40);
    add_stop(p, 1.0, 0x8a0014);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The highlight's centre is about 0.55 r from the middle and its radius 0.22 r, so it ends
    // near 0.77 r and stays on the ball.
    cairo_arc(cr, x - r * 0.38, y - r * 0.4, r * 0.22, 0, 2 * M_PI);
    set_rgb(cr, 0xffffff, 0.85);
    cairo_fill(cr);
}

// Drawn from back to front: stems, leaf, balls. Each stem's lower end is about 18 pixels from the
// centre of its ball, so the balls, with radii 27 and 25, hide the stem ends.
void cherry(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double jx = kCx + 14, jy = kCy - 42;
    // Both stems form one path in each pass. Finishing one stem before the other would lay the
    // second one's dark edge over the first one's green where they meet.
    for (int pass = 0; pass < 2; ++pass) {
        set_rgb(cr, pass == 0 ? 0x102008 : 0x6cc03a);
        cairo_set_line_width(cr, pass == 0 ? 8 : 4);
        cairo_move_to(cr, kCx - 28, kCy + 10);
        cairo_curve_to(cr, kCx - 24, kCy - 18, kCx - 2, kCy - 38, jx, jy);
        cairo_move_to(cr, kCx + 24, kCy + 16);
        cairo_curve_to(cr, kCx + 26, kCy - 10, kCx + 14, kCy - 30, jx, jy);
        cairo_stroke(cr);
    }
    // The leaf.
    cairo_move_to(cr, jx, jy);
    // The two curves go out to the tip and back to the joint, so the leaf closes without an extra
    // line.
    cairo_curve_to(cr, jx + 14, jy - 15, jx + 44, jy - 12, jx + 56, jy + 2);
    cairo_curve_to(cr, jx + 38, jy + 14, jx + 14, jy + 12, jx, jy);
    set_rgb(cr, 0x0c2a08);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(jx, jy - 16, jx + 40, jy + 10);
    add_stop(p, 0.0, 0xa6f06a);
    add_stop(p, 1.0, 0x1e8a26);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cherry_ball(cr, kCx - 30, kCy + 28, 27);
    cherry_ball(cr, kCx + 26, kCy + 34, 25);
    cairo_restore(cr);
}

// The disc with its outline reaches 59 pixels from the middle, from y = 1.5 to 119.5, so a larger
// radius would soon be cut by the cell edge.
void chance(cairo_t* cr) {
    cairo_save(cr);
    const double r = 56;
    cairo_arc(cr, kCx, kCy, r, 0, 2 * M_PI);
    set_rgb(cr, 0x120420);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    set_rgb(cr, 0xffd84a);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(kCx, kCy - 20, 5, kCx, kCy, r);
    add_stop(p, 0.0, 0xff8ae6);
    add_stop(p, 0.6, 0xb01cc8);
    add_stop(p, 1.0, 0x3c0670);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Rays behind the star.
    for (int i = 0; i < 16; ++i) {
        // Sixteen thin wedges, 22.5 degrees apart and 0.16 radians wide, end at 95 per cent of the
        // radius, short of the gold rim. They are gathered into one path and filled once.
        double a = i * M_PI / 8;
        cairo_move_to(cr, kCx, kCy);
        cairo_line_to(cr, kCx + r * 0.95 * std::cos(a - 0.08), kCy + r * 0.95 * std::sin(a - 0.08));
        cairo_line_to(cr, kCx + r * 0.95 * std::cos(a + 0.08), kCy + r * 0.95 * std::sin(a + 0.08));
        cairo_close_path(cr);
    }
    set_rgb(cr, 0xffffff, 0.18);
    cairo_fill(cr);
    // The star's centre is raised 4 pixels and its radius is 50, so it reaches kCy - 54 at most,
    // where its gradient starts.
    star_path(cr, kCx, kCy - 4, 50, 21, 5);
    set_rgb(cr, 0x3a2000);
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* s = vertical_gradient(kCy - 54, kCy + 40);
    add_stop(s, 0.0, 0xfffbd0);
    add_stop(s, 0.5, 0xffd21e);
    add_stop(s, 1.0, 0xd07800);
    cairo_set_source(cr, s);
    cairo_fill(cr);
    cairo_pattern_destroy(s);
    select_font(cr, Face::SansBold, 27);
    bevel_text(cr, "CHANCE", kCx, kCy + 12, 0xffffff, 0xffd0f4, 0x4a0060, 5);
    cairo_restore(cr);
}

}  // namespace

// The case numbers are also the sheet positions in draw_symbols, so swapping two cases moves the
// pictures in the file. A piece outside 0 to 8 draws nothing.
void draw_symbol(cairo_t* cr, int piece) {
    switch (piece) {
    case 0: bar_stack(cr, 1, 0x9fd8ff, 0x1c7cf0, 0x062a7a); break;
    case 1: bar_stack(cr, 2, 0xb4ffb0, 0x1fbf4a, 0x05501a); break;
    case 2: bar_stack(cr, 3, 0xffb6f4, 0xd02cc0, 0x560052); break;
    case 3: seven(cr, 0xff8a70, 0xc00818, 0x300004, 0xffd24a); break;
    case 4: seven(cr, 0x60667a, 0x06060a, 0x000000, 0xe8ecff); break;
    case 5: wild(cr, false); break;
    case 6: wild(cr, true); break;
    case 7: cherry(cr); break;
    case 8: chance(cr); break;
    }
}

void draw_symbols(Canvas& c) {
    for (int piece = 0; piece < 9; ++piece) {
        // Without the save and restore, the shifts would add up and each clip would cut into the
        // one before, leaving nothing visible after the first cell.
        cairo_save(c.cr);
        // Three cells to a row: piece 5 goes to column 2, row 1, at x = 354, y = 121.
        cairo_translate(c.cr, (piece % 3) * kCellW, (piece / 3) * kCellH);
        cairo_rectangle(c.cr, 0, 0, kCellW, kCellH);
        // Cuts off whatever a symbol paints past its cell, which would otherwise show at the edge
        // of a neighbour.
        cairo_clip(c.cr);
        draw_symbol(c.cr, piece);
        cairo_restore(c.cr);
    }
}

}  // namespace assetgen
