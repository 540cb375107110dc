// The row blenders' AVX2 form, eight pixels at a time, for processors that have it
// (chosen at run time). The last few pixels of a row go through the same arithmetic
// with masked loads and stores, and whole groups of eight that are clear (skipped) or
// opaque (copied) take a short cut, so short runs and glyph rows cost little more
// than long ones.
#include "kit/draw/render_rows.h"

#if defined(KORVANE_WIDE_ROWS)

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "kit/draw/image.h"
#include "kit/draw/render.h"

namespace kit::render::rows {

namespace {

// round(x / 255) for x <= 65025, as (x + 128) * 257 >> 16.
__attribute__((target("avx2"))) inline __m256i div255_avx(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

__attribute__((target("avx2"))) inline __m256i mix_avx(__m256i s, __m256i d, __m256i a) {
    __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return div255_avx(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, ia)));
}

template <Kind K>
__attribute__((target("avx2"))) inline __m256i alpha_avx(__m256i s16, __m256i v16) {
    if constexpr (K == CONST_ALPHA) {
        return v16;
    } else {
        __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
        if constexpr (K == PIXEL_ALPHA_SCALED) a = div255_avx(_mm256_mullo_epi16(a, v16));
        return a;
    }
}

// The blend as byte pairs: with each screen byte d and source byte s shifted down by
// 128 to fit a signed byte, one multiply-and-add instruction gives
// (d - 128) * (255 - a) + (s - 128) * a = s * a + d * (255 - a) - 128 * 255 for a
// whole 16-bit lane, within -32640 .. 32385, so no lane overflows. Red and blue pair
// up in one register and green (with the alpha byte) in another, so nothing needs
// unpacking or packing and eight pixels take about a fifth fewer instructions than
// the widening form (mix_avx, kept for tinted rows). Results match it to the bit.
//
// The constants of the pair blend, made once per call outside the loops.
struct PairConsts {
    __m256i low, flip, half, m257, one, m255, m128, rgb, alpha4;
};

// GCC rebuilds vector constants inside loops (an immediate, a move and a broadcast,
// again for every eight pixels) instead of keeping them in registers; hiding their
// values behind an empty asm statement makes it keep them.
__attribute__((target("avx2"))) inline void keep(__m256i& v) { asm("" : "+x"(v)); }

__attribute__((target("avx2"))) inline PairConsts pair_consts() {
    PairConsts k{_mm256_set1_epi32(0x00FF00FF), _mm256_set1_epi8(char(0x80)), _mm256_set1_epi16(short(0x8000)),
                 _mm256_set1_epi16(257), _mm256_set1_epi16(1), _mm256_set1_epi16(255), _mm256_set1_epi16(128),
                 _mm256_set1_epi32(0x00FFFFFF),
                 // each pixel's alpha byte into all four bytes of its word
                 _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7, 7, 7, 7, 11,
                                  11, 11, 11, 15, 15, 15, 15)};
    keep(k.low), keep(k.flip), keep(k.half), keep(k.m257), keep(k.one), keep(k.m255), keep(k.m128), keep(k.rgb);
    keep(k.alpha4);
    return k;
}

// div255_avx with the constants at hand.
__attribute__((target("avx2"))) inline __m256i div255_k(__m256i x, const PairConsts& k) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, k.m128), k.m257);
}

// The source's share of each pair, ready to combine with the screen: its bytes in the
// odd places, less 128.
struct PairSource {
    __m256i rb, ga;
};

__attribute__((target("avx2"))) inline PairSource pair_source(__m256i s, const PairConsts& k) {
    return PairSource{_mm256_xor_si256(_mm256_slli_epi16(s, 8), k.flip),
                      _mm256_xor_si256(_mm256_andnot_si256(k.low, s), k.flip)};
}

// The weights of a pixel's pairs: 255 - a in the low byte of each 16-bit half of its
// word and a in the high one. From an alpha in every byte, flipping the low bytes
// gives them; from an alpha in every 16-bit half, they are 255 * (a + 1).
__attribute__((target("avx2"))) inline __m256i weights_of_bytes(__m256i a8, const PairConsts& k) {
    return _mm256_xor_si256(a8, k.low);
}

__attribute__((target("avx2"))) inline __m256i weights_of_halves(__m256i a16, const PairConsts& k) {
    return _mm256_mullo_epi16(_mm256_add_epi16(a16, k.one), k.m255);
}

