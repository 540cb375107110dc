// The row blenders' AVX-512 form, sixteen pixels at a time, for processors with AVX-512
// BW, VL and VBMI (chosen at run time). The same byte-pair blend as the AVX2 form
// (kit/render_rows_avx2.cpp, mix_pairs), with masks for the ends of rows, so a glyph
// row of up to sixteen pixels is one step. Tinted rows stay with AVX2.
#include "kit/render_rows.h"

#if defined(KORVANE_WIDE_ROWS)

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "kit/image.h"
#include "kit/render.h"

namespace kit::render::rows {

namespace {

#define AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))

struct Consts512 {
    __m512i flip, half, m257, one, m255, m128, low, amask, rgb;
    __m512i alpha4;  // each pixel's alpha byte into all four bytes of its word
};

AVX512 inline void keep(__m512i& v) { asm("" : "+v"(v)); }

AVX512 inline Consts512 consts512() {
    alignas(64) uint8_t a4[64];
    for (int i = 0; i < 64; ++i) a4[i] = uint8_t((i & 15 & ~3) + 3);  // within each 128-bit lane, as pshufb reads
    Consts512 k{_mm512_set1_epi8(char(0x80)), _mm512_set1_epi16(short(0x8000)), _mm512_set1_epi16(257),
                _mm512_set1_epi16(1), _mm512_set1_epi16(255), _mm512_set1_epi16(128), _mm512_set1_epi32(0x00FF00FF),
                _mm512_set1_epi32(int(0xFF000000u)), _mm512_set1_epi32(0x00FFFFFF), _mm512_load_si512(a4)};
    keep(k.flip), keep(k.half), keep(k.m257), keep(k.one), keep(k.m255), keep(k.m128), keep(k.low);
    keep(k.amask), keep(k.rgb), keep(k.alpha4);
    return k;
}

AVX512 inline __m512i div255_512(__m512i x, const Consts512& k) {
    return _mm512_mulhi_epu16(_mm512_add_epi16(x, k.m128), k.m257);
}

// Pair weights (255 - a, a) from an alpha in each 16-bit half: 255 * (a + 1).
AVX512 inline __m512i weights_of_halves512(__m512i a16, const Consts512& k) {
    return _mm512_mullo_epi16(_mm512_add_epi16(a16, k.one), k.m255);
}

// Three-input logic in one instruction; the immediate is f(0xF0, 0xCC, 0xAA).
#define TERNLOG(a, b, c, f) _mm512_ternarylogic_epi32(a, b, c, f)

// The source's share of the pairs, as PairSource: its bytes in the odd places, less
// 128, and 128 (the screen's flip) in the even ones.
struct PairSource512 {
    __m512i rb, ga;
};

AVX512 inline PairSource512 pair_source512(__m512i s, const Consts512& k) {
    return PairSource512{_mm512_xor_si512(_mm512_slli_epi16(s, 8), k.flip),
                         TERNLOG(s, k.low, k.flip, 0x9A)};  // (s & ~low) ^ flip
}

// Sixteen pixels of source share p over the screen d with weights w; alpha bytes come
// out 0. (Byte permutes could pair the bytes in one step each, but they take two
// cycles on the shuffle port; shifts and three-input logic spread over two ports.)
AVX512 inline __m512i mix_pairs512(const PairSource512& p, __m512i d, __m512i w, const Consts512& k) {
    __m512i rb = TERNLOG(d, k.low, p.rb, 0x6A);  // (d & low) ^ p.rb
    __m512i ga = _mm512_xor_si512(_mm512_srli_epi16(d, 8), p.ga);
    rb = _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_maddubs_epi16(w, rb), k.half), k.m257);
    ga = _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_maddubs_epi16(w, ga), k.half), k.m257);
    return TERNLOG(rb, _mm512_slli_epi16(ga, 8), k.rgb, 0xA8);  // (rb | ga << 8) & rgb
}

struct Params512 {
    Consts512 k;
    __m512i v16, v_weights;
};

AVX512 inline Params512 params512(uint32_t v) {
    Params512 c{consts512(), _mm512_set1_epi16(short(v)), _mm512_set1_epi16(short(255 * (v + 1)))};
    keep(c.v16), keep(c.v_weights);
    return c;
}

