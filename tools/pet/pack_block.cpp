/*
 * Compresses a buffer into escape-coded literals and back-references. pack_block chooses the
 * escape byte, then moves through the input comparing the best match here with the best one a byte
 * later, and follows the one that saves more. MatchFinder supplies those matches from hash chains
 * that it extends up to the position asked for, so its queries have to move forward. The sizes go
 * into the header last, once the stream is complete.
 */
#include "tools/pet/pack_block.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "kit/file/unpack.h"

namespace pet {

namespace {

constexpr size_t MIN_MATCH = 4;
constexpr size_t MAX_MATCH = 4 + 31 + 255 * 32;   // 13 bits of length above the minimum
constexpr size_t MAX_DISTANCE = size_t{1} << 24;  // a 3-byte offset
constexpr int HASH_BITS = 16;
constexpr uint32_t NONE = UINT32_MAX;

uint32_t hash4(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return (v * 2654435761u) >> (32 - HASH_BITS);
}

// The stored offset is distance - 1, so distance 256 still fits one byte and 257 needs two.
size_t offset_bytes(size_t distance) {
    size_t offset = distance - 1;
    return offset < 0x100 ? 1 : offset < 0x10000 ? 2 : 3;
}

// Bytes of a back-reference: escape, code, maybe the long length byte, the offset.
size_t match_cost(size_t length, size_t distance) { return 2 + (length - 4 > 31 ? 1 : 0) + offset_bytes(distance); }

// A literal equal to the escape costs an extra byte, hence the rarest value. Ties go to the
// lowest, and empty input gives 0.
uint8_t rarest_byte(const std::vector<uint8_t>& input) {
    std::array<size_t, 256> count{};
    for (uint8_t b : input) ++count[b];
    size_t best = 0;
    for (size_t i = 1; i < 256; ++i)
        if (count[i] < count[best]) best = i;
    return static_cast<uint8_t>(best);
}

struct Match {
    size_t length = 0;  // 0: no match worth taking
    size_t distance = 0;
    long gain() const { return static_cast<long>(length) - static_cast<long>(match_cost(length, distance)); }
};

// head_ holds the newest position for a hash, and prev_ links each position to the next older one.
// The input is held by reference and must outlive the finder.
class MatchFinder {
public:
    MatchFinder(const std::vector<uint8_t>& in, const PackOptions& o)
        : in_(in), options_(o), head_(size_t{1} << HASH_BITS, NONE), prev_(in.size(), NONE) {}

    // Enters every position up to (not including) pos into the chains.
    void insert_until(size_t pos) {
        for (; inserted_ < pos; ++inserted_) {
            if (inserted_ + MIN_MATCH > in_.size()) continue;
            uint32_t h = hash4(&in_[inserted_]);
            prev_[inserted_] = head_[h];
            head_[h] = static_cast<uint32_t>(inserted_);
        }
    }

    // The match at pos that saves the most bytes over literals. Positions must
    // be asked in increasing order.
    Match best_at(size_t pos) {
        Match best;
        if (pos + MIN_MATCH > in_.size()) return best;
        insert_until(pos);
        size_t& length = best.length;
        size_t& distance = best.distance;
        size_t limit = std::min(MAX_MATCH, in_.size() - pos);
        long best_gain = 0;
        uint32_t cand = head_[hash4(&in_[pos])];
        for (int tries = 0; cand != NONE && tries < options_.max_chain; ++tries, cand = prev_[cand]) {
            if (cand >= pos) continue;
            size_t dist = pos - cand;
            // Chains run from new to old, so later candidates are only further away.
            if (dist > MAX_DISTANCE) break;
            // A candidate that differs at this index cannot beat the current length. The index
            // stays in range because a match of length limit ends the search.
            if (length && in_[cand + length] != in_[pos + length]) continue;
            // A match may run past pos into its own output: in eight equal bytes, position 1
            // matches at distance 1 for length 7.
            size_t n = 0;
            while (n < limit && in_[cand + n] == in_[pos + n]) ++n;
            if (n < MIN_MATCH) continue;
            long gain = static_cast<long>(n) - static_cast<long>(match_cost(n, dist));
            if (gain > best_gain) {
                best_gain = gain;
                length = n;
                distance = dist;
                if (n >= static_cast<size_t>(options_.good_length) || n == limit) break;
            }
        }
        return best;
    }

private:
    const std::vector<uint8_t>& in_;
    PackOptions options_;
    std::vector<uint32_t> head_;
    std::vector<uint32_t> prev_;
    size_t inserted_ = 0;
};

void put_match(std::vector<uint8_t>& out, uint8_t escape, size_t length, size_t distance) {
    size_t bits = length - 4;
    size_t obytes = offset_bytes(distance);
    // Low five length bits, a flag for the extra length byte, and the offset size. Length 40 at
    // distance 300 gives bits 36 and offset 299, so d is 32 + 4 + 1 = 37, followed by 1, 0x2B and
    // 0x01.
    unsigned d = static_cast<unsigned>(((bits & 31) << 3) | (obytes - 1));
    if (bits > 31) d |= 4;
    out.push_back(escape);
    // A doubled escape means a literal, so a code equal to it would be misread. d is at most 254,
    // leaving room for the shift.
    out.push_back(static_cast<uint8_t>(d >= escape ? d + 1 : d));  // the code skips the escape value
    if (bits > 31) out.push_back(static_cast<uint8_t>(bits >> 5));
    size_t offset = distance - 1;
    for (size_t k = 0; k < obytes; ++k) out.push_back(static_cast<uint8_t>(offset >> (8 * k)));
}

void put_u32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

}  // namespace

std::vector<uint8_t> pack_block(const std::vector<uint8_t>& input, const PackOptions& options) {
    uint8_t escape = rarest_byte(input);
    std::vector<uint8_t> out(kit::PACKED_HEADER_SIZE, 0);
    out.reserve(kit::PACKED_HEADER_SIZE + input.size() + input.size() / 64 + 16);
    out[8] = escape;
    auto literal = [&](uint8_t c) {
        out.push_back(c);
        if (c == escape) out.push_back(escape);
    };
    MatchFinder finder(input, options);
    size_t pos = 0;
    Match cur = finder.best_at(0);
    while (pos < input.size()) {
        if (!cur.length) {
            literal(input[pos++]);
            cur = finder.best_at(pos);
            continue;
        }
        // One step of lazy matching: a better match one byte on wins over this one.
        Match next = finder.best_at(pos + 1);
        if (next.length && next.gain() > cur.gain()) {
            literal(input[pos++]);
            cur = next;
            continue;
        }
        put_match(out, escape, cur.length, cur.distance);
        pos += cur.length;
        cur = finder.best_at(pos);
    }
    put_u32(out, 0, static_cast<uint32_t>(input.size()));
    // The block size counts the header too.
    put_u32(out, 4, static_cast<uint32_t>(out.size()));
    return out;
}

}  // namespace pet
