#include "kit/draw_keep.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "kit/image.h"
#include "kit/render_font.h"

namespace kit::render {

namespace {

constexpr Rect kNothing{0, 0, 0, 0};

bool empty(const Rect& r) { return r.x1 >= r.x2 || r.y1 >= r.y2; }

// [x1, x2) x [y1, y2) in any coordinates, cut to the clip.
Rect within_clip(double x1, double y1, double x2, double y2) {
    Rect c = clip_rect();
    Rect r{int(std::max<double>(x1, c.x1)), int(std::max<double>(y1, c.y1)), int(std::min<double>(x2, c.x2)),
           int(std::min<double>(y2, c.y2))};
    return empty(r) ? kNothing : r;
}

Rect join(const Rect& a, const Rect& b) {
    if (empty(a)) return b;
    if (empty(b)) return a;
    return Rect{std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

// The pixels a text's glyphs and edges may touch, walked as drawing walks them.
Rect text_area(const Call& c, Font& f) {
    const int far = 1 << 29;
    if (c.x1 < -far || c.x1 > far || c.y1 < -far || c.y1 > far) return kNothing;
    Rect r = kNothing;
    int pen = c.x1, base = c.y1 + f.ascent;
    for (size_t i = 0; i < c.text.size();) {
        char32_t cp = next_code_point(c.text, i);
        if (cp == U'\n') {
            pen = c.x1, base += f.size;
            continue;
        }
        const Glyph& g = f.glyph(cp);
        int x = pen + g.left - 1, y = base - g.top - 1;
        r = join(r, within_clip(x, y, double(x) + g.w + 2, double(y) + g.h + 2));
        pen += g.advance;
    }
    return r;
}

// What a turned picture may touch: the bounds drawing uses, with room to spare.
Rect turned_area(const Call& c, const Image& img) {
    if (!(c.scale > 0) || !std::isfinite(c.scale) || !std::isfinite(c.angle)) return kNothing;
    double cs = std::abs(std::cos(c.angle)), sn = std::abs(std::sin(c.angle));
    double ccx = double(c.x1) - img.w / 2 + img.w * 0.5, ccy = double(c.y1) - img.h / 2 + img.h * 0.5;
    double ex = (cs * img.w + sn * img.h) * c.scale * 0.5, ey = (sn * img.w + cs * img.h) * c.scale * 0.5;
    return within_clip(std::floor(ccx - ex) - 2, std::floor(ccy - ey) - 2, std::ceil(ccx + ex) + 2,
                       std::ceil(ccy + ey) + 2);
}

Rect picture_area(const Call& c, const Image& img) {
    switch (c.kind) {
    case Call::IMAGE:
    case Call::MIRRORED: return within_clip(c.x1, c.y1, double(c.x1) + img.w, double(c.y1) + img.h);
    case Call::STRETCHED:
        return within_clip(std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2), std::max(c.y1, c.y2));
    case Call::ROTATED: return turned_area(c, img);
    default: return kNothing;
    }
}

void mix(uint64_t& h, uint64_t v) { h = (h ^ v) * 0x100000001B3ull + (h >> 29); }

uint64_t bits(double d) {
    uint64_t u;
    static_assert(sizeof u == sizeof d);
    std::memcpy(&u, &d, sizeof u);
    return u;
}

}  // namespace

// Uses the draw state the call was made in (state() is set to it by the caller).
KeptCall keep_info(const Call& c) {
    KeptCall k;
    const State& s = c.state;
    for (int64_t v : {int64_t(c.kind), int64_t(c.handle), int64_t(c.x1), int64_t(c.y1), int64_t(c.x2),
                      int64_t(c.y2), int64_t(c.trans) * 2 + c.flag, int64_t(c.colour), int64_t(c.edge),
                      int64_t(s.blend_mode), int64_t(s.blend_value), int64_t(s.tint_r) << 16 | s.tint_g << 8 | s.tint_b,
                      int64_t(s.clip_x1), int64_t(s.clip_y1), int64_t(s.clip_x2), int64_t(s.clip_y2)})
        mix(k.hash, uint64_t(v));
    mix(k.hash, bits(c.scale));
    mix(k.hash, bits(c.angle));
    mix(k.hash, std::hash<std::string>{}(c.text));
    if (c.kind == Call::CLEAR) {
        k.area = Rect{0, 0, SCREEN_W, SCREEN_H};
    } else if (blend_strength() == 0) {
        k.area = kNothing;
    } else if (c.kind == Call::BOX) {
        int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        box_edges(x1, y1, x2, y2);
        k.area = within_clip(x1, y1, x2, y2);
    } else if (c.kind == Call::STRING) {
        Font* f = find_font(c.handle);
        k.drawable = f != nullptr;
        k.area = f ? text_area(c, *f) : kNothing;
    } else {
        const Image* img = find_image(c.handle);
        k.drawable = img != nullptr;
        k.area = img ? picture_area(c, *img) : kNothing;
    }
    return k;
}

bool same_call(const Call& a, const Call& b) {
    const State &s = a.state, &t = b.state;
    return a.kind == b.kind && a.handle == b.handle && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 &&
           a.y2 == b.y2 && bits(a.scale) == bits(b.scale) && bits(a.angle) == bits(b.angle) && a.trans == b.trans &&
           a.flag == b.flag && a.colour == b.colour && a.edge == b.edge && a.text == b.text &&
           s.blend_mode == t.blend_mode && s.blend_value == t.blend_value && s.tint_r == t.tint_r &&
           s.tint_g == t.tint_g && s.tint_b == t.tint_b && s.clip_x1 == t.clip_x1 && s.clip_y1 == t.clip_y1 &&
           s.clip_x2 == t.clip_x2 && s.clip_y2 == t.clip_y2;
}

namespace {

// Past this many separate areas the whole frame is drawn.
constexpr size_t MAX_AREAS = 48;
// How far ahead the matching looks for calls dropped or added (all the lamps going out
// at once is 49), so that frames of thousands of calls still compare in linear time.
constexpr size_t LOOK_AHEAD = 256;

// Adds an area, joining it with any it overlaps or nearly touches (until none do),
// so that no pixel is drawn twice for want of joining.
void add_area(std::vector<Rect>& areas, Rect r) {
    if (empty(r)) return;
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < areas.size(); ++i) {
            const Rect& a = areas[i];
            bool near = r.x1 <= a.x2 + 8 && a.x1 <= r.x2 + 8 && r.y1 <= a.y2 + 8 && a.y1 <= r.y2 + 8;
            if (!near) continue;
            r = join(r, a);
            areas.erase(areas.begin() + ptrdiff_t(i));
            joined = true;
            break;
        }
    }
    areas.push_back(r);
}

}  // namespace

