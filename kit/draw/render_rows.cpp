// The row blenders. Every blend is round((src * a + dst * (255 - a)) / 255) per channel
// with integer arithmetic; the SSE2 loops here (four pixels at a time in 16-bit lanes),
// the scalar tails and the AVX2 form chosen at run time (kit/render_rows_avx2.cpp)
// give the same results to the bit.
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "kit/draw/draw_queue.h"
#include "kit/draw/image.h"
#include "kit/draw/render.h"
#include "kit/draw/render_rows.h"
#include "kit/draw/render_runs.h"

namespace kit::render {

using namespace rows;

namespace {

// Two channels at once: red and blue share a word, each in its own 16-bit lane.
inline uint32_t lanes_div255(uint32_t x) {
    // Each lane must hold at most 255 * 255 = 65025. Rounding then peaks at 65025 + 128 + 254 =
    // 65407, which still fits 16 bits, so blue never carries into red.
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// The two weights add up to 255, which keeps every lane within the range lanes_div255 needs. With
// s = 200, d = 100 and a = 128 a channel is 25600 + 12700 = 38300, giving 150. The top byte of the
// result is zero, as the screen format wants.
inline uint32_t mix(uint32_t s, uint32_t d, uint32_t a) {
    uint32_t ia = 255 - a;
    uint32_t rb = lanes_div255((s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia);
    uint32_t g = lanes_div255(((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * ia);
    return rb | (g << 8);
}

// PIXEL_ALPHA ignores v, so it is right only at full strength. The scaled kind rounds once here,
// before the blend: alpha 128 at v = 128 gives 16384 / 255, so 64.
inline uint32_t alpha_of(Kind k, uint32_t s, uint32_t v) {
    return k == CONST_ALPHA ? v : k == PIXEL_ALPHA ? s >> 24 : div255((s >> 24) * v);
}

#if defined(__SSE2__)

// Products reach 65025, past the signed 16-bit range. The low-half multiply, the wrapping add and
// the logical shift all treat lanes as unsigned; an arithmetic shift would break bright values.
inline __m128i div255_16(__m128i x) {
    __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline __m128i mix16(__m128i s, __m128i d, __m128i a) {
    __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return div255_16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
}

template <Kind K>
inline __m128i alpha16(__m128i s16, __m128i v16) {
    if constexpr (K == CONST_ALPHA) {
        return v16;
    } else {
        // s16 holds two pixels as blue, green, red, alpha words. The shuffles copy word 3 of each
        // pixel over all four of its lanes, so each channel is multiplied by its own pixel's
        // alpha.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        if constexpr (K == PIXEL_ALPHA_SCALED) a = div255_16(_mm_mullo_epi16(a, v16));
        return a;
    }
}

// Returns how many pixels it handled, the largest multiple of four within n; the caller must
// finish the rest. Loads and stores are unaligned, so a row may start at any pixel.
template <Kind K, bool TINT>
int blend_sse2(uint32_t* dst, const uint32_t* src, int n, const Params& p) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i amask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i v16 = _mm_set1_epi16(short(p.v));
    // The fourth lane is 255 so that tinting leaves the alpha word as it was.
    const __m128i t16 =
        _mm_setr_epi16(short(p.tb), short(p.tg), short(p.tr), 255, short(p.tb), short(p.tg), short(p.tr), 255);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if constexpr (K != CONST_ALPHA) {
            // Four fully transparent pixels: nothing to do.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, amask), zero)) == 0xFFFF) continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        __m128i alo = alpha16<K>(slo, v16), ahi = alpha16<K>(shi, v16);
        if constexpr (TINT) {
            slo = div255_16(_mm_mullo_epi16(slo, t16));
            shi = div255_16(_mm_mullo_epi16(shi, t16));
        }
        // A clear pixel in a mixed group needs no mask: with alpha 0 the blend is d * 255 / 255 =
        // d. The final AND drops the alpha lane's result, which has no place on the screen.
        __m128i rlo = mix16(slo, _mm_unpacklo_epi8(d, zero), alo);
        __m128i rhi = mix16(shi, _mm_unpackhi_epi8(d, zero), ahi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(_mm_packus_epi16(rlo, rhi), rgb));
    }
    return i;
}

#endif

#if defined(KORVANE_WIDE_ROWS)
// AVX2 rows when the processor has them (use_rows changes that for the tests).
bool g_avx2 = has_avx2();
#endif

// The AVX2 form takes the whole row. Otherwise SSE2 does the groups of four and the scalar loop
// the tail: of 10 pixels, 8 and then 2. The two rows must not overlap, as __restrict promises the
// compiler.
template <Kind K, bool TINT>
[[gnu::always_inline]] inline void blend(uint32_t* __restrict dst, const uint32_t* __restrict src, int n,
                                         const Params& p) {
#if defined(KORVANE_WIDE_ROWS)
    if (g_avx2) return avx2_blend(K, TINT, dst, src, n, p);
#endif
    int i = 0;
#if defined(__SSE2__)
    i += blend_sse2<K, TINT>(dst + i, src + i, n - i, p);
#endif
    for (; i < n; ++i) {
        uint32_t s = src[i];
        // Alpha is read before tinting, so the tint changes only the colour and never the weight.
        uint32_t a = alpha_of(K, s, p.v);
        if (a == 0) continue;
        if constexpr (TINT) s = tint_pixel(s, p.tr, p.tg, p.tb);
        dst[i] = mix(s, dst[i], a);
    }
}

[[gnu::always_inline]] inline void copy_all(uint32_t* __restrict dst, const uint32_t* __restrict src, int n) {
#if defined(KORVANE_WIDE_ROWS)
    if (g_avx2) return avx2_copy(dst, src, n);
#endif
    int i = 0;
#if defined(__SSE2__)
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), rgb));
#endif
    for (; i < n; ++i) dst[i] = src[i] & 0x00FFFFFFu;
}

[[gnu::always_inline]] inline void const_all(uint32_t* dst, const uint32_t* src, int n, int strength) {
    Params p;
    p.v = uint32_t(strength);
    blend<CONST_ALPHA, false>(dst, src, n, p);
}

[[gnu::always_inline]] inline void alpha_all(uint32_t* dst, const uint32_t* src, int n, int strength) {
    Params p;
    p.v = uint32_t(strength);
    // At 255 scaling would return each alpha unchanged, so the kind without that multiply gives
    // the same pixels for less work.
    if (p.v == 255)
        blend<PIXEL_ALPHA, false>(dst, src, n, p);
    else
        blend<PIXEL_ALPHA_SCALED, false>(dst, src, n, p);
}

[[gnu::always_inline]] inline void tinted_all(uint32_t* dst, const uint32_t* src, int n, int strength, bool use_alpha,
                                              int tr, int tg, int tb) {
    Params p{uint32_t(strength), true, uint32_t(tr), uint32_t(tg), uint32_t(tb)};
    if (!use_alpha)
        blend<CONST_ALPHA, true>(dst, src, n, p);
    else if (p.v == 255)
        blend<PIXEL_ALPHA, true>(dst, src, n, p);
    else
        blend<PIXEL_ALPHA_SCALED, true>(dst, src, n, p);
}

[[gnu::always_inline]] inline void fill_all(uint32_t* __restrict dst, int n, uint32_t colour, int strength) {
    colour &= 0x00FFFFFFu;
#if defined(KORVANE_WIDE_ROWS)
    // The clamp matches the branch below, where any strength from 255 up is a plain store.
    if (g_avx2 && strength > 0) return avx2_fill(dst, n, colour, uint32_t(std::min(strength, 255)));
#endif
    if (strength >= 255) {
        // A store loop of its own: at -O2 std::fill_n stores one pixel at a time, and
        // the clear alone is 480,000 of them.
        int i = 0;
#if defined(__SSE2__)
        const __m128i c4 = _mm_set1_epi32(int(colour));
        for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), c4);
#endif
        for (; i < n; ++i) dst[i] = colour;
        return;
    }
    // A solid colour is a source row of one pixel repeated; blend it in short pieces.
    uint32_t row[64];
    // The mask above left these pixels with alpha 0, so they must go through the constant-alpha
    // blend; a per-pixel kind would skip them all. A row of 150 is blended as 64, 64 and 22.
    std::fill_n(row, 64, colour);
    for (int i = 0; i < n; i += 64) const_all(dst + i, row, std::min(64, n - i), strength);
}

[[gnu::always_inline]] inline void coverage_all(uint32_t* __restrict dst, const uint8_t* __restrict cover,
                                                int cover_pitch, int n, int rows, uint32_t colour, int strength) {
    uint32_t v = uint32_t(strength);
    colour &= 0x00FFFFFFu;
#if defined(KORVANE_WIDE_ROWS)
    if (g_avx2) return avx2_coverage(dst, SCREEN_W, cover, cover_pitch, n, rows, colour, v);
#endif
    // dst steps by the screen's width, so it must point into a buffer laid out like the back
    // buffer, while cover steps by its own pitch, which may be wider than n.
    for (int y = 0; y < rows; ++y, dst += SCREEN_W, cover += cover_pitch)
        for (int i = 0; i < n; ++i) {
            uint32_t c = cover[i];
            if (c == 0) continue;
            // Coverage becomes the blend weight: 100 at strength 128 gives 12800 / 255, so 50.
            dst[i] = mix(colour, dst[i], v == 255 ? c : div255(c * v));
        }
}

}  // namespace

