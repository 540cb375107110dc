/*
 * Builds the form in which a wanted name is compared with the name records of an archive, using
 * the double-byte rule that the archive's code page selects.
 */
#include "kit/file/archive_name.h"

namespace kit {

LeadBytes lead_bytes_for_code_page(uint64_t code_page) {
    if (code_page == 936 || code_page == 949 || code_page == 950) return LeadBytes::ALL_HIGH;
    return LeadBytes::SHIFT_JIS;
}

bool is_lead_byte(uint8_t c, LeadBytes rule) {
    if (rule == LeadBytes::ALL_HIGH) return c >= 0x80;
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

NameKey make_name_key(std::string_view name, LeadBytes rule) {
    NameKey k;
    // At least one zero follows the name: "data" takes (4 + 4) / 4 = 2 units, an empty name 1.
    size_t units = (name.size() + 4) / 4;
    if (units > 0xFFFF) return k;
    k.name_units = static_cast<uint16_t>(units);
    k.upper.assign(units * 4, 0);
    uint32_t sum = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        uint8_t c = static_cast<uint8_t>(name[i]);
        // The second byte of a pair can have the value of a small letter, so both are copied
        // unchanged and skipped together.
        if (is_lead_byte(c, rule) && i + 1 < name.size()) {
            k.upper[i] = c;
            k.upper[i + 1] = static_cast<uint8_t>(name[i + 1]);
            sum += c + static_cast<uint8_t>(name[i + 1]);
            ++i;
            continue;
        }
        if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
        k.upper[i] = c;
        sum += c;
    }
    k.name_checksum = static_cast<uint16_t>(sum);
    return k;
}

}  // namespace kit