bool changed_areas(const std::vector<Call>& before, const std::vector<KeptCall>& before_info,
                   const std::vector<Call>& now, const std::vector<KeptCall>& now_info, std::vector<Rect>& out) {
    out.clear();
    auto same = [&](size_t i, size_t j) { return paints_as_kept(before[i], before_info[i], now[j], now_info[j]); };
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (i < before.size() && j < now.size() && same(i, j)) {
            ++i, ++j;
            continue;
        }
        // The nearest resumption: calls dropped from before (a lamp gone out), or calls
        // new in now (a lamp lit); else one call changed on each side.
        size_t drop = 0, add = 0;
        size_t before_end = std::min(before.size(), i + LOOK_AHEAD), now_end = std::min(now.size(), j + LOOK_AHEAD);
        for (size_t k = i + 1; j < now.size() && k < before_end && !drop; ++k)
            if (same(k, j)) drop = k - i;
        for (size_t k = j + 1; i < before.size() && k < now_end && !add; ++k)
            if (same(i, k)) add = k - j;
        if (drop && (!add || drop <= add)) {
            for (size_t k = 0; k < drop; ++k) add_area(out, before_info[i + k].area);
            i += drop;
        } else if (add) {
            for (size_t k = 0; k < add; ++k) add_area(out, now_info[j + k].area);
            j += add;
        } else {
            if (i < before.size()) add_area(out, before_info[i++].area);
            if (j < now.size()) add_area(out, now_info[j++].area);
        }
        if (out.size() > MAX_AREAS) return false;
    }
    return true;
}

}  // namespace kit::render