void copy_row(uint32_t* dst, const uint32_t* src, int n) { copy_all(dst, src, n); }

void blend_row_const(uint32_t* dst, const uint32_t* src, int n, int strength) { const_all(dst, src, n, strength); }

void blend_row_alpha(uint32_t* dst, const uint32_t* src, int n, int strength) { alpha_all(dst, src, n, strength); }

void blend_row_tinted(uint32_t* dst, const uint32_t* src, int n, int strength, bool use_alpha, int tr, int tg, int tb) {
    tinted_all(dst, src, n, strength, use_alpha, tr, tg, tb);
}

void fill_row(uint32_t* dst, int n, uint32_t colour, int strength) { fill_all(dst, n, colour, strength); }

void coverage_rect(uint32_t* dst, const uint8_t* cover, int cover_pitch, int n, int rows, uint32_t colour,
                   int strength) {
    coverage_all(dst, cover, cover_pitch, n, rows, colour, strength);
}

// Picks the cheapest blender that gives the right pixels. Tint is tested first because the other
// three ignore it. A span passed as opaque has its alpha bytes ignored, so the flag must be true
// only when every pixel has alpha 255.
void blend_span(uint32_t* dst, const uint32_t* src, int n, bool opaque, const Paint& p) {
    if (p.tint)
        blend_row_tinted(dst, src, n, p.strength, !opaque, p.tr, p.tg, p.tb);
    else if (!opaque)
        blend_row_alpha(dst, src, n, p.strength);
    else if (p.strength == 255)
        copy_row(dst, src, n);
    else
        blend_row_const(dst, src, n, p.strength);
}

void draw_runs(const RunsJob& j, const Paint& paint) {
    // Must come before the strength is turned into an unsigned number, where a negative one would
    // become huge.
    if (paint.strength <= 0) return;
#if defined(KORVANE_WIDE_ROWS)
    Params p{uint32_t(paint.strength), paint.tint, uint32_t(paint.tr), uint32_t(paint.tg), uint32_t(paint.tb)};
    if (g_avx2) return avx2_runs(j, p);
#endif
    // Runs merged across a gap are not marked opaque, so they take the per-pixel alpha path and
    // the clear pixels between them leave the screen as it was.
    each_run(j, [&](uint32_t* d, const uint32_t* s, int n, const Run& run) { blend_span(d, s, n, run.opaque, paint); });
}

bool use_rows(Rows kind) {
#if defined(KORVANE_WIDE_ROWS)
    // Asking for any other kind turns AVX2 off. Asking for it on a processor without it also
    // leaves it off and returns false, and drawing goes on with the narrower loops.
    g_avx2 = kind == Rows::AVX2 && has_avx2();
    return kind != Rows::AVX2 || g_avx2;
#else
    return kind != Rows::AVX2;
#endif
}

}  // namespace kit::render