// Eight pixels of source share p over the screen d with weights w; alpha bytes come out 0.
__attribute__((target("avx2"))) inline __m256i mix_pairs(const PairSource& p, __m256i d, __m256i w,
                                                         const PairConsts& k) {
    // The screen's bytes in the even places of each pair; the source's are 0 there.
    __m256i rb = _mm256_xor_si256(_mm256_and_si256(d, k.low), p.rb);
    __m256i ga = _mm256_xor_si256(_mm256_srli_epi16(d, 8), p.ga);
    // Adding 128 * 255 back and the 128 of the rounding is adding 0x8000; then
    // round(x / 255) = (x + 128) * 257 >> 16 as in div255_avx.
    rb = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_maddubs_epi16(w, rb), k.half), k.m257);
    ga = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_maddubs_epi16(w, ga), k.half), k.m257);
    return _mm256_and_si256(_mm256_or_si256(rb, _mm256_slli_epi16(ga, 8)), k.rgb);
}

struct AvxParams {
    __m256i v16, t16;
    PairConsts k;
    __m256i v_weights;  // the pair weights of the blend strength
    __m256i amask;
};

__attribute__((target("avx2"))) inline AvxParams avx_params(const Params& p) {
    const short tb = short(p.tb), tg = short(p.tg), tr = short(p.tr);
    AvxParams c{_mm256_set1_epi16(short(p.v)),
                _mm256_setr_epi16(tb, tg, tr, 255, tb, tg, tr, 255, tb, tg, tr, 255, tb, tg, tr, 255), pair_consts(),
                _mm256_set1_epi16(short(255 * (p.v + 1))), _mm256_set1_epi32(int(0xFF000000u))};
    keep(c.v16), keep(c.t16), keep(c.v_weights), keep(c.amask);
    return c;
}

// Eight source pixels over eight screen pixels.
template <Kind K, bool TINT>
__attribute__((target("avx2"))) inline __m256i blend8(__m256i s, __m256i d, const AvxParams& c) {
    if constexpr (!TINT) {
        __m256i w = c.v_weights;
        if constexpr (K != CONST_ALPHA) w = _mm256_shuffle_epi8(s, c.k.alpha4);
        if constexpr (K == PIXEL_ALPHA) w = weights_of_bytes(w, c.k);
        if constexpr (K == PIXEL_ALPHA_SCALED)
            w = weights_of_halves(div255_k(_mm256_mullo_epi16(_mm256_and_si256(w, c.k.low), c.v16), c.k), c.k);
        return mix_pairs(pair_source(s, c.k), d, w, c.k);
    }
    const __m256i zero = _mm256_setzero_si256();
    // Unpacking and packing both work within 128-bit halves, so the order comes back.
    __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
    __m256i alo = alpha_avx<K>(slo, c.v16), ahi = alpha_avx<K>(shi, c.v16);
    if constexpr (TINT) {
        slo = div255_avx(_mm256_mullo_epi16(slo, c.t16));
        shi = div255_avx(_mm256_mullo_epi16(shi, c.t16));
    }
    __m256i rlo = mix_avx(slo, _mm256_unpacklo_epi8(d, zero), alo);
    __m256i rhi = mix_avx(shi, _mm256_unpackhi_epi8(d, zero), ahi);
    return _mm256_and_si256(_mm256_packus_epi16(rlo, rhi), _mm256_set1_epi32(0x00FFFFFF));
}

// Lanes 0 .. n-1 of eight (n < 8).
__attribute__((target("avx2"))) inline __m256i first_lanes(int n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// SOFT: the caller knows no pixel is clear or opaque, so groups are not tested for either.
template <Kind K, bool TINT, bool SOFT = false>
__attribute__((target("avx2"))) inline void blend_row_avx2(uint32_t* dst, const uint32_t* src, int n,
                                                           const AvxParams& c) {
    const __m256i amask = c.amask;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if constexpr (K != CONST_ALPHA && !SOFT) {
            if (_mm256_testz_si256(s, amask)) continue;  // eight clear pixels
            if (_mm256_testc_si256(s, amask)) {          // eight opaque pixels: the blend's own strength
                if constexpr (K == PIXEL_ALPHA && !TINT) {
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_andnot_si256(amask, s));
                } else {
                    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), blend8<CONST_ALPHA, TINT>(s, d, c));
                }
                continue;
            }
        }
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), blend8<K, TINT>(s, d, c));
    }
    if (i < n) {
        __m256i m = first_lanes(n - i);
        __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), m);
        __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), m);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), m, blend8<K, TINT>(s, d, c));
    }
}

