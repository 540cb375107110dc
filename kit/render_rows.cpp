// The row blenders. Every blend is round((src * a + dst * (255 - a)) / 255) per channel
// with integer arithmetic; the AVX2 and SSE2 loops (eight or four pixels at a time in
// 16-bit lanes) and the scalar tails give the same results to the bit.
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "kit/draw_queue.h"
#include "kit/image.h"
#include "kit/render.h"
#include "kit/render_runs.h"

namespace kit::render {

namespace {

// Two channels at once: red and blue share a word, each in its own 16-bit lane.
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

// What a blend takes from its source pixels.
enum Kind { CONST_ALPHA, PIXEL_ALPHA, PIXEL_ALPHA_SCALED };

struct Params {
    uint32_t v = 255;                         // blend strength
    bool tint = false;
    uint32_t tr = 255, tg = 255, tb = 255;
};

inline uint32_t alpha_of(Kind k, uint32_t s, uint32_t v) {
    return k == CONST_ALPHA ? v : k == PIXEL_ALPHA ? s >> 24 : div255((s >> 24) * v);
}

#if defined(__SSE2__)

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
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        if constexpr (K == PIXEL_ALPHA_SCALED) a = div255_16(_mm_mullo_epi16(a, v16));
        return a;
    }
}

template <Kind K, bool TINT>
int blend_sse2(uint32_t* dst, const uint32_t* src, int n, const Params& p) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i amask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i v16 = _mm_set1_epi16(short(p.v));
    const __m128i t16 = _mm_setr_epi16(short(p.tb), short(p.tg), short(p.tr), 255, short(p.tb), short(p.tg),
                                       short(p.tr), 255);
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
        __m128i rlo = mix16(slo, _mm_unpacklo_epi8(d, zero), alo);
        __m128i rhi = mix16(shi, _mm_unpackhi_epi8(d, zero), ahi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(_mm_packus_epi16(rlo, rhi), rgb));
    }
    return i;
}

#if defined(__GNUC__) && defined(__x86_64__)
#define KORVANE_AVX2 1

