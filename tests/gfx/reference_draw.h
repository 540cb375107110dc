// The renderer's first, plain per-pixel way of drawing, kept as the reference that the
// fast paths (runs, vector rows, glyph rows) must match to the bit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "kit/draw.h"

namespace reference {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // 0xAARRGGBB
    uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

struct State {
    int strength = 255;  // 0..255; 0 draws nothing
    int tr = 255, tg = 255, tb = 255;
    int cx1 = 0, cy1 = 0, cx2 = kit::SCREEN_W, cy2 = kit::SCREEN_H;
};

using Screen = std::vector<uint32_t>;  // SCREEN_W x SCREEN_H, 0x00RRGGBB

inline uint32_t div255(uint32_t x) { return (x * 2 + 255) / 510; }  // round(x / 255), halves up

inline uint32_t mix(uint32_t s, uint32_t d, uint32_t a) {
    uint32_t out = 0;
    for (int sh = 0; sh < 24; sh += 8) out |= div255(((s >> sh) & 255) * a + ((d >> sh) & 255) * (255 - a)) << sh;
    return out;
}

inline uint32_t tinted(uint32_t s, const State& st) {
    uint32_t r = div255(((s >> 16) & 255) * uint32_t(st.tr));
    uint32_t g = div255(((s >> 8) & 255) * uint32_t(st.tg));
    uint32_t b = div255((s & 255) * uint32_t(st.tb));
    return (s & 0xFF000000u) | r << 16 | g << 8 | b;
}

// One source pixel onto the screen at (x, y), clipped.
inline void put(Screen& scr, int x, int y, uint32_t s, const State& st) {
    if (x < std::max(st.cx1, 0) || y < std::max(st.cy1, 0) || x >= std::min(st.cx2, kit::SCREEN_W) ||
        y >= std::min(st.cy2, kit::SCREEN_H) || st.strength == 0)
        return;
    uint32_t alpha = s >> 24;
    if (alpha == 0) return;
    uint32_t a = st.strength == 255 ? alpha : div255(alpha * uint32_t(st.strength));
    uint32_t& d = scr[size_t(y) * kit::SCREEN_W + x];
    d = mix(st.tr == 255 && st.tg == 255 && st.tb == 255 ? s : tinted(s, st), d, a);
}

inline void draw_plain(Screen& scr, int x, int y, const Picture& p, bool trans, const State& st) {
    for (int v = 0; v < p.h; ++v)
        for (int u = 0; u < p.w; ++u) put(scr, x + u, y + v, p.at(u, v) | (trans ? 0 : 0xFF000000u), st);
}

// Stretched and flipped draws sample the nearest pixel at each pixel's centre.
inline void draw_mapped(Screen& scr, int x1, int y1, int x2, int y2, const Picture& p, bool flip_x, bool flip_y,
                        const State& st) {
    if (x2 < x1) std::swap(x1, x2), flip_x = !flip_x;
    if (y2 < y1) std::swap(y1, y2), flip_y = !flip_y;
    int64_t W = x2 - x1, H = y2 - y1;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            int sx = int((2 * int64_t(x - x1) + 1) * p.w / (2 * W));
            int sy = int((2 * int64_t(y - y1) + 1) * p.h / (2 * H));
            put(scr, x, y, p.at(flip_x ? p.w - 1 - sx : sx, flip_y ? p.h - 1 - sy : sy), st);
        }
}

// A solid colour at coverage c (text) or at the blend alone (boxes: c = 255).
inline void cover(Screen& scr, int x, int y, uint32_t colour, uint32_t c, const State& st) {
    if (c == 0) return;
    State plain = st;
    plain.tr = plain.tg = plain.tb = 255;
    put(scr, x, y, c << 24 | (colour & 0xFFFFFF), plain);
}

}  // namespace reference
