// Inside the row blenders (kit/render_rows*.cpp): what the plain form shares with the
// AVX2 form, which is chosen at run time. Every form gives the same
// pixels to the bit.
#pragma once

#include <algorithm>
#include <cstdint>

#include "kit/draw/image.h"
#include "kit/draw/render.h"
#include "kit/draw/render_runs.h"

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