template <Kind K, bool TINT>
__attribute__((target("avx2"))) void blend_avx2(uint32_t* dst, const uint32_t* src, int n, const Params& p) {
    blend_row_avx2<K, TINT>(dst, src, n, avx_params(p));
}

__attribute__((target("avx2"))) inline void copy_row_avx2(uint32_t* dst, const uint32_t* src, int n, __m256i rgb) {
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), rgb));
    if (i < n) {
        __m256i m = first_lanes(n - i);
        __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), m);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), m, _mm256_and_si256(s, rgb));
    }
}

__attribute__((target("avx2"))) void copy_avx2(uint32_t* dst, const uint32_t* src, int n) {
    copy_row_avx2(dst, src, n, _mm256_set1_epi32(0x00FFFFFF));
}

// A solid colour at one opacity: its share sv = colour * v is the same for every pixel.
__attribute__((target("avx2"))) inline __m256i fill8(__m256i d, __m256i sv, __m256i ia) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i lo = div255_avx(_mm256_add_epi16(sv, _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), ia)));
    __m256i hi = div255_avx(_mm256_add_epi16(sv, _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), ia)));
    return _mm256_and_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(0x00FFFFFF));
}

// At full strength the colour is only stored.
__attribute__((target("avx2"))) void put_colour_avx2(uint32_t* dst, int n, uint32_t colour) {
    const __m256i c = _mm256_set1_epi32(int(colour));
    int i = 0;
    for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), c);
    if (i < n) _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), first_lanes(n - i), c);
}

__attribute__((target("avx2"))) void fill_avx2(uint32_t* dst, int n, uint32_t colour, uint32_t v) {
    if (v == 255) return put_colour_avx2(dst, n, colour);
    const __m256i s = _mm256_set1_epi32(int(colour));
    const __m256i sv = _mm256_mullo_epi16(_mm256_unpacklo_epi8(s, _mm256_setzero_si256()), _mm256_set1_epi16(short(v)));
    const __m256i ia = _mm256_set1_epi16(short(255 - v));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), fill8(d, sv, ia));
    }
    if (i < n) {
        __m256i m = first_lanes(n - i);
        __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), m);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), m, fill8(d, sv, ia));
    }
}

// Text: each coverage byte is the alpha of a pixel of the colour, spread into both
// 16-bit halves of its pixel's word and blended as byte pairs (mix_pairs).
struct CoverParams {
    PairConsts k;
    PairSource col;
    __m256i v16, spread4, spread2;
};

__attribute__((target("avx2"))) inline CoverParams cover_params(uint32_t colour, uint32_t v) {
    const char z = char(0x80);
    CoverParams c{pair_consts(),
                  {},
                  _mm256_set1_epi16(short(v)),
                  // each coverage byte into all four bytes of its pixel's word, or into both halves
                  _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6,
                                   7, 7, 7, 7),
                  _mm256_setr_epi8(0, z, 0, z, 1, z, 1, z, 2, z, 2, z, 3, z, 3, z, 4, z, 4, z, 5, z, 5, z, 6, z, 6, z,
                                   7, z, 7, z)};
    c.col = pair_source(_mm256_set1_epi32(int(colour)), c.k);
    keep(c.col.rb), keep(c.col.ga), keep(c.v16), keep(c.spread4), keep(c.spread2);
    return c;
}

template <bool FULL>
__attribute__((target("avx2"))) inline __m256i cover8(uint64_t c8, __m256i d, const CoverParams& c) {
    __m256i cov = _mm256_set1_epi64x(int64_t(c8)), w;
    if constexpr (FULL)
        w = weights_of_bytes(_mm256_shuffle_epi8(cov, c.spread4), c.k);
    else
        w = weights_of_halves(div255_k(_mm256_mullo_epi16(_mm256_shuffle_epi8(cov, c.spread2), c.v16), c.k), c.k);
    return mix_pairs(c.col, d, w, c.k);
}

