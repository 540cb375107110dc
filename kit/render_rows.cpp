// The row blenders: integer arithmetic on two colour channels at a time (red and
// blue share one 32-bit word), simple loops the compiler can vectorise.
#include <cstring>

#include "kit/render.h"

namespace kit::render {

namespace {

// Blends s over d at alpha a (0..255) on the two 16-bit lanes of a masked word;
// each lane is rounded exactly as div255.
inline uint32_t lanes_div255(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline uint32_t mix(uint32_t s, uint32_t d, uint32_t a) {
    uint32_t ia = 255 - a;
    uint32_t rb = lanes_div255((s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia);
    uint32_t g = lanes_div255(((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * ia);
    return rb | (g << 8);
}

inline uint32_t tint_pixel(uint32_t s, uint32_t tr, uint32_t tg, uint32_t tb) {
    uint32_t r = div255(((s >> 16) & 255) * tr);
    uint32_t g = div255(((s >> 8) & 255) * tg);
    uint32_t b = div255((s & 255) * tb);
    return (s & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

}  // namespace

void copy_row(uint32_t* __restrict dst, const uint32_t* __restrict src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = src[i] & 0x00FFFFFFu;
}

void blend_row_const(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, int strength) {
    uint32_t a = uint32_t(strength);
    for (int i = 0; i < n; ++i) dst[i] = mix(src[i], dst[i], a);
}

void blend_row_alpha(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, int strength) {
    uint32_t v = uint32_t(strength);
    if (v == 255) {
        for (int i = 0; i < n; ++i) {
            uint32_t s = src[i];
            dst[i] = mix(s, dst[i], s >> 24);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            uint32_t s = src[i];
            dst[i] = mix(s, dst[i], div255((s >> 24) * v));
        }
    }
}

void blend_row_tinted(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, int strength,
                      bool use_alpha, int tr, int tg, int tb) {
    uint32_t v = uint32_t(strength);
    for (int i = 0; i < n; ++i) {
        uint32_t s = src[i];
        uint32_t a = use_alpha ? div255((s >> 24) * v) : v;
        if (a == 0) continue;
        dst[i] = mix(tint_pixel(s, tr, tg, tb), dst[i], a);
    }
}

void fill_row(uint32_t* __restrict dst, int n, uint32_t colour, int strength) {
    colour &= 0x00FFFFFFu;
    if (strength >= 255) {
        for (int i = 0; i < n; ++i) dst[i] = colour;
        return;
    }
    uint32_t a = uint32_t(strength);
    for (int i = 0; i < n; ++i) dst[i] = mix(colour, dst[i], a);
}

void coverage_row(uint32_t* __restrict dst, const uint8_t* __restrict cover, int n, uint32_t colour,
                  int strength) {
    uint32_t v = uint32_t(strength);
    for (int i = 0; i < n; ++i) {
        uint32_t c = cover[i];
        if (c == 0) continue;
        dst[i] = mix(colour, dst[i], v == 255 ? c : div255(c * v));
    }
}

}  // namespace kit::render
