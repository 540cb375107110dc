// Drawing helpers shared by the picture generators: a Cairo surface with its
// context, PNG output and the few shapes and texts the artwork reuses.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace assetgen {

struct Canvas {
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    int w, h;
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Writes the picture as a PNG (no time stamp, so the bytes repeat). False on failure.
bool write_png(cairo_surface_t* s, const std::string& path);

// Colours as 0xRRGGBB.
void set_rgb(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
void add_stop(cairo_pattern_t* p, double offset, uint32_t rgb, double alpha = 1.0);
cairo_pattern_t* vertical_gradient(double y0, double y1);

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
// A chrome band: light at the top edge, dark in the middle, light again below.
void chrome_fill(cairo_t* cr, double y0, double y1);
// A star with `points` tips, centred on (cx, cy).
void star_path(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);

enum class Face { Sans, SansBold, SerifBold };
void select_font(cairo_t* cr, Face face, double size);
// Text centred on (cx, cy) as a path, ready for fill and stroke.
void centred_text_path(cairo_t* cr, const std::string& text, double cx, double cy);
// Text with a dark outline, a fill and a light top highlight (bevelled look).
void bevel_text(cairo_t* cr, const std::string& text, double cx, double cy, uint32_t top, uint32_t bottom,
                uint32_t outline, double outline_width);

// Fills the current path with the emblem's gold, light at r0 and deep orange at r1
// from (cx, cy), keeping the path for an outline.
void gold_burst_fill(cairo_t* cr, double cx, double cy, double r0, double r1);

// A soft radial glow, opaque colour in the centre fading out at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, double alpha);
// Clears a rectangle to full transparency.
void punch_rect(cairo_t* cr, double x, double y, double w, double h, double r = 0);
void punch_circle(cairo_t* cr, double cx, double cy, double r);

}  // namespace assetgen
