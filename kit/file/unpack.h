// Unpacking of the escape-byte packed blocks that archives may store files in.
// A block is 4 bytes unpacked size, 4 bytes block size (these 9 bytes included),
// the escape byte, then literals and back-references.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {

constexpr size_t PACKED_HEADER_SIZE = 9;

struct PackedHeader {
    uint32_t unpacked_size = 0;
    uint32_t block_size = 0;
    uint8_t escape_byte = 0;
};

// False when the block is shorter than its header says or its header is impossible.
bool read_packed_header(const uint8_t* block, size_t available, PackedHeader& out);

// The most output one stream byte can stand for (a back-reference of 8195 bytes
// costs at least 4 stream bytes); a larger unpacked size is a malformed block.
constexpr uint64_t MAX_EXPANSION = 2049;

// Unpacks the stream after the header into exactly dst_size bytes. False for any
// reference before the start of the output, a truncated code, or a length mismatch.
bool unpack_stream(const uint8_t* src, size_t n, uint8_t escape, uint8_t* dst, size_t dst_size);

// A whole block: header checks, then the stream; out gets unpacked_size bytes.
bool unpack_block(const uint8_t* block, size_t available, std::vector<uint8_t>& out);

}  // namespace kit
