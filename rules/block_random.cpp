#include "rules/block_random.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvane {

namespace {

constexpr int N = BlockMt19937::N;
constexpr int M = 397;
constexpr uint32_t MATRIX_A = 0x9908b0dfu;
constexpr uint32_t UPPER = 0x80000000u;
constexpr uint32_t LOWER = 0x7fffffffu;

inline uint32_t twist(uint32_t a, uint32_t b, uint32_t far) {
    const uint32_t y = (a & UPPER) | (b & LOWER);
    return far ^ (y >> 1) ^ ((0u - (y & 1u)) & MATRIX_A);
}

// Plain loops without carried dependencies, so that the compiler can use vectors;
// compiled once for the baseline and once for AVX2.
[[gnu::always_inline]] inline void regenerate(uint32_t* __restrict mt, uint32_t* __restrict out) {
    for (int i = 0; i < N - M; ++i) mt[i] = twist(mt[i], mt[i + 1], mt[i + M]);
    for (int i = N - M; i < N - 1; ++i) mt[i] = twist(mt[i], mt[i + 1], mt[i + M - N]);
    mt[N - 1] = twist(mt[N - 1], mt[0], mt[M - 1]);
    for (int i = 0; i < N; ++i) {
        uint32_t y = mt[i];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        out[i] = y;
    }
}

void regenerate_baseline(uint32_t* mt, uint32_t* out) { regenerate(mt, out); }

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] void regenerate_avx2(uint32_t* mt, uint32_t* out) { regenerate(mt, out); }

using Regenerate = void (*)(uint32_t*, uint32_t*);
Regenerate pick_regenerate() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? regenerate_avx2 : regenerate_baseline;
}
// Chosen on first use, so that a generator built during start-up finds it ready.
Regenerate regenerate_here() {
    static const Regenerate chosen = pick_regenerate();
    return chosen;
}
#else
void (*regenerate_here())(uint32_t*, uint32_t*) { return regenerate_baseline; }
#endif

}  // namespace

const char* BlockMt19937::refill_kind() {
#if defined(__x86_64__) && defined(__GNUC__)
    if (regenerate_here() == regenerate_avx2) return "avx2";
#endif
    return "sse2";
}

void BlockMt19937::seed(uint32_t s) {
    // Each state word from two steps of the 69069 generator, upper halves kept.
    for (uint32_t& word : state_) {
        uint32_t w = s & 0xffff0000u;
        s = 69069u * s + 1u;
        w |= (s & 0xffff0000u) >> 16;
        s = 69069u * s + 1u;
        word = w;
    }
    index_ = N;
}

void BlockMt19937::refill() {
    regenerate_here()(state_, out_);
    index_ = 0;
}

// Four numbers at a time: x - lo < span as a signed compare of both sides with the
// top bit flipped.
void BlockMt19937::skip_to_window(uint32_t lo, uint32_t span) {
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi32(static_cast<int>(lo));
    const __m128i flip = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i limit = _mm_set1_epi32(static_cast<int>(span ^ 0x80000000u));
#endif
    for (;;) {
        if (index_ == N) refill();
        size_t i = index_;
#if defined(__SSE2__)
        for (; i + 4 <= N; i += 4) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out_ + i));
            const __m128i d = _mm_xor_si128(_mm_sub_epi32(x, low), flip);
            const int hits = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(d, limit)));
            if (hits != 0) {
                index_ = i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(hits))) + 1;
                return;
            }
        }
#endif
        for (; i < N; ++i) {
            if (out_[i] - lo < span) {
                index_ = i + 1;
                return;
            }
        }
        index_ = N;
    }
}

}  // namespace korvane
