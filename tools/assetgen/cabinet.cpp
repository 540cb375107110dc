// The cabinet: body, backlight, lamps and their covers, the logo, the pay line,
// the reel shading and the bezel that frames the reels, banner and counters.
#include <cmath>

#include "pictures.h"

namespace assetgen {

// Where the lamps and panels sit on the 800 x 600 screen.
namespace {
constexpr int kLogoX = 20, kLogoY = 20, kLogoW = 760, kLogoH = 100;
constexpr double kLetterX[7] = {74, 182, 290, 400, 510, 614, 722};
constexpr int kBetLampX = 70, kBetLampY = 320;

// The console's windows behind the credit counter, the banner and the bet digit.
// They stay open down to row 595, under the last row of the bet digit (546 + 50),
// and the chrome rings around them close on the screen's last rows, so the cabinet
// ends in a whole rim instead of looking cut off.
struct Opening {
    int x, y, w, h;
};
constexpr int kConsoleBottom = 596;  // first row below the openings
constexpr Opening kCredit{54, 540, 290, kConsoleBottom - 540};
constexpr Opening kBanner{372, 516, 316, kConsoleBottom - 516};
constexpr Opening kBet{716, 540, 58, kConsoleBottom - 540};
constexpr double kRingGap = 4;  // from an opening to the middle of its ring, above and beside it
constexpr double kRingWidth = 3;
// The middle of the bottom run: its chrome covers rows 596..598 and row 599 shows
// the body below the rim.
constexpr double kRingBottom = kConsoleBottom + kRingWidth / 2;

void body_gradient(Canvas& c) {
    cairo_pattern_t* p = vertical_gradient(0, 600);
    add_stop(p, 0.0, 0x241454);
    add_stop(p, 0.25, 0x120e3a);
    add_stop(p, 0.6, 0x0a0a2c);
    add_stop(p, 1.0, 0x220c44);
    cairo_set_source(c.cr, p);
    cairo_paint(c.cr);
    cairo_pattern_destroy(p);
    // Broad diagonal sheens give the lacquer its gloss.
    for (int i = 0; i < 3; ++i) {
        double x = 120 + i * 260;
        cairo_move_to(c.cr, x, 0);
        cairo_line_to(c.cr, x + 70, 0);
        cairo_line_to(c.cr, x - 180, 600);
        cairo_line_to(c.cr, x - 250, 600);
        cairo_close_path(c.cr);
        set_rgb(c.cr, 0xb0a0ff, 0.035);
        cairo_fill(c.cr);
    }
}

void chrome_ring(cairo_t* cr, double x, double y, double w, double h, double r, double width) {
    rounded_rect(cr, x, y, w, h, r);
    chrome_fill(cr, y - width, y + h + width);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    rounded_rect(cr, x + width / 2 + 0.5, y + width / 2 + 0.5, w - width - 1, h - width - 1,
                 std::max(1.0, r - width / 2));
    set_rgb(cr, 0x05030c, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void recess(cairo_t* cr, double x, double y, double w, double h, uint32_t top, uint32_t bottom) {
    rounded_rect(cr, x, y, w, h, 6);
    cairo_pattern_t* p = vertical_gradient(y, y + h);
    add_stop(p, 0.0, top);
    add_stop(p, 1.0, bottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A recess reaches under its ring, so no body shows between them.
void console_recess(cairo_t* cr, const Opening& o, uint32_t top, uint32_t bottom) {
    recess(cr, o.x, o.y, o.w, kRingBottom - o.y, top, bottom);
}

// An unlit "8" like the counters' digits, so empty digit places look the same.
void ghost_digit(cairo_t* cr, double x, double y) {
    const double seg[7][4] = {{9, 4, 31, 4},  {33, 6, 33, 23}, {33, 27, 33, 44}, {9, 46, 31, 46},
                              {7, 27, 7, 44}, {7, 6, 7, 23},   {9, 25, 31, 25}};
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 5);
    set_rgb(cr, 0x3a0a0a, 0.9);
    for (auto& s : seg) {
        cairo_move_to(cr, x + s[0], y + s[1]);
        cairo_line_to(cr, x + s[2], y + s[3]);
    }
    cairo_stroke(cr);
}

void stud_row(cairo_t* cr, double y) {
    for (int i = 0; i < 13; ++i) {
        double x = 64 + i * 56;
        star_path(cr, x, y, 6, 2.5, 4);
        set_rgb(cr, i % 2 ? 0xffd24a : 0xff6ad8, 0.85);
        cairo_fill(cr);
    }
}

}  // namespace

void draw_back(Canvas& c) {
    cairo_t* cr = c.cr;
    body_gradient(c);
    // Marquee: chrome bezel around the backlit logo window.
    chrome_ring(cr, 22, 12, 756, 112, 16, 8);
    // Band between the marquee and the reels.
    cairo_rectangle(cr, 20, 132, 760, 22);
    cairo_pattern_t* band = vertical_gradient(132, 154);
    add_stop(band, 0.0, 0x4a2a8a);
    add_stop(band, 0.5, 0x1e1050);
    add_stop(band, 1.0, 0x4a2a8a);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    stud_row(cr, 143);
    // The bet lamp sits in a chrome cup left of the reels, under the pay-line marker.
    cairo_arc(cr, kBetLampX, kBetLampY, 22, 0, 2 * M_PI);
    chrome_fill(cr, kBetLampY - 24, kBetLampY + 24);
    cairo_fill(cr);
    // Bottom console: recesses behind the credit counter, the banner and the bet digit.
    cairo_rectangle(cr, 20, 500, 760, 100);
    cairo_pattern_t* con = vertical_gradient(500, 600);
    add_stop(con, 0.0, 0x2a1a5a);
    add_stop(con, 0.08, 0x120c30);
    add_stop(con, 1.0, 0x1a0e3c);
    cairo_set_source(cr, con);
    cairo_fill(cr);
    cairo_pattern_destroy(con);
    console_recess(cr, kCredit, 0x100206, 0x1a040a);
    for (int i = 0; i < 7; ++i) ghost_digit(cr, 59 + 40 * i, 545);
    console_recess(cr, kBanner, 0x04122a, 0x0a2448);
    console_recess(cr, kBet, 0x100206, 0x1a040a);
    ghost_digit(cr, 725, 546);
    // Side trim beside the reels.
    select_font(cr, Face::SansBold, 15);
    set_rgb(cr, 0xc8b8ff, 0.8);
    const char* words[] = {"MAX", "BET", "9"};
    for (int i = 0; i < 3; ++i) {
        centred_text_path(cr, words[i], 736, 280 + 24 * i);
        cairo_fill(cr);
    }
    star_path(cr, 736, 370, 16, 7, 5);
    set_rgb(cr, 0xffd24a, 0.9);
    cairo_fill(cr);
    // Openings: lamp columns, the logo window (its lamps shine inside it), the bet lamp.
    punch_rect(cr, 0, 0, 20, 600);
    punch_rect(cr, 780, 0, 20, 600);
    punch_rect(cr, 30, 20, 740, 96, 10);
    punch_circle(cr, kBetLampX, kBetLampY, 17);
}

void draw_light(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_pattern_t* p = vertical_gradient(0, c.h);
    add_stop(p, 0.0, 0xc02a6a);
    add_stop(p, 0.45, 0xffb44a);
    add_stop(p, 0.55, 0xffb44a);
    add_stop(p, 1.0, 0xc02a6a);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Tube streaks and darker ends, like fluorescent tubes behind a diffuser.
    for (int x = 0; x < c.w; x += 38) {
        cairo_rectangle(cr, x, 0, 12, c.h);
        set_rgb(cr, 0xffffff, 0.12);
        cairo_fill(cr);
    }
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, 0, c.w, 0);
    add_stop(edge, 0.0, 0x6a1040, 0.55);
    add_stop(edge, 0.15, 0x6a1040, 0.0);
    add_stop(edge, 0.85, 0x6a1040, 0.0);
    add_stop(edge, 1.0, 0x6a1040, 0.55);
    cairo_set_source(cr, edge);
    cairo_paint(cr);
    cairo_pattern_destroy(edge);
}

void draw_lamp(Canvas& c) {
    double r = c.w / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(r, r, 0, r, r, r);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.22, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 0.92, 0.92, 0.92, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 0.8, 0.8, 0.8, 0);
    cairo_set_source(c.cr, p);
    cairo_paint(c.cr);
    cairo_pattern_destroy(p);
}

void draw_sidelamp(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, c.w, 0);
    add_stop(p, 0.0, 0x0a0820);
    add_stop(p, 0.3, 0x8070c0);
    add_stop(p, 0.45, 0xffffff);
    add_stop(p, 0.6, 0x8070c0);
    add_stop(p, 1.0, 0x0a0820);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Fine ribs of the moulded lens; their pitch does not care where a lamp sits.
    for (int y = 0; y < c.h; y += 6) {
        cairo_rectangle(cr, 0, y, c.w, 2);
        set_rgb(cr, 0x000000, 0.35);
        cairo_fill(cr);
    }
}

void draw_line(Canvas& c) {
    cairo_t* cr = c.cr;
    // An arrow plate pointing at the centre row, with a lens over the bet lamp.
    const double mid = c.h / 2.0;
    cairo_move_to(cr, 3, 6);
    cairo_line_to(cr, c.w - 22, 6);
    cairo_line_to(cr, c.w - 2, mid);
    cairo_line_to(cr, c.w - 22, c.h - 6);
    cairo_line_to(cr, 3, c.h - 6);
    cairo_close_path(cr);
    cairo_pattern_t* p = vertical_gradient(6, c.h - 6);
    add_stop(p, 0.0, 0xffb070);
    add_stop(p, 0.5, 0xe02020);
    add_stop(p, 1.0, 0x800818);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_rgb(cr, 0xfff0d0);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    punch_circle(cr, kBetLampX - 22, kBetLampY - 299, 12);
    cairo_arc(cr, kBetLampX - 22, kBetLampY - 299, 12, 0, 2 * M_PI);
    set_rgb(cr, 0xffffff, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void draw_line_line(Canvas& c) {
    cairo_t* cr = c.cr;
    const double mid = c.h / 2.0;
    cairo_pattern_t* g = vertical_gradient(0, c.h);
    add_stop(g, 0.0, 0xff2030, 0.0);
    add_stop(g, 0.5, 0xff4050, 0.35);
    add_stop(g, 1.0, 0xff2030, 0.0);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, mid - 6, c.w, 12);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, 0, mid - 1, c.w, 2);
    set_rgb(cr, 0xff5060, 0.9);
    cairo_fill(cr);
    // Fade the ends into the bezels.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    cairo_pattern_t* f = cairo_pattern_create_linear(0, 0, c.w, 0);
    cairo_pattern_add_color_stop_rgba(f, 0.0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(f, 0.02, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(f, 0.98, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(f, 1.0, 0, 0, 0, 0);
    cairo_set_source(cr, f);
    cairo_paint(cr);
    cairo_pattern_destroy(f);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void draw_title(Canvas& c) {
    cairo_t* cr = c.cr;
    const char* letters[] = {"K", "O", "R", "V", "A", "N", "E"};
    select_font(cr, Face::SerifBold, 84);
    for (int i = 0; i < 7; ++i) {
        double cx = kLetterX[i] - kLogoX, cy = kLogoH / 2.0 + 2;
        cairo_new_path(cr);
        centred_text_path(cr, letters[i], cx, cy);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        set_rgb(cr, 0x16082e);
        cairo_set_line_width(cr, 9);
        cairo_stroke_preserve(cr);
        set_rgb(cr, 0xffd24a);
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        // The centre letter is glass: the four star lamps behind it light it red.
        double glass = i == 3 ? 0.3 : 1.0;
        cairo_pattern_t* p = vertical_gradient(cy - 34, cy + 34);
        add_stop(p, 0.0, 0xffffff, glass);
        add_stop(p, 0.45, 0xc8d0f0, glass);
        add_stop(p, 0.5, 0x5a3aa8, glass);
        add_stop(p, 1.0, 0x9a7aff, glass);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void draw_wild_w(Canvas& c) {
    cairo_t* cr = c.cr;
    double cx = c.w / 2.0, cy = c.h / 2.0;
    // A sunburst ring around the centre letter; the star lamps shine through its middle.
    star_path(cr, cx, cy, 53, 44, 16);
    star_path(cr, cx, cy, 38, 38, 32);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    gold_burst_fill(cr, cx, cy, 36, 54);
    set_rgb(cr, 0x401800);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void draw_blind(Canvas& c) {
    cairo_t* cr = c.cr;
    // A curved reel: the light falls off like the cosine of the drum's angle.
    cairo_pattern_t* p = vertical_gradient(0, c.h);
    for (int i = 0; i <= 20; ++i) {
        double t = i / 20.0;
        double a = std::fabs(t - 0.5) * 2;  // 0 in the middle, 1 at the edges
        double dark = std::pow(a, 2.4) * 0.88;
        add_stop(p, t, 0x000010, dark);
    }
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_pattern_t* s = cairo_pattern_create_linear(0, 0, c.w, 0);
    add_stop(s, 0.0, 0x000010, 0.35);
    add_stop(s, 0.08, 0x000010, 0.0);
    add_stop(s, 0.92, 0x000010, 0.0);
    add_stop(s, 1.0, 0x000010, 0.35);
    cairo_set_source(cr, s);
    cairo_paint(cr);
    cairo_pattern_destroy(s);
    // Glass reflection: a faint band above the centre row.
    cairo_pattern_t* g = vertical_gradient(60, 95);
    add_stop(g, 0.0, 0xffffff, 0.0);
    add_stop(g, 0.5, 0xffffff, 0.10);
    add_stop(g, 1.0, 0xffffff, 0.0);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 60, c.w, 35);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void draw_frame(Canvas& c) {
    cairo_t* cr = c.cr;
    // Reel panel: violet lacquer with a chrome rim, windows cut out.
    rounded_rect(cr, 112, 156, 576, 326, 14);
    cairo_pattern_t* p = vertical_gradient(156, 482);
    add_stop(p, 0.0, 0x3a2478);
    add_stop(p, 0.5, 0x1a1040);
    add_stop(p, 1.0, 0x3a2478);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    chrome_ring(cr, 112, 156, 576, 326, 14, 5);
    for (int x : kReelX) chrome_ring(cr, x - 6, kReelTop - 6, kReelW + 12, kReelBottom - kReelTop + 12, 8, 6);
    for (int x : kReelX) punch_rect(cr, x, kReelTop, kReelW, kReelBottom - kReelTop);
    // Pay-line ticks on the panel edges, level with the centre row.
    for (double x : {113.0, 682.0}) {
        cairo_rectangle(cr, x, 316, 5, 6);
        set_rgb(cr, 0xff4050);
        cairo_fill(cr);
    }
    // Console rims around the counters and the banner (their insides stay open).
    for (const Opening& o : {kCredit, kBanner, kBet}) {
        chrome_ring(cr, o.x - kRingGap, o.y - kRingGap, o.w + 2 * kRingGap, kRingBottom - (o.y - kRingGap), 8,
                    kRingWidth);
        punch_rect(cr, o.x, o.y, o.w, o.h);
    }
    select_font(cr, Face::SansBold, 15);
    bevel_text(cr, "CREDIT", 199, 524, 0xfff2b0, 0xffb020, 0x100818, 3);
    bevel_text(cr, "BET", 745, 524, 0xfff2b0, 0xffb020, 0x100818, 3);
    bevel_text(cr, "PAY LINE", 400, 495, 0xd8d0ff, 0x9a8aff, 0x100818, 3);
}

}  // namespace assetgen
