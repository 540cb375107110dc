// The archive scrambling: every byte of an archive is XOR-ed with one byte of a
// 12-byte key chosen by the byte's key position. The reader and korvane-pet share
// this file, so an archive packed with a key string opens with the same string.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kit {

using ArchiveKey = std::array<uint8_t, 12>;

// The key of a key string (cut to 12 characters); an empty view means "no key
// string", which scrambles with a fixed filler instead.
ArchiveKey derive_archive_key(std::string_view key_string);
// The second key every reader tries: all zero, so an unscrambled archive opens too.
ArchiveKey zero_archive_key();
// XORs n bytes in place; the first byte sits at key position pos.
void descramble(uint8_t* bytes, size_t n, const ArchiveKey& key, uint64_t pos);

}  // namespace kit
