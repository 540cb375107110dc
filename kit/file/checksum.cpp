// The CRC-32 of zlib (the one of PNG, gzip and ZIP).
#include <zlib.h>

#include "kit/file.h"

namespace kit {

uint32_t crc32(uint32_t crc, const void* bytes, size_t n) {
    return static_cast<uint32_t>(::crc32_z(crc, static_cast<const Bytef*>(bytes), n));
}

}  // namespace kit
