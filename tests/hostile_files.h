// Hostile files made inside the tests, small on disk.
#pragma once

#include <cstdint>
#include <vector>

// A PNG whose header claims w x h pixels, its check bytes mended to match, so
// only the size is wrong (the pixels that follow are those of the real picture).
inline std::vector<uint8_t> png_claiming_size(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = uint8_t(v >> (24 - 8 * i));
    };
    put(16, w);
    put(20, h);
    uint32_t crc = 0xFFFFFFFFu;  // over the header chunk's type and data: bytes 12..28
    for (size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    put(29, ~crc);
    return png;
}

// `one` played `times` times over: MP3 frames simply follow each other.
inline std::vector<uint8_t> repeated(const std::vector<uint8_t>& one, int times) {
    std::vector<uint8_t> many;
    for (int i = 0; i < times; ++i) many.insert(many.end(), one.begin(), one.end());
    return many;
}