template <Kind K>
AVX512 inline __m512i blend16(__m512i s, __m512i d, const Params512& c) {
    const Consts512& k = c.k;
    __m512i w = c.v_weights;
    if constexpr (K != CONST_ALPHA) w = _mm512_shuffle_epi8(s, k.alpha4);
    if constexpr (K == PIXEL_ALPHA) w = _mm512_xor_si512(w, k.low);
    if constexpr (K == PIXEL_ALPHA_SCALED)
        w = weights_of_halves512(div255_512(_mm512_mullo_epi16(_mm512_and_si512(w, k.low), c.v16), k), k);
    return mix_pairs512(pair_source512(s, k), d, w, k);
}

AVX512 inline __mmask16 first16(int n) { return __mmask16((1u << n) - 1); }

// Groups of sixteen clear pixels are skipped and opaque ones put down at the blend's
// own strength, unless SOFT says no pixel is either; the row's end is one masked step.
template <Kind K, bool SOFT = false>
AVX512 inline void blend_row_512(uint32_t* dst, const uint32_t* src, int n, const Params512& c) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        __m512i s = _mm512_loadu_si512(src + i);
        if constexpr (K != CONST_ALPHA && !SOFT) {
            if (_mm512_test_epi32_mask(s, c.k.amask) == 0) continue;  // sixteen clear pixels
            if (_mm512_cmpge_epu32_mask(s, c.k.amask) == 0xFFFF) {  // sixteen opaque: the blend's own strength
                __m512i r = K == PIXEL_ALPHA ? _mm512_and_si512(s, c.k.rgb)
                                             : blend16<CONST_ALPHA>(s, _mm512_loadu_si512(dst + i), c);
                _mm512_storeu_si512(dst + i, r);
                continue;
            }
        }
        _mm512_storeu_si512(dst + i, blend16<K>(s, _mm512_loadu_si512(dst + i), c));
    }
    if (i < n) {
        __mmask16 m = first16(n - i);
        __m512i s = _mm512_maskz_loadu_epi32(m, src + i), d = _mm512_maskz_loadu_epi32(m, dst + i);
        _mm512_mask_storeu_epi32(dst + i, m, blend16<K>(s, d, c));
    }
}

template <Kind K>
AVX512 void blend_512(uint32_t* dst, const uint32_t* src, int n, const Params& p) {
    blend_row_512<K>(dst, src, n, params512(p.v));
}

AVX512 inline void copy_row_512(uint32_t* dst, const uint32_t* src, int n, __m512i rgb) {
    int i = 0;
    for (; i + 16 <= n; i += 16) _mm512_storeu_si512(dst + i, _mm512_and_si512(_mm512_loadu_si512(src + i), rgb));
    if (i < n) {
        __mmask16 m = first16(n - i);
        _mm512_mask_storeu_epi32(dst + i, m, _mm512_and_si512(_mm512_maskz_loadu_epi32(m, src + i), rgb));
    }
}

AVX512 void copy_512(uint32_t* dst, const uint32_t* src, int n) {
    copy_row_512(dst, src, n, _mm512_set1_epi32(0x00FFFFFF));
}

// Text: sixteen coverage bytes, each spread over its pixel's four bytes (or into the
// low halves of its word when a strength scales it) and blended like a picture's alpha.
struct Cover512 {
    Params512 c;
    __m512i spread, col;
    PairSource512 col_pairs;
};

template <bool FULL>
AVX512 inline __m512i cover16(__m128i c16, __m512i d, const Cover512& t) {
    const Consts512& k = t.c.k;
    __m512i cov = _mm512_zextsi128_si512(c16), w;
    if constexpr (FULL) {
        w = _mm512_xor_si512(_mm512_maskz_permutexvar_epi8(~__mmask64{0}, t.spread, cov), k.low);
    } else {
        __m512i a16 = _mm512_maskz_permutexvar_epi8(0x5555555555555555ull, t.spread, cov);
        w = weights_of_halves512(div255_512(_mm512_mullo_epi16(a16, t.c.v16), k), k);
    }
    return mix_pairs512(t.col_pairs, d, w, k);
}

