/*
 * Turns a packed block back into its original bytes. The header is checked first, the output is
 * sized from it, and then one pass copies literal runs and expands back-references into output
 * already written. A failure can leave the output partly filled, so its contents count only when
 * the result is true.
 */
#include "kit/file/unpack.h"

#include <cstring>
#include <new>

namespace kit {

namespace {

uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// A distance shorter than the length repeats the last `dist` bytes.
void copy_match(uint8_t* dst, size_t dist, size_t len) {
    const uint8_t* from = dst - dist;
    if (dist >= len) {
        std::memcpy(dst, from, len);
    } else if (dist == 1) {
        std::memset(dst, *from, len);
    } else {
        // Copy the period, then double it: each copy reads only bytes already written.
        size_t done = 0;
        size_t period = dist;
        while (done < len) {
            size_t chunk = period < len - done ? period : len - done;
            // The source ends at or before dst + done, so memcpy never overlaps. With dist 3 and
            // len 10 the chunks are 3, 6 and 1.
            std::memcpy(dst + done, from, chunk);
            done += chunk;
            period = done + dist;
        }
    }
}

}  // namespace

bool read_packed_header(const uint8_t* block, size_t available, PackedHeader& out) {
    if (available < PACKED_HEADER_SIZE) return false;
    out.unpacked_size = le32(block);
    out.block_size = le32(block + 4);
    out.escape_byte = block[8];
    if (out.block_size < PACKED_HEADER_SIZE || out.block_size > available) return false;
    // The check above keeps the subtraction from wrapping, and MAX_EXPANSION makes the product
    // 64-bit. A block with no stream bytes may only claim size 0.
    return out.unpacked_size <= (out.block_size - PACKED_HEADER_SIZE) * MAX_EXPANSION;
}

bool unpack_stream(const uint8_t* src, size_t n, uint8_t escape, uint8_t* dst, size_t dst_size) {
    size_t i = 0;
    size_t o = 0;
    while (i < n) {
        const void* hit = std::memchr(src + i, escape, n - i);
        size_t run = hit ? static_cast<size_t>(static_cast<const uint8_t*>(hit) - (src + i)) : n - i;
        // o never exceeds dst_size, so this subtraction cannot wrap.
        if (run > dst_size - o) return false;
        if (run) std::memcpy(dst + o, src + i, run);
        o += run;
        i += run;
        if (i == n) break;
        if (n - i < 2) return false;
        uint8_t b = src[i + 1];
        i += 2;
        if (b == escape) {
            if (o == dst_size) return false;
            dst[o++] = escape;
            continue;
        }
        // A doubled escape means a literal, so codes above the escape value are stored one higher.
        // With escape 0x10, a stored 0x11 becomes 0x10: length 2 + 4 = 6, with a one-byte offset.
        unsigned d = b > escape ? b - 1u : b;
        size_t len = d >> 3;
        if (d & 4) {
            if (i == n) return false;
            len += static_cast<size_t>(src[i++]) << 5;
        }
        unsigned offset_bytes = (d & 3) + 1;
        if (offset_bytes == 4 || n - i < offset_bytes) return false;
        size_t offset = 0;
        for (unsigned k = 0; k < offset_bytes; ++k) offset |= static_cast<size_t>(src[i + k]) << (8 * k);
        i += offset_bytes;
        size_t dist = offset + 1;
        len += 4;
        // Offset 0 means distance 1, the byte just written; a distance beyond o would read before
        // the output.
        if (dist > o || len > dst_size - o) return false;
        copy_match(dst + o, dist, len);
        o += len;
    }
    return o == dst_size;
}

bool unpack_block(const uint8_t* block, size_t available, std::vector<uint8_t>& out) {
    PackedHeader h;
    if (!read_packed_header(block, available, h)) return false;
    try {
        out.resize(h.unpacked_size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return unpack_stream(block + PACKED_HEADER_SIZE, h.block_size - PACKED_HEADER_SIZE, h.escape_byte, out.data(),
                         out.size());
}

}  // namespace kit
