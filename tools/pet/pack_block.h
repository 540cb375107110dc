// The escape-byte packer: literals, and back-references found by a hash-chain
// match finder, in the block layout the kit's unpack_block reads.
#pragma once

#include <cstdint>
#include <vector>

namespace pet {

struct PackOptions {
    int max_chain = 64;     // candidates tried per position
    int good_length = 256;  // stop searching once a match is this long
};

// The whole packed block: unpacked size, block size, escape byte, stream.
std::vector<uint8_t> pack_block(const std::vector<uint8_t>& input, const PackOptions& options = {});

}  // namespace pet
