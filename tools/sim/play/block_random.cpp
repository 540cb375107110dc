/*
 * Produces MT19937 numbers a block of 624 at a time and finds the next one that gives a wanted
 * answer. refill renews the state, writes the tempered numbers to out_ and, when a window is set,
 * marks the numbers inside it as bits; skip_from sets that window and scans the marks, refilling
 * as blocks run out. seed leaves the block used up, so the first draw fills it. The code for both
 * steps is picked once to suit the processor, and the choice does not alter the numbers.
 */
#include "tools/sim/play/block_random.h"

#include <atomic>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KORVANE_X86_VECTORS 1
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
    // 0u - (y & 1u) is all ones for an odd y and 0 for an even one, so the matrix is applied
    // without a branch.
    return far ^ (y >> 1) ^ ((0u - (y & 1u)) & MATRIX_A);
}

// Plain loops without carried dependencies, so that the compiler can use vectors;
// compiled once for the baseline and once for AVX2.
[[gnu::always_inline]] inline void regenerate(uint32_t* __restrict mt, uint32_t* __restrict out) {
    // The ascending order matters: these 227 words combine with old words further on, while the
    // next loop reads words already renewed here, starting with mt[0] for i = 227.
    for (int i = 0; i < N - M; ++i) mt[i] = twist(mt[i], mt[i + 1], mt[i + M]);
    for (int i = N - M; i < N - 1; ++i) mt[i] = twist(mt[i], mt[i + 1], mt[i + M - N]);
    mt[N - 1] = twist(mt[N - 1], mt[0], mt[M - 1]);
    for (int i = 0; i < N; ++i) {
        uint32_t y = mt[i];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        // The tempered value goes to out alone; mt must stay untempered, as the next block is
        // built from it.
        out[i] = y;
    }
}

// 624 numbers fill 9.75 words, rounded up to 10. The 16 spare bits of the last word stay 0, so a
// scan cannot return an index past the block.
constexpr int MARK_WORDS = (N + 63) / 64;

#ifndef KORVANE_X86_VECTORS
// One bit per number that lies in the window x - lo < span.
void mark_plain(const uint32_t* out, uint32_t lo, uint32_t span, uint64_t* marks) {
    for (int w = 0; w < MARK_WORDS; ++w) marks[w] = 0;
    for (int i = 0; i < N; ++i)
        if (out[i] - lo < span) marks[i / 64] |= uint64_t{1} << (i % 64);
}
#endif

void regenerate_baseline(uint32_t* mt, uint32_t* out) { regenerate(mt, out); }

#ifdef KORVANE_X86_VECTORS
// The unsigned compare as a signed one with the top bits flipped.
void mark_sse2(const uint32_t* out, uint32_t lo, uint32_t span, uint64_t* marks) {
    const __m128i low = _mm_set1_epi32(static_cast<int>(lo));
    const __m128i flip = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i limit = _mm_set1_epi32(static_cast<int>(span ^ 0x80000000u));
    for (int w = 0; w < MARK_WORDS; ++w) {
        uint64_t bits = 0;
        // N is a multiple of 4, so the last group ends exactly with the block: in word 9, k goes
        // no further than 44. The aligned loads rely on out_ being declared with alignas(32).
        for (int k = 0; k < 64 && w * 64 + k < N; k += 4) {
            const __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(out + w * 64 + k));
            const __m128i d = _mm_xor_si128(_mm_sub_epi32(x, low), flip);
            bits |= static_cast<uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(d, limit)))) << k;
        }
        marks[w] = bits;
    }
}

[[gnu::target("avx2")]] void regenerate_avx2(uint32_t* mt, uint32_t* out) { regenerate(mt, out); }

[[gnu::target("avx2")]] void mark_avx2(const uint32_t* out, uint32_t lo, uint32_t span, uint64_t* marks) {
    const __m256i low = _mm256_set1_epi32(static_cast<int>(lo));
    const __m256i flip = _mm256_set1_epi32(static_cast<int>(0x80000000u));
    const __m256i limit = _mm256_set1_epi32(static_cast<int>(span ^ 0x80000000u));
    for (int w = 0; w < MARK_WORDS; ++w) {
        uint64_t bits = 0;
        for (int k = 0; k < 64 && w * 64 + k < N; k += 8) {
            const __m256i x = _mm256_load_si256(reinterpret_cast<const __m256i*>(out + w * 64 + k));
            const __m256i d = _mm256_xor_si256(_mm256_sub_epi32(x, low), flip);
            const __m256i in = _mm256_cmpgt_epi32(limit, d);
            bits |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(in)))) << k;
        }
        marks[w] = bits;
    }
}
#endif

