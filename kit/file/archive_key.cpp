#include "kit/file/archive_key.h"

namespace kit {

namespace {

uint8_t rotl(uint8_t b, int n) { return static_cast<uint8_t>((b << n) | (b >> (8 - n))); }
uint8_t rotr(uint8_t b, int n) { return static_cast<uint8_t>((b >> n) | (b << (8 - n))); }
uint8_t inv(uint8_t b) { return static_cast<uint8_t>(~b); }

// One fixed transformation per key position; documented in docs/archive-format.md,
// and any other packer has to use exactly these.
uint8_t transform(int i, uint8_t b) {
    switch (i) {
    case 0: return inv(b);
    case 1: return rotl(b, 4);
    case 2: return b ^ 0x8A;
    case 3: return inv(rotl(b, 4));
    case 4: return rotl(b, 1) ^ 0x5C;
    case 5: return inv(rotl(b, 3));
    case 6: return rotr(b, 2) ^ 0x3E;
    case 7: return b ^ 0xD5;
    case 8: return rotl(b, 4) ^ 0x71;
    case 9: return inv(rotl(b, 2));
    case 10: return rotr(b, 3) ^ 0xA6;
    default: return rotl(b, 5) ^ 0xC3;
    }
}

constexpr uint8_t NO_KEY_FILLER = 0xAA;

}  // namespace

ArchiveKey derive_archive_key(std::string_view key_string) {
    if (key_string.size() > 12) key_string = key_string.substr(0, 12);
    ArchiveKey key;
    for (int i = 0; i < 12; ++i) {
        uint8_t b = key_string.empty() ? NO_KEY_FILLER : static_cast<uint8_t>(key_string[i % key_string.size()]);
        key[i] = transform(i, b);
    }
    return key;
}

ArchiveKey zero_archive_key() { return ArchiveKey{}; }

void descramble(uint8_t* bytes, size_t n, const ArchiveKey& key, uint64_t pos) {
    // The key repeated over 48 bytes from the starting position: whole blocks of
    // it XOR as plain words, which the compiler turns into vector code.
    constexpr size_t BLOCK = 48;
    uint8_t pattern[BLOCK];
    size_t k = static_cast<size_t>(pos % 12);
    for (size_t i = 0; i < BLOCK; ++i) pattern[i] = key[(k + i) % 12];
    size_t i = 0;
    for (; i + BLOCK <= n; i += BLOCK)
        for (size_t j = 0; j < BLOCK; ++j) bytes[i + j] ^= pattern[j];
    for (size_t j = 0; i < n; ++i, ++j) bytes[i] ^= pattern[j];
}

}  // namespace kit
