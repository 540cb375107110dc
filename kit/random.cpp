#include "kit/random.h"

#include <cstddef>

namespace kit {

namespace {

// Fills the generator's 624 state words the way the 1998 reference does: each word
// from two steps of the 69069 congruential generator, keeping the upper halves.
struct Reference1998Seed {
    using result_type = uint32_t;
    uint32_t seed;
    template <typename It>
    void generate(It begin, It end) const {
        uint32_t s = seed;
        for (It it = begin; it != end; ++it) {
            uint32_t word = s & 0xffff0000u;
            s = 69069u * s + 1u;
            word |= (s & 0xffff0000u) >> 16;
            s = 69069u * s + 1u;
            *it = word;
        }
    }
};

}  // namespace

Mt19937Random::Mt19937Random(uint32_t s) { seed(s); }

void Mt19937Random::seed(uint32_t s) {
    Reference1998Seed seq{s};
    mt_.seed(seq);
    draws_ = 0;
}

Mt19937Random& random() {
    static Mt19937Random generator;
    return generator;
}

}  // namespace kit
