// MT19937 with the 1998 reference initialisation, like kit::Mt19937Random and giving
// the very same numbers, but generated 624 at a time with the tempering done in bulk,
// so that the simulator's tens of millions of R calls a second cost little more than
// a load. R(g, n) calls it without the virtual call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/random.h"
#include "rules/game.h"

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
    void seed(uint32_t seed);
    uint32_t next_u32() {
        if (index_ == N) refill();
        return out_[index_++];
    }
    static int range_of(uint32_t x, int n) {
        return static_cast<int>((static_cast<uint64_t>(x) * (static_cast<uint64_t>(n) + 1)) >> 32);
    }
    int R(int n) override { return range_of(next_u32(), n); }

    // Takes numbers until R(n) would have answered `value`.
    void skip_until(int n, int value) { index_ = skip_from(index_, n, value); }

    // Which vector code makes the blocks on this processor ("avx2" or "baseline").
    static const char* refill_kind();
    // Makes the blocks with the baseline code even where AVX2 is there (for tests
    // and comparisons; every generator, from its next block on).
    static void use_baseline_code(bool on);

private:
    friend class BlockCursor;

    void refill();
    // The index just past the first number from `i` on (refilling as needed) for which
    // R(n) answers value.
    size_t skip_from(size_t i, int n, int value);
    void mark_block();
    // The first marked index from `i` on, or N.
    size_t next_marked(size_t i) const;

    alignas(32) uint32_t state_[N];
    alignas(32) uint32_t out_[N] = {};
    // size_t rather than int: the rules' stores to int fields cannot alias it.
    size_t index_ = N;
    // The window searched for last is marked in each new block, one bit a number, so
    // that the next search is a bit scan rather than a loop that ends at random.
    static constexpr int MARK_WORDS = (N + 63) / 64;
    int marked_n_ = -1, marked_value_ = -1;
    uint32_t marked_lo_ = 0, marked_span_ = 0;
    uint64_t marks_[MARK_WORDS] = {};
};

// The generator's position held in a register while one step of the rules draws
// from it; it is written back when the cursor goes out of scope. Nothing else may
// draw from the generator meanwhile.
class BlockCursor {
public:
    explicit BlockCursor(BlockMt19937& b) : b_(b), i_(b.index_) {}
    ~BlockCursor() { b_.index_ = i_; }
    BlockCursor(const BlockCursor&) = delete;
    BlockCursor& operator=(const BlockCursor&) = delete;

    uint32_t next_u32() {
        if (i_ == BlockMt19937::N) {
            b_.refill();
            i_ = 0;
        }
        return b_.out_[i_++];
    }
    int R(int n) { return BlockMt19937::range_of(next_u32(), n); }
    void skip_until(int n, int value) {
        // Mostly the number sought is marked further on in the same 64.
        if (n == b_.marked_n_ && value == b_.marked_value_ && b_.marked_span_ != 0 && i_ < BlockMt19937::N) {
            const uint64_t bits = b_.marks_[i_ / 64] & (~uint64_t{0} << (i_ % 64));
            if (bits != 0) {
                i_ = (i_ & ~size_t{63}) + static_cast<size_t>(__builtin_ctzll(bits)) + 1;
                return;
            }
        }
        i_ = b_.skip_from(i_, n, value);
    }

private:
    BlockMt19937& b_;
    size_t i_;
};

// The generator's own R, for the rules' code that is written for either source.
inline int R(BlockCursor& c, int n) { return c.R(n); }
inline void draw_until(BlockCursor& c, int n, int value) { c.skip_until(n, value); }

// The game's source when it is the simulator's generator, else null.
inline BlockMt19937* block_source(Game& g) {
    BlockMt19937* block = g.block_rng;
    return block && static_cast<kit::RandomSource*>(block) == g.rng ? block : nullptr;
}

// R(g, n) drawn again and again until it yields `value`: the same calls as a loop of
// R, but a tight scan when the simulator's generator is the game's source.
void draw_until(Game& g, int n, int value);

}  // namespace korvane
