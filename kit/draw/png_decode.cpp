// PNG decoding through libpng's simplified reader, which reports errors instead of
// aborting: a corrupt or truncated file is just a failed load. The simplified
// reader has no handle for libpng's user limits; its header read stops before the
// pixels, so the size is checked there, before anything is allocated for them.
#include <png.h>

#include <cstring>
#include <string>

#include "kit/draw/image.h"
#include "kit/limits.h"

namespace kit::render {

bool decode_png(const std::vector<uint8_t>& bytes, Bitmap& out, std::string* refused) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    // The header alone has been read: a size over the limit costs nothing yet.
    const bool too_big = image.width > uint32_t(MAX_PICTURE_WIDTH) || image.height > uint32_t(MAX_PICTURE_HEIGHT);
    if (image.width == 0 || image.height == 0 || too_big) {
        if (too_big && refused)
            *refused = std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels, over the " +
                       std::to_string(MAX_PICTURE_WIDTH) + " x " + std::to_string(MAX_PICTURE_HEIGHT) + " limit";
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
