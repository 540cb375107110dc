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
    void skip_until(int n, int value) {
        if (value < 0 || value > n) {
            // Never answered: the same endless loop as a loop of R.
            while (R(n) != value) {
            }
        }
        const RWindow w = r_window(n, value);
        if (w.span > 0xffffffffu) {
            next_u32();
            return;
        }
        skip_to_window(w.lo, static_cast<uint32_t>(w.span));
    }

    // Which vector code refills the block on this processor ("avx2" or "sse2").
    static const char* refill_kind();

private:
    void refill();
    void skip_to_window(uint32_t lo, uint32_t span);

    alignas(32) uint32_t state_[N];
    alignas(32) uint32_t out_[N];
    // size_t rather than int: the rules' stores to int fields cannot alias it, so the
    // compiler may keep it in a register through a game's bookkeeping.
    size_t index_ = N;
};

// The generator's own R, for the rules' code that is written for either source.
inline int R(BlockMt19937& b, int n) { return b.R(n); }
inline void draw_until(BlockMt19937& b, int n, int value) { b.skip_until(n, value); }

// The game's source when it is the simulator's generator, else null.
inline BlockMt19937* block_source(Game& g) {
    BlockMt19937* block = g.block_rng;
    return block && static_cast<kit::RandomSource*>(block) == g.rng ? block : nullptr;
}

// R(g, n) drawn again and again until it yields `value`: the same calls as a loop of
// R, but a tight scan when the simulator's generator is the game's source.
void draw_until(Game& g, int n, int value);

}  // namespace korvane
