// The application icon: the cabinet's emblem (the sunburst around the glass "V"
// that the star lamps light red), for the desktop's hicolor theme at every size
// it asks for, plus a scalable SVG drawn by the same code.
#include "icon.h"

#include <cairo-svg.h>

#include <cmath>
#include <filesystem>

#include "canvas.h"

namespace assetgen {

namespace {

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 192, 256, 512};
constexpr double kSvgSize = 256;

// The letter as a closed outline in units of the disc's radius, centred on the disc.
constexpr double kLetter[][2] = {{-0.74, -0.56}, {-0.26, -0.56}, {0.0, 0.20},  {0.26, -0.56},
                                 {0.74, -0.56},  {0.15, 0.68},   {-0.15, 0.68}};

void letter_path(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    for (const auto& p : kLetter) cairo_line_to(cr, cx + p[0] * r, cy + p[1] * r);
    cairo_close_path(cr);
}

void sunburst(cairo_t* cr, double c, double s, bool small) {
    // Fewer, deeper rays when small, so the burst still reads as one at 16 pixels.
    int rays = small ? 8 : 16;
    double outer = s * 0.5, inner = s * (small ? 0.39 : 0.41);
    star_path(cr, c, c, outer, inner, rays);
    gold_burst_fill(cr, c, c, inner * 0.8, outer);
    // A full-pixel outline would swallow the gold at 16 pixels: a faint one there.
    set_rgb(cr, 0x401800, small ? 0.5 : 1.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_width(cr, small ? 0.6 : s / 110);
    cairo_stroke(cr);
}

void lit_disc(cairo_t* cr, double c, double r, double s, bool small) {
    cairo_new_path(cr);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c - r * 0.2, r * 0.1, c, c, r);
    add_stop(p, 0.0, 0xff7050);
    add_stop(p, 0.6, 0xd01428);
    add_stop(p, 1.0, 0x6a0018);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_rgb(cr, 0x401800);
    cairo_set_line_width(cr, small ? 0.6 : s / 90);
    cairo_stroke(cr);
}

// The glass letter of the logo: dark outline, gold rim, pale top over violet.
// Small icons keep only a white letter on its outline.
void glass_letter(cairo_t* cr, double c, double r, double s, bool small) {
    letter_path(cr, c, c, r);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_rgb(cr, 0x16082e);
    cairo_set_line_width(cr, small ? 1.2 : s / 28);
    cairo_stroke_preserve(cr);
    if (small) {
        set_rgb(cr, 0xffffff);
        cairo_fill(cr);
        return;
    }
    set_rgb(cr, 0xffd24a);
    cairo_set_line_width(cr, s / 64);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = vertical_gradient(c - r * 0.56, c + r * 0.68);
    add_stop(p, 0.0, 0xffffff);
    add_stop(p, 0.45, 0xe4e8ff);
    add_stop(p, 0.5, 0x7a5ad0);
    add_stop(p, 1.0, 0xb89aff);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

bool write_svg_icon(const std::string& file) {
    cairo_surface_t* surface = cairo_svg_surface_create(file.c_str(), kSvgSize, kSvgSize);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    draw_icon(cr, kSvgSize);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

bool make_dirs(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return !ec;
}

}  // namespace

void draw_icon(cairo_t* cr, double size) {
    bool small = size < 24;
    double c = size / 2;
    double disc = size * (small ? 0.33 : 0.35);
    sunburst(cr, c, size, small);
    lit_disc(cr, c, disc, size, small);
    glass_letter(cr, c, disc, size, small);
}

bool write_icons(const std::string& dir, const std::string& name) {
    namespace fs = std::filesystem;
    for (int size : kIconSizes) {
        fs::path folder = fs::path(dir) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        Canvas canvas(size, size);
        draw_icon(canvas.cr, size);
        if (!make_dirs(folder) || !write_png(canvas.surface, (folder / (name + ".png")).string())) return false;
    }
    fs::path scalable = fs::path(dir) / "scalable" / "apps";
    return make_dirs(scalable) && write_svg_icon((scalable / (name + ".svg")).string());
}

}  // namespace assetgen