// Eight pixels at a time for processors that have AVX2 (chosen at run time). The
// last few pixels of a row go through the same arithmetic with masked loads and
// stores, and whole groups of eight that are clear (skipped) or opaque (copied) take
// a short cut, so short runs and glyph rows cost little more than long ones.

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
// unpacking or packing: the shuffle unit, which the plain widening form kept busy,
// is left almost idle. Results match the widening form to the bit.
//
// The constants of the pair blend, made once per row outside the loops.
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
            if (_mm256_testc_si256(s, amask)) {  // eight opaque pixels: the blend's own strength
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

__attribute__((target("avx2"))) void fill_avx2(uint32_t* dst, int n, uint32_t colour, uint32_t v) {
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
    CoverParams c{pair_consts(), {}, _mm256_set1_epi16(short(v)),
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
__attribute__((target("avx2"))) void coverage_avx2(uint32_t* dst, int dst_pitch, const uint8_t* cover, int cover_pitch,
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

bool cpu_has_avx2() {
    __builtin_cpu_init();  // may run before the library's own start-up code
    return __builtin_cpu_supports("avx2");
}
bool g_avx2 = cpu_has_avx2();

// ---- sixteen pixels at a time, for processors with AVX-512 (chosen at run time) ----
// The same byte-pair blend as mix_pairs, with byte permutes building the pairs from
// two registers at once and masks for the ends of rows, so a glyph row of up to
// sixteen pixels is one step. Tinted rows stay with AVX2.
#define KORVANE_AVX512 1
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

AVX512 void copy_512(uint32_t* dst, const uint32_t* src, int n) { copy_row_512(dst, src, n, _mm512_set1_epi32(0x00FFFFFF)); }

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
AVX512 void coverage_512(uint32_t* dst, int dst_pitch, const uint8_t* cover, int cover_pitch, int n, int rows,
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

bool cpu_has_avx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
}
bool g_avx512 = cpu_has_avx512();
#endif

#endif

template <Kind K, bool TINT>
[[gnu::always_inline]] inline void blend(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, const Params& p) {
#if defined(KORVANE_AVX2)
    if (!TINT && g_avx512) return blend_512<K>(dst, src, n, p);
    if (g_avx2) return blend_avx2<K, TINT>(dst, src, n, p);
#endif
    int i = 0;
#if defined(__SSE2__)
    i += blend_sse2<K, TINT>(dst + i, src + i, n - i, p);
#endif
    for (; i < n; ++i) {
        uint32_t s = src[i];
        uint32_t a = alpha_of(K, s, p.v);
        if (a == 0) continue;
        if constexpr (TINT) s = tint_pixel(s, p.tr, p.tg, p.tb);
        dst[i] = mix(s, dst[i], a);
    }
}

[[gnu::always_inline]] inline void copy_all(uint32_t* __restrict dst, const uint32_t* __restrict src, int n) {
#if defined(KORVANE_AVX2)
    if (g_avx512) return copy_512(dst, src, n);
    if (g_avx2) return copy_avx2(dst, src, n);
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
    if (p.v == 255)
        blend<PIXEL_ALPHA, false>(dst, src, n, p);
    else
        blend<PIXEL_ALPHA_SCALED, false>(dst, src, n, p);
}

[[gnu::always_inline]] inline void tinted_all(uint32_t* dst, const uint32_t* src, int n, int strength, bool use_alpha, int tr, int tg,
                      int tb) {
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
    if (strength >= 255) {
        std::fill_n(dst, n, colour);
        return;
    }
#if defined(KORVANE_AVX2)
    if (g_avx2 && strength > 0) return fill_avx2(dst, n, colour, uint32_t(strength));
#endif
    // A solid colour is a source row of one pixel repeated; blend it in short pieces.
    uint32_t row[64];
    std::fill_n(row, 64, colour);
    for (int i = 0; i < n; i += 64) const_all(dst + i, row, std::min(64, n - i), strength);
}

[[gnu::always_inline]] inline void coverage_all(uint32_t* __restrict dst, const uint8_t* __restrict cover, int cover_pitch, int n, int rows,
                   uint32_t colour, int strength) {
    uint32_t v = uint32_t(strength);
    colour &= 0x00FFFFFFu;
#if defined(KORVANE_AVX2)
    if (g_avx512 && v == 255) return coverage_512<true>(dst, SCREEN_W, cover, cover_pitch, n, rows, colour, v);
    if (g_avx512) return coverage_512<false>(dst, SCREEN_W, cover, cover_pitch, n, rows, colour, v);
    if (g_avx2 && v == 255) return coverage_avx2<true>(dst, SCREEN_W, cover, cover_pitch, n, rows, colour, v);
    if (g_avx2) return coverage_avx2<false>(dst, SCREEN_W, cover, cover_pitch, n, rows, colour, v);
#endif
    for (int y = 0; y < rows; ++y, dst += SCREEN_W, cover += cover_pitch)
        for (int i = 0; i < n; ++i) {
            uint32_t c = cover[i];
            if (c == 0) continue;
            dst[i] = mix(colour, dst[i], v == 255 ? c : div255(c * v));
        }
}

// The spans of a screen row the current call leaves to later solid pixels are skipped.
const Cover* g_mask = nullptr;
int g_mask_y1 = 0, g_mask_y2 = 0;

// The parts of a row span that are not hidden, as offsets and counts.
struct Parts {
    int n = 0;
    int at[COVER_SPANS + 1], count[COVER_SPANS + 1];
    void add(int o, int m) { at[n] = o, count[n++] = m; }
};

inline Parts visible_list(const uint32_t* dst, int n) {
    Parts p;
    ptrdiff_t at = g_mask ? dst - back_buffer() : -1;
    int y = int(at / SCREEN_W), x = int(at % SCREEN_W);
    if (at < 0 || y < g_mask_y1 || y >= g_mask_y2) {
        p.add(0, n);
        return p;
    }
    const Cover& c = g_mask[y - g_mask_y1];
    int pos = x, end = x + n;
    for (int k = 0; k < c.n && pos < end; ++k) {
        if (c.x2[k] <= pos) continue;
        if (c.x1[k] >= end) break;
        if (c.x1[k] > pos) p.add(pos - x, c.x1[k] - pos);
        pos = std::max(pos, int(c.x2[k]));
    }
    if (pos < end) p.add(pos - x, end - pos);
    return p;
}

// Calls draw(offset, count) for each part of the row span at dst that is not hidden.
template <class Draw>
inline void visible_parts(const uint32_t* dst, int n, Draw draw) {
    if (!g_mask) return draw(0, n);
    Parts p = visible_list(dst, n);
    for (int i = 0; i < p.n; ++i) draw(p.at[i], p.count[i]);
}

}  // namespace

void set_row_mask(const Cover* mask, int y1, int y2) {
    g_mask = mask, g_mask_y1 = y1, g_mask_y2 = y2;
}

void copy_row(uint32_t* dst, const uint32_t* src, int n) {
    if (!g_mask) return copy_all(dst, src, n);
    visible_parts(dst, n, [&](int o, int m) { copy_all(dst + o, src + o, m); });
}

void blend_row_const(uint32_t* dst, const uint32_t* src, int n, int strength) {
    if (!g_mask) return const_all(dst, src, n, strength);
    visible_parts(dst, n, [&](int o, int m) { const_all(dst + o, src + o, m, strength); });
}

void blend_row_alpha(uint32_t* dst, const uint32_t* src, int n, int strength) {
    if (!g_mask) return alpha_all(dst, src, n, strength);
    visible_parts(dst, n, [&](int o, int m) { alpha_all(dst + o, src + o, m, strength); });
}

void blend_row_tinted(uint32_t* dst, const uint32_t* src, int n, int strength, bool use_alpha, int tr, int tg,
                      int tb) {
    if (!g_mask) return tinted_all(dst, src, n, strength, use_alpha, tr, tg, tb);
    visible_parts(dst, n, [&](int o, int m) { tinted_all(dst + o, src + o, m, strength, use_alpha, tr, tg, tb); });
}

void fill_row(uint32_t* dst, int n, uint32_t colour, int strength) {
    if (!g_mask) return fill_all(dst, n, colour, strength);
    visible_parts(dst, n, [&](int o, int m) { fill_all(dst + o, m, colour, strength); });
}

void coverage_rect(uint32_t* dst, const uint8_t* cover, int cover_pitch, int n, int rows, uint32_t colour,
                   int strength) {
    if (!g_mask) return coverage_all(dst, cover, cover_pitch, n, rows, colour, strength);
    for (int y = 0; y < rows; ++y, dst += SCREEN_W, cover += cover_pitch)
        visible_parts(dst, n, [&](int o, int m) { coverage_all(dst + o, cover + o, cover_pitch, m, 1, colour, strength); });
}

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

namespace {

// Calls span(screen, source, count, opaque) for each run of the job, clipped.
template <class Span>
inline void each_run(const RunsJob& j, Span span) {
    const Bitmap& b = *j.bitmap;
    for (int r = 0; r < j.count; ++r) {
        int sy = j.rows[r];
        const uint32_t* srow = b.row(sy);
        uint32_t* drow = j.dst + ptrdiff_t(r) * SCREEN_W;
        for (uint32_t k = b.row_first[sy], end = b.row_first[sy + 1]; k < end; ++k) {
            const Run& run = b.runs[k];
            if (run.x0 >= j.x2) break;
            int x = std::max<int>(run.x0, j.x1), e = std::min<int>(run.x1, j.x2);
            if (x < e) span(drow + x, srow + x, e - x, run.opaque);
        }
    }
}

#if defined(KORVANE_AVX2)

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
__attribute__((target("avx2"))) void runs_avx2(const RunsJob& j, const Params& p) {
    const AvxParams c = avx_params(p);
    const bool copy = !TINT && p.v == 255;
    const Bitmap& b = *j.bitmap;
    for (int r = 0; r < j.count; ++r) {
        int sy = j.rows[r];
        const uint32_t* srow = b.row(sy);
        uint32_t* drow = j.dst + ptrdiff_t(r) * SCREEN_W;
        for (uint32_t k = b.row_first[sy], end = b.row_first[sy + 1]; k < end; ++k) {
            const Run& run = b.runs[k];
            if (run.x0 >= j.x2) break;
            int x = std::max<int>(run.x0, j.x1), e = std::min<int>(run.x1, j.x2);
            if (x >= e) continue;
            if (!g_mask) {
                put_run<K, TINT>(drow + x, srow + x, e - x, run, copy, c);
                continue;
            }
            Parts parts = visible_list(drow + x, e - x);
            for (int i = 0; i < parts.n; ++i) {
                int o = x + parts.at[i];
                put_run<K, TINT>(drow + o, srow + o, parts.count[i], run, copy, c);
            }
        }
    }
}

// The same with sixteen pixels at a time (no tint).
template <Kind K>
AVX512 inline void put_run512(uint32_t* d, const uint32_t* s, int n, const Run& run, bool copy, const Params512& c) {
    if (run.soft)
        blend_row_512<K, true>(d, s, n, c);
    else if (!run.opaque)
        blend_row_512<K>(d, s, n, c);
    else if (copy)
        copy_row_512(d, s, n, c.k.rgb);
    else
        blend_row_512<CONST_ALPHA>(d, s, n, c);
}

template <Kind K>
AVX512 void runs_512(const RunsJob& j, const Params& p) {
    const Params512 c = params512(p.v);
    const bool copy = p.v == 255;
    const Bitmap& b = *j.bitmap;
    for (int r = 0; r < j.count; ++r) {
        int sy = j.rows[r];
        const uint32_t* srow = b.row(sy);
        uint32_t* drow = j.dst + ptrdiff_t(r) * SCREEN_W;
        for (uint32_t k = b.row_first[sy], end = b.row_first[sy + 1]; k < end; ++k) {
            const Run& run = b.runs[k];
            if (run.x0 >= j.x2) break;
            int x = std::max<int>(run.x0, j.x1), e = std::min<int>(run.x1, j.x2);
            if (x >= e) continue;
            if (!g_mask) {
                put_run512<K>(drow + x, srow + x, e - x, run, copy, c);
                continue;
            }
            Parts parts = visible_list(drow + x, e - x);
            for (int i = 0; i < parts.n; ++i) {
                int o = x + parts.at[i];
                put_run512<K>(drow + o, srow + o, parts.count[i], run, copy, c);
            }
        }
    }
}

#endif

}  // namespace

void draw_runs(const RunsJob& j, const Paint& paint) {
    if (paint.strength <= 0) return;
#if defined(KORVANE_AVX2)
    Params p{uint32_t(paint.strength), paint.tint, uint32_t(paint.tr), uint32_t(paint.tg), uint32_t(paint.tb)};
    bool scaled = p.v != 255;
    if (g_avx512 && !paint.tint) return scaled ? runs_512<PIXEL_ALPHA_SCALED>(j, p) : runs_512<PIXEL_ALPHA>(j, p);
    if (g_avx2) {
        if (paint.tint)
            return scaled ? runs_avx2<PIXEL_ALPHA_SCALED, true>(j, p) : runs_avx2<PIXEL_ALPHA, true>(j, p);
        return scaled ? runs_avx2<PIXEL_ALPHA_SCALED, false>(j, p) : runs_avx2<PIXEL_ALPHA, false>(j, p);
    }
#endif
    each_run(j, [&](uint32_t* d, const uint32_t* s, int n, bool opaque) { blend_span(d, s, n, opaque, paint); });
}

bool use_rows(Rows rows) {
#if defined(KORVANE_AVX2)
    g_avx512 = rows == Rows::WIDEST && cpu_has_avx512();
    g_avx2 = rows != Rows::SSE2 && cpu_has_avx2();
    return rows == Rows::WIDEST || (rows == Rows::AVX2 && g_avx2) || rows == Rows::SSE2;
#else
    return rows != Rows::AVX2;
#endif
}

}  // namespace kit::render
