#include "kit/draw/draw_keep.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "kit/draw/image.h"
#include "kit/draw/render_font.h"

namespace kit::render {

namespace {

Rect join(const Rect& a, const Rect& b) {
    if (empty(a)) return b;
    if (empty(b)) return a;
    return Rect{std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

void mix(uint64_t& h, uint64_t v) { h = (h ^ v) * 0x100000001B3ull + (h >> 29); }

uint64_t bits(double d) {
    uint64_t u;
    static_assert(sizeof u == sizeof d);
    std::memcpy(&u, &d, sizeof u);
    return u;
}

}  // namespace

KeptCall keep_info(const Call& c) {
    KeptCall k;
    const State& s = c.state;
    for (int64_t v : {int64_t(c.kind), int64_t(c.handle), int64_t(c.x1), int64_t(c.y1), int64_t(c.x2), int64_t(c.y2),
                      int64_t(c.trans) * 2 + c.flag, int64_t(c.colour), int64_t(c.edge), int64_t(s.blend_mode),
                      int64_t(s.blend_value), int64_t(s.tint_r) << 16 | s.tint_g << 8 | s.tint_b, int64_t(s.clip_x1),
                      int64_t(s.clip_y1), int64_t(s.clip_x2), int64_t(s.clip_y2)})
        mix(k.hash, uint64_t(v));
    mix(k.hash, bits(c.scale));
    mix(k.hash, bits(c.angle));
    mix(k.hash, std::hash<std::string>{}(c.text));
    k.area = c.at.area;
    if (c.kind == Call::STRING)
        k.drawable = find_font(c.handle) != nullptr;
    else if (c.kind != Call::CLEAR && c.kind != Call::BOX)
        k.drawable = find_image(c.handle) != nullptr;
    return k;
}

bool same_call(const Call& a, const Call& b) {
    const State &s = a.state, &t = b.state;
    return a.kind == b.kind && a.handle == b.handle && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
           bits(a.scale) == bits(b.scale) && bits(a.angle) == bits(b.angle) && a.trans == b.trans && a.flag == b.flag &&
           a.colour == b.colour && a.edge == b.edge && a.text == b.text && s.blend_mode == t.blend_mode &&
           s.blend_value == t.blend_value && s.tint_r == t.tint_r && s.tint_g == t.tint_g && s.tint_b == t.tint_b &&
           s.clip_x1 == t.clip_x1 && s.clip_y1 == t.clip_y1 && s.clip_x2 == t.clip_x2 && s.clip_y2 == t.clip_y2;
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
