// MT19937 with the 1998 reference initialisation, like kit::Mt19937Random and giving
// the very same numbers, but generated 624 at a time with the tempering done in bulk,
// so that the simulator's tens of millions of R calls a second cost little more than
// a load: the rules' R takes the block's numbers without a call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/random.h"

namespace korvane {

// The numbers x for which R(n) answers v: x - lo < span (wrapping), span up to 2^32.
struct RWindow {
    uint32_t lo;
    uint64_t span;
};
constexpr RWindow r_window(int n, int v) {
    const uint64_t range = static_cast<uint64_t>(n) + 1;
    const uint64_t lo = ((static_cast<uint64_t>(v) << 32) + range - 1) / range;
    const uint64_t hi = ((static_cast<uint64_t>(v + 1) << 32) + range - 1) / range;
    return {static_cast<uint32_t>(lo), hi - lo};
}

class BlockMt19937 final : public kit::RandomSource {
public:
    static constexpr int N = 624;

    explicit BlockMt19937(uint32_t seed = 4357) { this->seed(seed); }
    // The unread numbers are pointed into the generator's own block.
    BlockMt19937(const BlockMt19937&) = delete;
    BlockMt19937& operator=(const BlockMt19937&) = delete;

    void seed(uint32_t seed);
    uint32_t next_u32() {
        if (next_ == end_) refill();
        return *next_++;
    }

    // Takes numbers until R(n) would have answered `value`.
    void draw_until(int n, int value) override {
        size_t i = index();
        // Mostly the number sought is marked further on in the same 64.
        if (n == marked_n_ && value == marked_value_ && marked_span_ != 0 && i < N) {
            const uint64_t bits = marks_[i / 64] & (~uint64_t{0} << (i % 64));
            if (bits != 0) {
                next_ = out_ + (i & ~size_t{63}) + static_cast<size_t>(__builtin_ctzll(bits)) + 1;
                return;
            }
        }
        next_ = out_ + skip_from(i, n, value);
    }

    // Which vector code makes the blocks on this processor ("avx2" or "baseline").
    static const char* refill_kind();
    // Makes the blocks with the baseline code even where AVX2 is there (for tests
    // and comparisons; every generator, from its next block on).
    static void use_baseline_code(bool on);

private:
    // Only asked once the block is used up.
    int answer(int n) override { return range_of(next_u32(), n); }
    size_t index() const { return static_cast<size_t>(next_ - out_); }
    void refill();
    // The index just past the first number from `i` on (refilling as needed) for which
    // R(n) answers value.
    size_t skip_from(size_t i, int n, int value);
    void mark_block();
    // The first marked index from `i` on, or N.
    size_t next_marked(size_t i) const;

    alignas(32) uint32_t state_[N];
    alignas(32) uint32_t out_[N] = {};
    // The window searched for last is marked in each new block, one bit a number, so
    // that the next search is a bit scan rather than a loop that ends at random.
    static constexpr int MARK_WORDS = (N + 63) / 64;
    int marked_n_ = -1, marked_value_ = -1;
    uint32_t marked_lo_ = 0, marked_span_ = 0;
    uint64_t marks_[MARK_WORDS] = {};
};

}  // namespace korvane