// FULL: at full strength, where coverage is the alpha.
template <bool FULL>
__attribute__((target("avx2"))) void coverage_rows(uint32_t* dst, int dst_pitch, const uint8_t* cover, int cover_pitch,
                                                   int n, int rows, uint32_t colour, uint32_t v) {
    const CoverParams c = cover_params(colour, v);
    const __m256i col = _mm256_set1_epi32(int(colour));
    const __m256i m = first_lanes(n % 8);
    for (int y = 0; y < rows; ++y, dst += dst_pitch, cover += cover_pitch) {
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t c8;
            std::memcpy(&c8, cover + i, 8);
            if (c8 == 0) continue;
            if (FULL && c8 == ~uint64_t{0}) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), col);
                continue;
            }
            __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), cover8<FULL>(c8, d, c));
        }
        if (i < n) {
            // The last few bytes, read as the top of the eight that end the row.
            uint64_t c8 = 0;
            if (n >= 8) {
                std::memcpy(&c8, cover + n - 8, 8);
                c8 >>= 8 * (8 - (n - i));
            } else {
                for (int k = n - 1; k >= i; --k) c8 = c8 << 8 | cover[k];
            }
            if (c8 == 0) continue;
            __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), m);
            _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), m, cover8<FULL>(c8, d, c));
        }
    }
}

// One run of a plain draw: opaque runs are copied at full strength without a tint.
template <Kind K, bool TINT>
__attribute__((target("avx2"))) inline void put_run(uint32_t* d, const uint32_t* s, int n, const Run& run, bool copy,
                                                    const AvxParams& c) {
    if (run.soft)
        blend_row_avx2<K, TINT, true>(d, s, n, c);
    else if (!run.opaque)
        blend_row_avx2<K, TINT>(d, s, n, c);
    else if (copy)
        copy_row_avx2(d, s, n, c.k.rgb);
    else
        blend_row_avx2<CONST_ALPHA, TINT>(d, s, n, c);
}

// The runs of a whole draw with the blend's constants made once: a picture of many
// short runs (the cabinet's frame) costs little more per run than per pixel.
template <Kind K, bool TINT>
struct PutRun {
    AvxParams c;
    bool copy;
    __attribute__((target("avx2"))) void operator()(uint32_t* d, const uint32_t* s, int n, const Run& run) const {
        put_run<K, TINT>(d, s, n, run, copy, c);
    }
};

template <Kind K, bool TINT>
__attribute__((target("avx2"))) void walk_runs(const RunsJob& j, const Params& p) {
    const AvxParams c = avx_params(p);
    const bool copy = !TINT && p.v == 255;
    each_run(j, PutRun<K, TINT>{c, copy});
}

}  // namespace

bool has_avx2() {
    __builtin_cpu_init();  // may run before the library's own start-up code
    return __builtin_cpu_supports("avx2");
}

void avx2_blend(Kind k, bool tint, uint32_t* dst, const uint32_t* src, int n, const Params& p) {
    switch (k) {
    case CONST_ALPHA:
        return tint ? blend_avx2<CONST_ALPHA, true>(dst, src, n, p) : blend_avx2<CONST_ALPHA, false>(dst, src, n, p);
    case PIXEL_ALPHA:
        return tint ? blend_avx2<PIXEL_ALPHA, true>(dst, src, n, p) : blend_avx2<PIXEL_ALPHA, false>(dst, src, n, p);
    case PIXEL_ALPHA_SCALED:
        return tint ? blend_avx2<PIXEL_ALPHA_SCALED, true>(dst, src, n, p)
                    : blend_avx2<PIXEL_ALPHA_SCALED, false>(dst, src, n, p);
    }
}

void avx2_copy(uint32_t* dst, const uint32_t* src, int n) { copy_avx2(dst, src, n); }

void avx2_fill(uint32_t* dst, int n, uint32_t colour, uint32_t v) { fill_avx2(dst, n, colour, v); }

void avx2_coverage(uint32_t* dst, int dst_pitch, const uint8_t* cover, int cover_pitch, int n, int rows,
                   uint32_t colour, uint32_t v) {
    if (v == 255) return coverage_rows<true>(dst, dst_pitch, cover, cover_pitch, n, rows, colour, v);
    coverage_rows<false>(dst, dst_pitch, cover, cover_pitch, n, rows, colour, v);
}

void avx2_runs(const RunsJob& j, const Params& p) {
    bool scaled = p.v != 255;
    if (p.tint) return scaled ? walk_runs<PIXEL_ALPHA_SCALED, true>(j, p) : walk_runs<PIXEL_ALPHA, true>(j, p);
    scaled ? walk_runs<PIXEL_ALPHA_SCALED, false>(j, p) : walk_runs<PIXEL_ALPHA, false>(j, p);
}

}  // namespace kit::render::rows

#endif
