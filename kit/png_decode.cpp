// PNG decoding through libpng's simplified reader, which reports errors instead of
// aborting: a corrupt or truncated file is just a failed load.
#include <png.h>

#include <cstring>

#include "kit/image.h"

namespace kit::render {

bool decode_png(const std::vector<uint8_t>& bytes, Bitmap& out) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    if (image.width == 0 || image.height == 0 || image.width > uint32_t(MAX_SIDE) ||
        image.height > uint32_t(MAX_SIDE)) {
        png_image_free(&image);
        return false;
    }
    // BGRA bytes in memory are 0xAARRGGBB words on a little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    out.w = int(image.width);
    out.h = int(image.height);
    out.px.assign(size_t(out.w) * size_t(out.h), 0);
    if (!png_image_finish_read(&image, nullptr, out.px.data(), 0, nullptr) ||
        (image.warning_or_error & PNG_IMAGE_ERROR)) {
        png_image_free(&image);
        out = Bitmap{};
        return false;
    }
    png_image_free(&image);
    return true;
}

}  // namespace kit::render
