// Inside the row blenders (kit/render_rows*.cpp): what the plain form shares with the
// AVX2 form, which is chosen at run time. Every form gives the same
// pixels to the bit.
#pragma once

#include <algorithm>
#include <cstdint>

#include "kit/image.h"
#include "kit/render.h"
#include "kit/render_runs.h"

namespace kit::render::rows {

// What a blend takes from its source pixels.
enum Kind { CONST_ALPHA, PIXEL_ALPHA, PIXEL_ALPHA_SCALED };

struct Params {
    uint32_t v = 255;  // blend strength
    bool tint = false;
    uint32_t tr = 255, tg = 255, tb = 255;
};

inline uint32_t tint_pixel(uint32_t s, uint32_t tr, uint32_t tg, uint32_t tb) {
    uint32_t r = div255(((s >> 16) & 255) * tr);
    uint32_t g = div255(((s >> 8) & 255) * tg);
    uint32_t b = div255((s & 255) * tb);
    return (s & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

// A solid run's one pixel as it is blended (tinted when the draw is) and its alpha
// scaled by the blend strength.
struct SolidPixel {
    uint32_t s, a;
};
inline SolidPixel solid_pixel(uint32_t s, const Params& p) {
    if (p.tint) s = tint_pixel(s, p.tr, p.tg, p.tb);
    uint32_t a = s >> 24;
    return SolidPixel{s, p.v == 255 ? a : div255(a * p.v)};
}

// Its share of each channel's blend with the rounding, s * a + 128, in the 16-bit
// lanes where the pair form keeps blue and red (rb) and green and alpha (ga).
inline uint32_t solid_share_rb(SolidPixel q) {
    return ((q.s & 255) * q.a + 128) | ((((q.s >> 16) & 255) * q.a + 128) << 16);
}
inline uint32_t solid_share_ga(SolidPixel q) { return (((q.s >> 8) & 255) * q.a + 128) | (128u << 16); }

// What the wide forms broadcast for a solid run. They multiply each screen byte, read as
// d - 128 (byte-pair multiplies take signed data), by the weight 255 - a in the low
// byte of each pair for blue and red (w_rb) and in the high byte for green (w_ga); each
// lane of the shares carries 128 * (255 - a) more to make up for it (no lane passes 65535).
struct SolidShares {
    uint16_t w_rb, w_ga;
    uint32_t rb, ga;
};
inline SolidShares solid_shares(SolidPixel q) {
    const uint32_t ia = 255 - q.a, extra = 0x00010001u * (128 * ia);
    return SolidShares{uint16_t(ia), uint16_t(ia << 8), solid_share_rb(q) + extra, solid_share_ga(q) + extra};
}

// Calls put(screen, source, count, run) for each run of the job, clipped to its columns.
// The wide form passes a functor whose call operator has their instruction set, so that
// their kernels are inlined into it.
template <class Put>
[[gnu::always_inline]] inline void each_run(const RunsJob& j, const Put& put) {
    const Bitmap& b = *j.bitmap;
    for (int r = 0; r < j.count; ++r) {
        int sy = j.rows[r];
        uint32_t* drow = j.dst + ptrdiff_t(r) * SCREEN_W;
        for (uint32_t k = b.row_first[sy], end = b.row_first[sy + 1]; k < end; ++k) {
            const Run& run = b.runs[k];
            if (run.x0 >= j.x2) break;
            int x = std::max<int>(run.x0, j.x1), e = std::min<int>(run.x1, j.x2);
            if (x >= e) continue;
            const uint32_t* src = b.packed.data() + (run.at + uint32_t(x - run.x0));
            put(drow + x, src, e - x, run);
        }
    }
}

#if defined(__GNUC__) && defined(__x86_64__)
#define KORVANE_WIDE_ROWS 1

// Eight pixels at a time (kit/render_rows_avx2.cpp).
bool has_avx2();
void avx2_blend(Kind k, bool tint, uint32_t* dst, const uint32_t* src, int n, const Params& p);
void avx2_copy(uint32_t* dst, const uint32_t* src, int n);
void avx2_fill(uint32_t* dst, int n, uint32_t colour, uint32_t v);
void avx2_coverage(uint32_t* dst, int dst_pitch, const uint8_t* cover, int cover_pitch, int n, int rows,
                   uint32_t colour, uint32_t v);
void avx2_runs(const RunsJob& j, const Params& p);
#endif

}  // namespace kit::render::rows
