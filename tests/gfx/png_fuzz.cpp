// libFuzzer target: any bytes as a picture. Decoding must neither crash nor hang,
// and never hand over a picture larger than the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/draw/image.h"
#include "kit/limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    kit::render::Bitmap b;
    std::string refused;
    if (kit::render::decode_png(bytes, b, &refused)) {
        if (b.w > kit::MAX_PICTURE_WIDTH || b.h > kit::MAX_PICTURE_HEIGHT || !refused.empty()) std::abort();
        if (b.px.size() != size_t(b.w) * size_t(b.h)) std::abort();
    }
    return 0;
}
