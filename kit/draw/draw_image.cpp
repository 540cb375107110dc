// Drawing pictures and boxes into the back buffer: plain draws walk the picture's
// non-transparent runs; stretched, mirrored and turned draws sample nearest pixels
// into a row first and blend that.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "kit/draw/draw_queue.h"
#include "kit/draw/image.h"
#include "kit/draw/render.h"
#include "kit/draw/render_runs.h"

namespace kit {

namespace render {

namespace {

Paint paint_of(const State& s) {
    return Paint{strength_of(s), (s.tint_r & s.tint_g & s.tint_b) != 255, s.tint_r, s.tint_g, s.tint_b};
}

// Scratch kept from draw to draw (every draw runs on the game's one thread).
std::vector<uint32_t> t_row;
std::vector<int> t_cols;
std::vector<int> t_rows;  // the bitmap row of each screen row of a draw

// A picture drawn as it is, with its top left at (x, y), into d.
void draw_plain(int x, int y, const Image& img, bool trans, const Rect& d, const Paint& p) {
    const Bitmap& b = *img.bitmap;
    int off = x - img.x0;  // screen x = bitmap x + off
    int sx1 = d.x1 - off, sx2 = d.x2 - off;
    if (!trans) {
        for (int dy = d.y1; dy < d.y2; ++dy)
            blend_span(back_buffer() + dy * SCREEN_W + off + sx1, b.row(img.y0 + dy - y) + sx1, sx2 - sx1, true, p);
        return;
    }
    t_rows.resize(size_t(d.y2 - d.y1));
    for (int dy = d.y1; dy < d.y2; ++dy) t_rows[size_t(dy - d.y1)] = img.y0 + dy - y;
    draw_runs(RunsJob{&b, t_rows.data(), d.y2 - d.y1, back_buffer() + d.y1 * SCREEN_W + off, sx1, sx2}, p);
}

// Blends a sampled row (alpha 0 where nothing is to be drawn).
void blend_sampled(uint32_t* dst, const uint32_t* src, int n, const Paint& p) {
    if (p.tint)
        blend_row_tinted(dst, src, n, p.strength, true, p.tr, p.tg, p.tb);
    else
        blend_row_alpha(dst, src, n, p.strength);
}

// The picture mirrored, as a picture of its own.
Image mirrored_of(const Image& img) {
    if (!img.mirrored) {
        auto m = std::make_shared<Bitmap>();
        m->w = img.w, m->h = img.h;
        m->px.resize(size_t(img.w) * size_t(img.h));
        for (int y = 0; y < img.h; ++y) {
            const uint32_t* src = img.bitmap->row(img.y0 + y) + img.x0;
            std::reverse_copy(src, src + img.w, m->px.begin() + ptrdiff_t(y) * img.w);
        }
        index_runs(*m);
        img.mirrored = std::move(m);
    }
    return Image{img.mirrored, 0, 0, img.w, img.h};
}

// Column or row i of n sampled from a picture side of `side` pixels, at pixel centres.
int sample_at(int64_t i, int64_t n, int side) { return int((2 * i + 1) * side / (2 * n)); }

// Stretches up to this many pixels are kept as pictures of their own.
constexpr int64_t MAX_STRETCHED = 1 << 18;

// The picture stretched to W x H as a picture of its own, made at the second draw in
// a row at that size and with those flips (a stretch that changes every frame keeps
// sampling). False when there is none.
bool stretched_of(const Image& img, int64_t W, int64_t H, bool flip_x, bool flip_y, Image& out) {
    Image::Stretched& st = img.stretched;
    if (st.w != W || st.h != H || st.flip_x != flip_x || st.flip_y != flip_y) {
        st = Image::Stretched{nullptr, W, H, flip_x, flip_y};
        return false;
    }
    if (!st.bitmap) {
        auto m = std::make_shared<Bitmap>();
        m->w = int(W), m->h = int(H);
        m->px.resize(size_t(W * H));
        for (int v = 0; v < H; ++v) {
            int sy = sample_at(v, H, img.h);
            const uint32_t* srow = img.bitmap->row(img.y0 + (flip_y ? img.h - 1 - sy : sy)) + img.x0;
            for (int u = 0; u < W; ++u) {
                int sx = sample_at(u, W, img.w);
                m->px[size_t(v) * size_t(W) + size_t(u)] = srow[flip_x ? img.w - 1 - sx : sx];
            }
        }
        index_runs(*m);
        st.bitmap = std::move(m);
    }
    out = Image{st.bitmap, 0, 0, int(W), int(H)};
    return true;
}

// Draws that keep the picture's width (mirrored pictures, half turns, strips stretched
// downwards) walk the runs of the row each screen row samples, like plain draws;
// mirrored ones draw the picture's mirrored copy.
void draw_rows(int x, int y, int64_t H, const Rect& d, const Image& img, bool flip_y, const Paint& p) {
    const Bitmap& b = *img.bitmap;
    int x0 = x - img.x0;  // screen x = bitmap x + x0
    t_rows.resize(size_t(d.y2 - d.y1));
    for (int dy = d.y1; dy < d.y2; ++dy) {
        int v = int((2 * (int64_t(dy) - y) + 1) * img.h / (2 * H));
        t_rows[size_t(dy - d.y1)] = img.y0 + (flip_y ? img.h - 1 - v : v);
    }
    draw_runs(RunsJob{&b, t_rows.data(), d.y2 - d.y1, back_buffer() + d.y1 * SCREEN_W + x0, d.x1 - x0, d.x2 - x0}, p);
}

// The picture mapped onto [g.x1, g.x2) x [g.y1, g.y2), sampling at pixel centres, into d.
void draw_mapped(const Placed& g, const Image& img, bool trans, const Rect& d, const Paint& p) {
    int64_t W = int64_t(g.x2) - g.x1, H = int64_t(g.y2) - g.y1;
    if (trans && W == img.w) return draw_rows(g.x1, g.y1, H, d, g.flip_x ? mirrored_of(img) : img, g.flip_y, p);
    Image kept;
    if (trans && W <= MAX_SIDE && W * H <= MAX_STRETCHED && stretched_of(img, W, H, g.flip_x, g.flip_y, kept))
        return draw_plain(g.x1, g.y1, kept, true, d, p);
    int n = d.x2 - d.x1;
    t_cols.resize(n);
    t_row.resize(n);
    for (int i = 0; i < n; ++i) {
        int sx = int((2 * (int64_t(d.x1) + i - g.x1) + 1) * img.w / (2 * W));
        t_cols[i] = img.x0 + (g.flip_x ? img.w - 1 - sx : sx);
    }
    uint32_t force = trans ? 0 : 0xFF000000u;
    const uint32_t* sampled = nullptr;  // the source row t_row holds
    for (int dy = d.y1; dy < d.y2; ++dy) {
        int sy = int((2 * (int64_t(dy) - g.y1) + 1) * img.h / (2 * H));
        const uint32_t* srow = img.bitmap->row(img.y0 + (g.flip_y ? img.h - 1 - sy : sy));
        if (srow != sampled)
            for (int i = 0; i < n; ++i) t_row[i] = srow[t_cols[i]] | force;
        sampled = srow;
        blend_sampled(back_buffer() + dy * SCREEN_W + d.x1, t_row.data(), n, p);
    }
}

// The picture turned about (g.cx, g.cy) and scaled, into d.
void draw_turned(const Placed& g, double scale, const Image& img, bool trans, bool mirror, const Rect& d,
                 const Paint& p) {
    int n = d.x2 - d.x1;
    t_row.resize(n);
    uint32_t force = trans ? 0 : 0xFF000000u;
    double inv = 1.0 / scale;
    for (int dy = d.y1; dy < d.y2; ++dy) {
        double py = dy + 0.5 - g.cy;
        for (int i = 0; i < n; ++i) {
            double px = d.x1 + i + 0.5 - g.cx;
            double u = (g.cs * px + g.sn * py) * inv + img.w * 0.5;
            double v = (-g.sn * px + g.cs * py) * inv + img.h * 0.5;
            if (mirror) u = img.w - u;
            if (!(u >= 0 && u < img.w && v >= 0 && v < img.h))
                t_row[i] = 0;
            else
                t_row[i] = img.bitmap->row(img.y0 + int(v))[img.x0 + int(u)] | force;
        }
        blend_sampled(back_buffer() + dy * SCREEN_W + d.x1, t_row.data(), n, p);
    }
}

void fill_rect(const Rect& r, Colour col, int strength) {
    for (int y = r.y1; y < r.y2; ++y) fill_row(back_buffer() + y * SCREEN_W + r.x1, r.x2 - r.x1, col, strength);
}

// ---- where calls land ----

Placed nothing() { return Placed{}; }

Placed placed(Placed::Form form, const Rect& area) {
    Placed g;
    if (empty(area)) return g;
    g.form = form, g.area = area;
    return g;
}

Placed plain_at(int x, int y, const Image& img, const Rect& clip) {
    // Far-off positions (near the int limits) are compared in 64 bits.
    Placed g = placed(Placed::PLAIN, Rect{int(std::max<int64_t>(x, clip.x1)), int(std::max<int64_t>(y, clip.y1)),
                                          int(std::min<int64_t>(int64_t(x) + img.w, clip.x2)),
                                          int(std::min<int64_t>(int64_t(y) + img.h, clip.y2))});
    g.x1 = x, g.y1 = y;
    return g;
}

Placed mapped_onto(int x1, int y1, int x2, int y2, bool flip_x, bool flip_y, const Rect& clip) {
    if (x2 < x1) std::swap(x1, x2), flip_x = !flip_x;
    if (y2 < y1) std::swap(y1, y2), flip_y = !flip_y;
    Placed g = placed(Placed::MAPPED, meet(Rect{x1, y1, x2, y2}, clip));
    g.x1 = x1, g.y1 = y1, g.x2 = x2, g.y2 = y2, g.flip_x = flip_x, g.flip_y = flip_y;
    return g;
}

Placed turned(const Call& c, double cs, double sn, const Image& img, const Rect& clip) {
    // The turn is about the centre of the footprint a plain draw at (cx - w/2, cy - h/2) covers,
    // so half turns of odd sizes stay on that footprint.
    double ccx = double(c.x1) - img.w / 2 + img.w * 0.5, ccy = double(c.y1) - img.h / 2 + img.h * 0.5;
    double ex = (std::abs(cs) * img.w + std::abs(sn) * img.h) * c.scale * 0.5;
    double ey = (std::abs(sn) * img.w + std::abs(cs) * img.h) * c.scale * 0.5;
    // Bounds kept as doubles until clamped to the clip, so huge scales cannot overflow.
    auto lo = [](double v, int limit) { return int(std::max<double>(limit, std::floor(v) - 1)); };
    auto hi = [](double v, int limit) { return int(std::min<double>(limit, std::ceil(v) + 1)); };
    Placed g = placed(Placed::TURNED,
                      Rect{lo(ccx - ex, clip.x1), lo(ccy - ey, clip.y1), hi(ccx + ex, clip.x2), hi(ccy + ey, clip.y2)});
    g.cx = ccx, g.cy = ccy, g.cs = cs, g.sn = sn;
    return g;
}

Placed rotated_at(const Call& c, const Image& img, const Rect& clip) {
    if (!(c.scale > 0) || !std::isfinite(c.scale) || !std::isfinite(c.angle)) return nothing();
    // Quarter turns given to 15 digits are taken as exact, so a half turn lands on the
    // mirrored-and-flipped pixels instead of wobbling at pixel borders.
    double quarters = std::round(c.angle / (std::numbers::pi / 2));
    double cs = std::cos(c.angle), sn = std::sin(c.angle);
    bool near = std::abs(int64_t{c.x1}) < (1 << 29) && std::abs(int64_t{c.y1}) < (1 << 29);
    if (near && std::abs(c.angle - quarters * (std::numbers::pi / 2)) < 1e-9 && std::abs(quarters) < 1e9) {
        int k = int(std::fmod(quarters, 4.0));
        if (k < 0) k += 4;
        static const int kc[4] = {1, 0, -1, 0}, ks[4] = {0, 1, 0, -1};
        cs = kc[k], sn = ks[k];
        int x = c.x1 - img.w / 2, y = c.y1 - img.h / 2;
        bool mirror = c.flag;
        if (c.scale == 1.0 && k == 0 && !mirror) return plain_at(x, y, img, clip);
        if (c.scale == 1.0 && (k == 0 || k == 2) && x <= INT32_MAX - img.w && y <= INT32_MAX - img.h)
            return mapped_onto(x, y, x + img.w, y + img.h, (k == 2) != mirror, k == 2, clip);
    }
    return turned(c, cs, sn, img, clip);
}

Placed box_at(const Call& c, const Rect& clip) {
    int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    // Edges far off the screen stay off it when pulled in, and the sums cannot overflow.
    const int far = 1 << 20;
    x1 = std::clamp(x1, -far, far), x2 = std::clamp(x2, -far, far);
    y1 = std::clamp(y1, -far, far), y2 = std::clamp(y2, -far, far);
    bool filled = c.flag || x2 - x1 <= 2 || y2 - y1 <= 2;
    Placed g = placed(filled ? Placed::BOX : Placed::OUTLINE, meet(Rect{x1, y1, x2, y2}, clip));
    g.x1 = x1, g.y1 = y1, g.x2 = x2, g.y2 = y2;
    return g;
}

void record(const char* name, int handle, int x1, int y1, int x2 = 0, int y2 = 0) {
    if (draw_log_on()) draw_log_add(draw_op(name, handle, x1, y1, x2, y2));
}

Call call(Call::Kind kind, int handle, int x1, int y1, int x2, int y2, bool trans) {
    Call c;
    c.kind = kind, c.handle = handle, c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2, c.trans = trans;
    c.state = state();
    return c;
}

}  // namespace

Placed place_picture(const Call& c) {
    const Rect clip = clip_of(c.state);
    if (strength_of(c.state) == 0) return nothing();
    if (c.kind == Call::BOX) return box_at(c, clip);
    const Image* img = find_image(c.handle);
    if (!img) return nothing();
    switch (c.kind) {
    case Call::IMAGE: return plain_at(c.x1, c.y1, *img, clip);
    case Call::STRETCHED: return mapped_onto(c.x1, c.y1, c.x2, c.y2, false, false, clip);
    case Call::MIRRORED:
        if (c.x1 > INT32_MAX - img->w || c.y1 > INT32_MAX - img->h) return nothing();
        return mapped_onto(c.x1, c.y1, c.x1 + img->w, c.y1 + img->h, true, false, clip);
    case Call::ROTATED: return rotated_at(c, *img, clip);
    default: return nothing();
    }
}

void draw_picture_call(const Call& c, const Rect& within) {
    const Placed& g = c.at;
    const Rect d = meet(g.area, within);
    if (empty(d)) return;
    const Paint p = paint_of(c.state);
    if (g.form == Placed::BOX) return fill_rect(d, c.colour, p.strength);
    if (g.form == Placed::OUTLINE) {
        for (const Rect& edge : {Rect{g.x1, g.y1, g.x2, g.y1 + 1}, Rect{g.x1, g.y2 - 1, g.x2, g.y2},
                                 Rect{g.x1, g.y1 + 1, g.x1 + 1, g.y2 - 1}, Rect{g.x2 - 1, g.y1 + 1, g.x2, g.y2 - 1}})
            fill_rect(meet(edge, d), c.colour, p.strength);
        return;
    }
    const Image* img = find_image(c.handle);
    if (!img) return;
    if (g.form == Placed::PLAIN) return draw_plain(g.x1, g.y1, *img, c.trans, d, p);
    if (g.form == Placed::MAPPED) return draw_mapped(g, *img, c.trans, d, p);
    if (g.form == Placed::TURNED) return draw_turned(g, c.scale, *img, c.trans, c.flag, d, p);
}

}  // namespace render

using render::Call;

void draw_image(int x, int y, int handle, bool trans) {
    render::record("image", handle, x, y);
    if (!render::pixels()) return;
    render::submit(render::call(Call::IMAGE, handle, x, y, 0, 0, trans));
}

void draw_image_stretched(int x1, int y1, int x2, int y2, int handle, bool trans) {
    render::record("stretched", handle, x1, y1, x2, y2);
    if (!render::pixels()) return;
    render::submit(render::call(Call::STRETCHED, handle, x1, y1, x2, y2, trans));
}

void draw_image_mirrored(int x, int y, int handle, bool trans) {
    render::record("mirrored", handle, x, y);
    if (!render::pixels()) return;
    render::submit(render::call(Call::MIRRORED, handle, x, y, 0, 0, trans));
}

void draw_image_rotated(int cx, int cy, double scale, double angle, int handle, bool trans, bool mirror) {
    if (render::draw_log_on()) {
        DrawOp op = render::draw_op("rotated", handle, cx, cy, 0, 0);
        op.scale = scale, op.angle = angle;
        render::draw_log_add(std::move(op));
    }
    if (!render::pixels()) return;
    Call c = render::call(Call::ROTATED, handle, cx, cy, 0, 0, trans);
    c.scale = scale, c.angle = angle, c.flag = mirror;
    render::submit(std::move(c));
}

void draw_box(int x1, int y1, int x2, int y2, Colour c, bool filled) {
    if (render::draw_log_on()) {
        DrawOp op = render::draw_op(filled ? "fill" : "box", -1, x1, y1, x2, y2);
        op.colour = c;
        render::draw_log_add(std::move(op));
    }
    if (!render::pixels()) return;
    Call k = render::call(Call::BOX, -1, x1, y1, x2, y2, true);
    k.colour = c, k.flag = filled;
    render::submit(std::move(k));
}

}  // namespace kit
