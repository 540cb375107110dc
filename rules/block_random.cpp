#include "rules/block_random.h"

namespace korvane {

namespace {

constexpr int M = 397;
constexpr uint32_t MATRIX_A = 0x9908b0dfu;
constexpr uint32_t UPPER = 0x80000000u;
constexpr uint32_t LOWER = 0x7fffffffu;

inline uint32_t twist(uint32_t a, uint32_t b, uint32_t far) {
    const uint32_t y = (a & UPPER) | (b & LOWER);
    return far ^ (y >> 1) ^ ((y & 1u) ? MATRIX_A : 0u);
}

}  // namespace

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

// Plain loops without carried dependencies, so that the compiler can use vectors.
void BlockMt19937::refill() {
    uint32_t* mt = state_;
    for (int i = 0; i < N - M; ++i) mt[i] = twist(mt[i], mt[i + 1], mt[i + M]);
    for (int i = N - M; i < N - 1; ++i) mt[i] = twist(mt[i], mt[i + 1], mt[i + M - N]);
    mt[N - 1] = twist(mt[N - 1], mt[0], mt[M - 1]);
    for (int i = 0; i < N; ++i) {
        uint32_t y = mt[i];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        out_[i] = y;
    }
    index_ = 0;
}

}  // namespace korvane