template <bool FULL>
AVX512 void coverage_rows(uint32_t* dst, int dst_pitch, const uint8_t* cover, int cover_pitch, int n, int rows,
                         uint32_t colour, uint32_t v) {
    alignas(64) uint8_t spread[64];
    for (int i = 0; i < 64; ++i) spread[i] = uint8_t(i >> 2);
    Cover512 t{params512(v), _mm512_load_si512(spread), _mm512_set1_epi32(int(colour)), {}};
    t.col_pairs = pair_source512(t.col, t.c.k);
    keep(t.spread), keep(t.col), keep(t.col_pairs.rb), keep(t.col_pairs.ga);
    const __mmask16 tail = first16(n % 16);
    for (int y = 0; y < rows; ++y, dst += dst_pitch, cover += cover_pitch) {
        int i = 0;
        for (; i + 16 <= n; i += 16) {
            uint64_t lo, hi;
            std::memcpy(&lo, cover + i, 8);
            std::memcpy(&hi, cover + i + 8, 8);
            if ((lo | hi) == 0) continue;
            if (FULL && (lo & hi) == ~uint64_t{0}) {
                _mm512_storeu_si512(dst + i, t.col);
                continue;
            }
            __m128i c16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cover + i));
            _mm512_storeu_si512(dst + i, cover16<FULL>(c16, _mm512_loadu_si512(dst + i), t));
        }
        if (i < n) {
            __m128i c16 = _mm_maskz_loadu_epi8(tail, cover + i);
            if (_mm_test_all_zeros(c16, c16)) continue;
            _mm512_mask_storeu_epi32(dst + i, tail, cover16<FULL>(c16, _mm512_maskz_loadu_epi32(tail, dst + i), t));
        }
    }
}

// A solid run, as solid8 in the AVX2 form: one byte-pair multiply per channel pair.
struct Solid512 {
    __m512i w_rb, w_ga, rb_share, ga_share;
};

AVX512 inline __m512i solid16(__m512i d, const Solid512& q, const Consts512& k) {
    __m512i f = _mm512_xor_si512(d, k.flip);
    __m512i rb = _mm512_add_epi16(_mm512_maddubs_epi16(q.w_rb, f), q.rb_share);
    __m512i ga = _mm512_add_epi16(_mm512_maddubs_epi16(q.w_ga, f), q.ga_share);
    rb = _mm512_mulhi_epu16(rb, k.m257), ga = _mm512_mulhi_epu16(ga, k.m257);
    return TERNLOG(rb, _mm512_slli_epi16(ga, 8), k.rgb, 0xA8);  // (rb | ga << 8) & rgb
}

AVX512 inline void solid_row_512(uint32_t* dst, int n, SolidPixel p, const Consts512& k) {
    const SolidShares h = solid_shares(p);
    Solid512 q{_mm512_set1_epi16(short(h.w_rb)), _mm512_set1_epi16(short(h.w_ga)), _mm512_set1_epi32(int(h.rb)),
               _mm512_set1_epi32(int(h.ga))};
    keep(q.w_rb), keep(q.w_ga), keep(q.rb_share), keep(q.ga_share);
    int i = 0;
    for (; i + 16 <= n; i += 16) _mm512_storeu_si512(dst + i, solid16(_mm512_loadu_si512(dst + i), q, k));
    if (i < n) {
        __mmask16 m = first16(n - i);
        _mm512_mask_storeu_epi32(dst + i, m, solid16(_mm512_maskz_loadu_epi32(m, dst + i), q, k));
    }
}

// One run of a plain draw: opaque runs are copied at full strength.
template <Kind K>
AVX512 inline void put_run512(uint32_t* d, const uint32_t* s, int n, const Run& run, bool copy, const Params512& c,
                              const Params& p) {
    if (run.solid)
        solid_row_512(d, n, solid_pixel(*s, p), c.k);
    else if (run.soft)
        blend_row_512<K, true>(d, s, n, c);
    else if (!run.opaque)
        blend_row_512<K>(d, s, n, c);
    else if (copy)
        copy_row_512(d, s, n, c.k.rgb);
    else
        blend_row_512<CONST_ALPHA>(d, s, n, c);
}

