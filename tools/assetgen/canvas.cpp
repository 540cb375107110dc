/*
 * Owns a cairo image surface with its context and offers the drawing steps for pictures: paths,
 * gradients, text, glows and holes. Path, source and font live in the context, so the order of
 * calls matters: rounded_rect, star_path and centred_text_path only add to the path, and the
 * caller then sets a source and fills or strokes. Colours come as 0xRRGGBB with a separate alpha
 * from 0 to 1.
 */
#include "canvas.h"

#include <cmath>

namespace assetgen {

// A new ARGB32 surface is fully transparent, so whatever is never painted stays see-through.
Canvas::Canvas(int width, int height)
    : w(width),
      h(height),
      surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr(cairo_create(surface)) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

bool write_png(cairo_surface_t* s, const std::string& path) {
    cairo_surface_flush(s);
    return cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// One colour channel as 0 to 1: ch(0xffd24a, 8) takes 0xd2, 210 / 255, about 0.82.
static double ch(uint32_t rgb, int shift) { return ((rgb >> shift) & 0xff) / 255.0; }

void set_rgb(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ch(rgb, 16), ch(rgb, 8), ch(rgb, 0), alpha);
}

void add_stop(cairo_pattern_t* p, double offset, uint32_t rgb, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, ch(rgb, 16), ch(rgb, 8), ch(rgb, 0), alpha);
}

cairo_pattern_t* vertical_gradient(double y0, double y1) { return cairo_pattern_create_linear(0, y0, 0, y1); }

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps the first arc from being joined by a line to an earlier current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Only sets the source; the caller still fills or strokes. The context keeps its own reference, so
// the pattern can be released at once.
void chrome_fill(cairo_t* cr, double y0, double y1) {
    cairo_pattern_t* p = vertical_gradient(y0, y1);
    add_stop(p, 0.0, 0xf4f6ff);
    add_stop(p, 0.35, 0xa8aec8);
    add_stop(p, 0.5, 0x4a4f6a);
    add_stop(p, 0.65, 0x9aa0bc);
    add_stop(p, 1.0, 0xe2e6f6);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void star_path(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // -M_PI / 2 points up, as y grows downwards; with 5 points the 10 corners lie 36 degrees
        // apart.
        double a = -M_PI / 2 + turn + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void select_font(cairo_t* cr, Face face, double size) {
    const char* family = face == Face::SerifBold ? "DejaVu Serif" : "DejaVu Sans";
    cairo_font_weight_t weight = face == Face::Sans ? CAIRO_FONT_WEIGHT_NORMAL : CAIRO_FONT_WEIGHT_BOLD;
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, weight);
    cairo_set_font_size(cr, size);
}

void centred_text_path(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Centres the ink, not the advance: with cx 100, width 20 and x_bearing 2 the origin is 88 and
    // the ink spans 90 to 110.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text.c_str());
}

void bevel_text(cairo_t* cr, const std::string& text, double cx, double cy, uint32_t top, uint32_t bottom,
                uint32_t outline, double outline_width) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    double y0 = cy - e.height / 2, y1 = cy + e.height / 2;
    cairo_save(cr);
    cairo_new_path(cr);
    centred_text_path(cr, text, cx, cy);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_rgb(cr, outline);
    cairo_set_line_width(cr, outline_width);
    // Stroked before the fill, which covers the inner half: a width of 3 shows 1.5 outside the
    // letters.
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = vertical_gradient(y0, y1);
    add_stop(p, 0.0, top);
    add_stop(p, 1.0, bottom);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // The gloss: a white wash over the upper half of the letters.
    cairo_clip(cr);
    cairo_pattern_t* g = vertical_gradient(y0, cy);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, cx - e.width, y0 - 2, e.width * 2, cy - y0 + 2);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Lifts the clip, which would otherwise cut off all later drawing outside the letters.
    cairo_restore(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    add_stop(p, 0.0, rgb, alpha);
    add_stop(p, 0.4, rgb, alpha * 0.55);
    add_stop(p, 1.0, rgb, 0.0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void punch_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_save(cr);
    // CLEAR wipes colour and alpha whatever the source; the restore brings the former operator
    // back.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    if (r > 0)
        rounded_rect(cr, x, y, w, h, r);
    else
        cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
}

void punch_circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Keeps the path so the caller can stroke an outline. With r0 36 and r1 54 the middle colour falls
// at radius 45.
void gold_burst_fill(cairo_t* cr, double cx, double cy, double r0, double r1) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    add_stop(p, 0.0, 0xfff6c0);
    add_stop(p, 0.5, 0xffc020);
    add_stop(p, 1.0, 0xff6a00);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

}  // namespace assetgen