struct BlockCode {
    void (*regenerate)(uint32_t*, uint32_t*);
    void (*mark)(const uint32_t*, uint32_t, uint32_t, uint64_t*);
    const char* kind;
};

BlockCode pick_block_code() {
#ifdef KORVANE_X86_VECTORS
    __builtin_cpu_init();
    // The AVX2 functions contain instructions that a processor without AVX2 cannot execute, so
    // they are handed out only after this test.
    if (__builtin_cpu_supports("avx2")) return {regenerate_avx2, mark_avx2, "avx2"};
    return {regenerate_baseline, mark_sse2, "baseline"};
#else
    return {regenerate_baseline, mark_plain, "baseline"};
#endif
}

std::atomic<bool> baseline_forced{false};

// Chosen on first use, so that a generator built during start-up finds it ready.
const BlockCode& block_code() {
    static const BlockCode best = pick_block_code();
#ifdef KORVANE_X86_VECTORS
    static const BlockCode baseline = {regenerate_baseline, mark_sse2, "baseline"};
#else
    static const BlockCode baseline = best;
#endif
    return baseline_forced.load(std::memory_order_relaxed) ? baseline : best;
}

}  // namespace

const char* BlockMt19937::refill_kind() { return block_code().kind; }

void BlockMt19937::use_baseline_code(bool on) { baseline_forced.store(on, std::memory_order_relaxed); }

void BlockMt19937::seed(uint32_t s) {
    // Each state word from two steps of the 69069 generator, upper halves kept.
    for (uint32_t& word : state_) {
        // With s = 1 the first step gives 69070, whose upper half is 1, so the first state word
        // becomes 1.
        uint32_t w = s & 0xffff0000u;
        s = 69069u * s + 1u;
        w |= (s & 0xffff0000u) >> 16;
        s = 69069u * s + 1u;
        word = w;
    }
    next_ = end_ = out_ + N;
}

void BlockMt19937::refill() {
    const BlockCode& code = block_code();
    code.regenerate(state_, out_);
    if (marked_span_ != 0) code.mark(out_, marked_lo_, marked_span_, marks_);
    next_ = out_;
    end_ = out_ + N;
}

void BlockMt19937::mark_block() {
    if (marked_span_ != 0) block_code().mark(out_, marked_lo_, marked_span_, marks_);
}

size_t BlockMt19937::next_marked(size_t i) const {
    size_t w = i / 64;
    // Bits below i are cleared so that earlier marks are not found again: i = 70 starts in word 1
    // and ignores its bits 0 to 5. i has to be below N.
    uint64_t bits = marks_[w] & (~uint64_t{0} << (i % 64));
    while (bits == 0) {
        if (++w == MARK_WORDS) return N;
        bits = marks_[w];
    }
    return w * 64 + static_cast<size_t>(__builtin_ctzll(bits));
}

size_t BlockMt19937::skip_from(size_t i, int n, int value) {
    if (value < 0 || value > n) {
        // Never answered: the same endless loop as a loop of R.
        for (;;) {
            if (i == N) refill(), i = 0;
            if (range_of(out_[i++], n) == value) return i;
        }
    }
    if (n != marked_n_ || value != marked_value_) {
        const RWindow w = r_window(n, value);
        marked_n_ = n;
        marked_value_ = value;
        // A span of 2^32 does not fit in marked_span_, so 0 stands for it. The two cannot be
        // confused, since the window of a value from 0 to n is not empty.
        if (w.span > 0xffffffffu) {
            // Every number answers it (n = 0): nothing to mark.
            marked_lo_ = marked_span_ = 0;
        } else {
            marked_lo_ = w.lo;
            marked_span_ = static_cast<uint32_t>(w.span);
            mark_block();
        }
    }
    for (;;) {
        if (i == N) {
            refill();
            i = 0;
        }
        if (marked_span_ == 0) return i + 1;
        const size_t j = next_marked(i);
        if (j < N) return j + 1;
        // No mark is left, so the rest of the block counts as drawn and the next pass refills.
        i = N;
    }
}

}  // namespace korvane