template <Kind K>
struct PutRun512 {
    Params512 c;
    Params p;
    bool copy;
    AVX512 void operator()(uint32_t* d, const uint32_t* s, int n, const Run& run) const {
        put_run512<K>(d, s, n, run, copy, c, p);
    }
};

// A block's rows, each as put_run512 puts one run; every kind has its own loop with
// the row kernel inlined into it (GCC would call it for every row), so that its
// constants stay in registers from the first row to the last.
#define ROWS_LOOP AVX512 __attribute__((noinline, flatten))

template <Kind K, bool SOFT>
ROWS_LOOP void blend_rows_512(uint32_t* d, const uint32_t* s, int n, int rows, int pitch, const Params512& in) {
    const Params512 c = in;
    for (int r = 0; r < rows; ++r, d += SCREEN_W, s += pitch) blend_row_512<K, SOFT>(d, s, n, c);
}

ROWS_LOOP void copy_rows_512(uint32_t* d, const uint32_t* s, int n, int rows, int pitch) {
    const __m512i rgb = _mm512_set1_epi32(0x00FFFFFF);
    for (int r = 0; r < rows; ++r, d += SCREEN_W, s += pitch) copy_row_512(d, s, n, rgb);
}

ROWS_LOOP void solid_rows_512(uint32_t* d, const uint32_t* s, int n, int rows, int pitch, const Params& p,
                              const Consts512& in) {
    const Consts512 k = in;
    for (int r = 0; r < rows; ++r, d += SCREEN_W, s += pitch) solid_row_512(d, n, solid_pixel(*s, p), k);
}

template <Kind K>
struct PutBlock512 {
    const Params512& c;
    const Params& p;
    bool copy;
    AVX512 void operator()(uint32_t* d, const uint32_t* s, int n, int rows, int pitch, const Block& b) const {
        if (b.solid)
            solid_rows_512(d, s, n, rows, pitch, p, c.k);
        else if (b.soft)
            blend_rows_512<K, true>(d, s, n, rows, pitch, c);
        else if (!b.opaque)
            blend_rows_512<K, false>(d, s, n, rows, pitch, c);
        else if (copy)
            copy_rows_512(d, s, n, rows, pitch);
        else
            blend_rows_512<CONST_ALPHA, false>(d, s, n, rows, pitch, c);
    }
};

template <Kind K>
AVX512 void walk_runs(const RunsJob& j, const Params& p) {
    const Params512 c = params512(p.v);
    if (by_blocks(j)) return each_block(j, rows_masked(), PutBlock512<K>{c, p, p.v == 255});
    each_run(j, rows_masked(), PutRun512<K>{c, p, p.v == 255});
}

}  // namespace

bool has_avx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
}

void avx512_blend(Kind k, uint32_t* dst, const uint32_t* src, int n, const Params& p) {
    switch (k) {
    case CONST_ALPHA: return blend_512<CONST_ALPHA>(dst, src, n, p);
    case PIXEL_ALPHA: return blend_512<PIXEL_ALPHA>(dst, src, n, p);
    case PIXEL_ALPHA_SCALED: return blend_512<PIXEL_ALPHA_SCALED>(dst, src, n, p);
    }
}

void avx512_copy(uint32_t* dst, const uint32_t* src, int n) { copy_512(dst, src, n); }

void avx512_coverage(uint32_t* dst, int dst_pitch, const uint8_t* cover, int cover_pitch, int n, int rows,
                     uint32_t colour, uint32_t v) {
    if (v == 255) return coverage_rows<true>(dst, dst_pitch, cover, cover_pitch, n, rows, colour, v);
    coverage_rows<false>(dst, dst_pitch, cover, cover_pitch, n, rows, colour, v);
}

void avx512_runs(const RunsJob& j, const Params& p) {
    p.v != 255 ? walk_runs<PIXEL_ALPHA_SCALED>(j, p) : walk_runs<PIXEL_ALPHA>(j, p);
}

}  // namespace kit::render::rows

#endif
