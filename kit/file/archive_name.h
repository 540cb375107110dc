// Names inside an archive: matched without regard to the case of ASCII letters,
// through an upper-case copy padded with zeros to whole 4-byte units and a checksum.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kit {

// Which bytes start a double-byte character in the archive's names.
enum class LeadBytes { SHIFT_JIS, ALL_HIGH };

LeadBytes lead_bytes_for_code_page(uint64_t code_page);
bool is_lead_byte(uint8_t c, LeadBytes rule);

struct NameKey {
    std::vector<uint8_t> upper;  // name_units * 4 bytes, zero padded
    uint16_t name_units = 0;
    uint16_t name_checksum = 0;
};

// Upper-cases ASCII letters, leaving both bytes of a double-byte character alone.
// A name too long for 16-bit units is refused (units 0).
NameKey make_name_key(std::string_view name, LeadBytes rule);

}  // namespace kit
