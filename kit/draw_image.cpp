// Drawing pictures and boxes into the back buffer: plain draws walk the picture's
// non-transparent runs; stretched, mirrored and turned draws sample nearest pixels
// into a row first and blend that.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "kit/draw_queue.h"
#include "kit/image.h"
#include "kit/render.h"
#include "kit/render_runs.h"

namespace kit {

namespace render {

namespace {

Paint paint() {
    const State& s = state();
    return Paint{blend_strength(), tinted(), s.tint_r, s.tint_g, s.tint_b};
}

// Scratch kept from draw to draw (every draw runs on the game's one thread).
std::vector<uint32_t> t_row;
std::vector<int> t_cols;
std::vector<int> t_rows;  // the bitmap row of each screen row of a draw

void draw_plain(int x, int y, const Image& img, bool trans) {
    Paint p = paint();
    Rect c = clip_rect();
    // Far-off positions (near the int limits) are compared in 64 bits.
    int dx1 = int(std::max<int64_t>(x, c.x1)), dx2 = int(std::min<int64_t>(int64_t(x) + img.w, c.x2));
    int dy1 = int(std::max<int64_t>(y, c.y1)), dy2 = int(std::min<int64_t>(int64_t(y) + img.h, c.y2));
    if (p.strength == 0 || dx1 >= dx2 || dy1 >= dy2) return;
    const Bitmap& b = *img.bitmap;
    int off = x - img.x0;  // screen x = bitmap x + off
    int sx1 = dx1 - off, sx2 = dx2 - off;
    if (!trans) {
        for (int dy = dy1; dy < dy2; ++dy)
            blend_span(back_buffer() + dy * SCREEN_W + off + sx1, b.row(img.y0 + dy - y) + sx1, sx2 - sx1, true, p);
        return;
    }
    t_rows.resize(size_t(dy2 - dy1));
    for (int dy = dy1; dy < dy2; ++dy) t_rows[size_t(dy - dy1)] = img.y0 + dy - y;
    draw_runs(RunsJob{&b, t_rows.data(), dy2 - dy1, back_buffer() + dy1 * SCREEN_W + off, sx1, sx2}, p);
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

// The picture mapped onto [x1, x2) x [y1, y2), sampling at pixel centres.
void draw_mapped(int x1, int y1, int x2, int y2, const Image& img, bool trans, bool flip_x, bool flip_y) {
    if (x2 < x1) std::swap(x1, x2), flip_x = !flip_x;
    if (y2 < y1) std::swap(y1, y2), flip_y = !flip_y;
    Paint p = paint();
    Rect c = clip_rect();
    int dx1 = std::max(x1, c.x1), dx2 = std::min(x2, c.x2);
    int dy1 = std::max(y1, c.y1), dy2 = std::min(y2, c.y2);
    if (p.strength == 0 || dx1 >= dx2 || dy1 >= dy2) return;
    int64_t W = int64_t(x2) - x1, H = int64_t(y2) - y1;
    if (trans && W == img.w)
        return draw_rows(x1, y1, H, Rect{dx1, dy1, dx2, dy2}, flip_x ? mirrored_of(img) : img, flip_y, p);
    Image kept;
    if (trans && W <= MAX_SIDE && W * H <= MAX_STRETCHED && stretched_of(img, W, H, flip_x, flip_y, kept))
        return draw_plain(x1, y1, kept, true);
    int n = dx2 - dx1;
    t_cols.resize(n);
    t_row.resize(n);
    for (int i = 0; i < n; ++i) {
        int sx = int((2 * (int64_t(dx1) + i - x1) + 1) * img.w / (2 * W));
        t_cols[i] = img.x0 + (flip_x ? img.w - 1 - sx : sx);
    }
    uint32_t force = trans ? 0 : 0xFF000000u;
    const uint32_t* sampled = nullptr;  // the source row t_row holds
    for (int dy = dy1; dy < dy2; ++dy) {
        int sy = int((2 * (int64_t(dy) - y1) + 1) * img.h / (2 * H));
        const uint32_t* srow = img.bitmap->row(img.y0 + (flip_y ? img.h - 1 - sy : sy));
        if (srow != sampled)
            for (int i = 0; i < n; ++i) t_row[i] = srow[t_cols[i]] | force;
        sampled = srow;
        blend_sampled(back_buffer() + dy * SCREEN_W + dx1, t_row.data(), n, p);
    }
}

void draw_turned(int cx, int cy, double scale, double cs, double sn, const Image& img, bool trans,
                 bool mirror) {
    Paint p = paint();
    if (p.strength == 0) return;
    // The turn is about the centre of the footprint a plain draw at (cx - w/2, cy - h/2) covers,
    // so half turns of odd sizes stay on that footprint.
    double ccx = double(cx) - img.w / 2 + img.w * 0.5, ccy = double(cy) - img.h / 2 + img.h * 0.5;
    double ex = (std::abs(cs) * img.w + std::abs(sn) * img.h) * scale * 0.5;
    double ey = (std::abs(sn) * img.w + std::abs(cs) * img.h) * scale * 0.5;
    Rect c = clip_rect();
    // Bounds kept as doubles until clamped to the clip, so huge scales cannot overflow.
    auto lo = [](double v, int limit) { return int(std::max<double>(limit, std::floor(v) - 1)); };
    auto hi = [](double v, int limit) { return int(std::min<double>(limit, std::ceil(v) + 1)); };
    int dx1 = lo(ccx - ex, c.x1), dx2 = hi(ccx + ex, c.x2);
    int dy1 = lo(ccy - ey, c.y1), dy2 = hi(ccy + ey, c.y2);
    if (dx1 >= dx2 || dy1 >= dy2) return;
    int n = dx2 - dx1;
    t_row.resize(n);
    uint32_t force = trans ? 0 : 0xFF000000u;
    double inv = 1.0 / scale;
    for (int dy = dy1; dy < dy2; ++dy) {
        double py = dy + 0.5 - ccy;
        for (int i = 0; i < n; ++i) {
            double px = dx1 + i + 0.5 - ccx;
            double u = (cs * px + sn * py) * inv + img.w * 0.5;
            double v = (-sn * px + cs * py) * inv + img.h * 0.5;
            if (mirror) u = img.w - u;
            if (!(u >= 0 && u < img.w && v >= 0 && v < img.h))
                t_row[i] = 0;
            else
                t_row[i] = img.bitmap->row(img.y0 + int(v))[img.x0 + int(u)] | force;
        }
        blend_sampled(back_buffer() + dy * SCREEN_W + dx1, t_row.data(), n, p);
    }
}

void fill_rect(int x1, int y1, int x2, int y2, Colour col, int strength) {
    Rect c = clip_rect();
    x1 = std::max(x1, c.x1), x2 = std::min(x2, c.x2);
    y1 = std::max(y1, c.y1), y2 = std::min(y2, c.y2);
    if (strength == 0 || x1 >= x2 || y1 >= y2) return;
    for (int y = y1; y < y2; ++y) fill_row(back_buffer() + y * SCREEN_W + x1, x2 - x1, col, strength);
}

void record(const char* name, int handle, int x1, int y1, int x2 = 0, int y2 = 0) {
    if (draw_log_on()) draw_log_add(draw_op(name, handle, x1, y1, x2, y2));
}

void image_now(int x, int y, int handle, bool trans) {
    if (const Image* img = find_image(handle)) draw_plain(x, y, *img, trans);
}

void stretched_now(int x1, int y1, int x2, int y2, int handle, bool trans) {
    if (const Image* img = find_image(handle)) draw_mapped(x1, y1, x2, y2, *img, trans, false, false);
}

void mirrored_now(int x, int y, int handle, bool trans) {
    const Image* img = find_image(handle);
    if (img && x <= INT32_MAX - img->w && y <= INT32_MAX - img->h)
        draw_mapped(x, y, x + img->w, y + img->h, *img, trans, true, false);
}

void rotated_now(int cx, int cy, double scale, double angle, int handle, bool trans, bool mirror) {
    const Image* img = find_image(handle);
    if (!img || !(scale > 0) || !std::isfinite(scale) || !std::isfinite(angle)) return;
    // Quarter turns given to 15 digits are taken as exact, so a half turn lands on the
    // mirrored-and-flipped pixels instead of wobbling at pixel borders.
    double quarters = std::round(angle / (std::numbers::pi / 2));
    double cs = std::cos(angle), sn = std::sin(angle);
    bool near = std::abs(int64_t{cx}) < (1 << 29) && std::abs(int64_t{cy}) < (1 << 29);
    if (near && std::abs(angle - quarters * (std::numbers::pi / 2)) < 1e-9 && std::abs(quarters) < 1e9) {
        int k = int(std::fmod(quarters, 4.0));
        if (k < 0) k += 4;
        static const int kc[4] = {1, 0, -1, 0}, ks[4] = {0, 1, 0, -1};
        cs = kc[k], sn = ks[k];
        int x = cx - img->w / 2, y = cy - img->h / 2;
        if (scale == 1.0 && k == 0 && !mirror) return draw_plain(x, y, *img, trans);
        if (scale == 1.0 && (k == 0 || k == 2) && x <= INT32_MAX - img->w && y <= INT32_MAX - img->h)
            return draw_mapped(x, y, x + img->w, y + img->h, *img, trans, (k == 2) != mirror, k == 2);
    }
    draw_turned(cx, cy, scale, cs, sn, *img, trans, mirror);
}

void box_now(int x1, int y1, int x2, int y2, Colour c, bool filled) {
    box_edges(x1, y1, x2, y2);
    int v = blend_strength();
    if (filled || x2 - x1 <= 2 || y2 - y1 <= 2) return fill_rect(x1, y1, x2, y2, c, v);
    fill_rect(x1, y1, x2, y1 + 1, c, v);
    fill_rect(x1, y2 - 1, x2, y2, c, v);
    fill_rect(x1, y1 + 1, x1 + 1, y2 - 1, c, v);
    fill_rect(x2 - 1, y1 + 1, x2, y2 - 1, c, v);
}

Call call(Call::Kind kind, int handle, int x1, int y1, int x2, int y2, bool trans) {
    Call c;
    c.kind = kind, c.handle = handle, c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2, c.trans = trans;
    c.state = state();
    return c;
}

}  // namespace

void box_edges(int& x1, int& y1, int& x2, int& y2) {
    // Edges far off the screen stay off it when pulled in, and the sums cannot overflow.
    const int far = 1 << 20;
    x1 = std::clamp(x1, -far, far), x2 = std::clamp(x2, -far, far);
    y1 = std::clamp(y1, -far, far), y2 = std::clamp(y2, -far, far);
}

void draw_picture_call(const Call& c) {
    switch (c.kind) {
    case Call::IMAGE: return image_now(c.x1, c.y1, c.handle, c.trans);
    case Call::STRETCHED: return stretched_now(c.x1, c.y1, c.x2, c.y2, c.handle, c.trans);
    case Call::MIRRORED: return mirrored_now(c.x1, c.y1, c.handle, c.trans);
    case Call::ROTATED: return rotated_now(c.x1, c.y1, c.scale, c.angle, c.handle, c.trans, c.flag);
    case Call::BOX: return box_now(c.x1, c.y1, c.x2, c.y2, c.colour, c.flag);
    default: return;
    }
}

}  // namespace render

using render::Call;

void draw_image(int x, int y, int handle, bool trans) {
    render::record("image", handle, x, y);
    if (!render::pixels()) return;
    if (!render::deferring()) return render::image_now(x, y, handle, trans);
    render::submit(render::call(Call::IMAGE, handle, x, y, 0, 0, trans));
}

void draw_image_stretched(int x1, int y1, int x2, int y2, int handle, bool trans) {
    render::record("stretched", handle, x1, y1, x2, y2);
    if (!render::pixels()) return;
    if (!render::deferring()) return render::stretched_now(x1, y1, x2, y2, handle, trans);
    render::submit(render::call(Call::STRETCHED, handle, x1, y1, x2, y2, trans));
}

void draw_image_mirrored(int x, int y, int handle, bool trans) {
    render::record("mirrored", handle, x, y);
    if (!render::pixels()) return;
    if (!render::deferring()) return render::mirrored_now(x, y, handle, trans);
    render::submit(render::call(Call::MIRRORED, handle, x, y, 0, 0, trans));
}

void draw_image_rotated(int cx, int cy, double scale, double angle, int handle, bool trans, bool mirror) {
    if (render::draw_log_on()) {
        DrawOp op = render::draw_op("rotated", handle, cx, cy, 0, 0);
        op.scale = scale, op.angle = angle;
        render::draw_log_add(std::move(op));
    }
    if (!render::pixels()) return;
    if (!render::deferring()) return render::rotated_now(cx, cy, scale, angle, handle, trans, mirror);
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
    if (!render::deferring()) return render::box_now(x1, y1, x2, y2, c, filled);
    Call k = render::call(Call::BOX, -1, x1, y1, x2, y2, true);
    k.colour = c, k.flag = filled;
    render::submit(std::move(k));
}

}  // namespace kit
