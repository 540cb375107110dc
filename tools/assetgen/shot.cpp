// Screenshots for the desktop's software centre: the game's own BMP screenshot
// (24 bits, rows bottom-up and padded to four bytes) turned into a PNG.
#include "shot.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "canvas.h"

namespace assetgen {

namespace {

uint32_t le(const std::vector<uint8_t>& v, size_t at, int bytes) {
    uint32_t x = 0;
    for (int i = bytes - 1; i >= 0; --i) x = x << 8 | v[at + i];
    return x;
}

}  // namespace

bool png_from_bmp(const std::string& bmp, const std::string& png) {
    std::ifstream in(bmp, std::ios::binary);
    std::vector<uint8_t> v((std::istreambuf_iterator<char>(in)), {});
    if (v.size() < 54 || v[0] != 'B' || v[1] != 'M' || le(v, 28, 2) != 24 || le(v, 30, 4) != 0) return false;
    uint32_t offset = le(v, 10, 4), w = le(v, 18, 4), h = le(v, 22, 4);
    if (w == 0 || h == 0 || w > 8192 || h > 8192) return false;  // also refuses top-down (negative) heights
    uint32_t stride = (w * 3 + 3) & ~3u;
    if (offset > v.size() || (v.size() - offset) / stride < h) return false;
    Canvas canvas{static_cast<int>(w), static_cast<int>(h)};
    cairo_surface_flush(canvas.surface);
    uint8_t* pixels = cairo_image_surface_get_data(canvas.surface);
    int pitch = cairo_image_surface_get_stride(canvas.surface);
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* row = &v[offset + (h - 1 - y) * stride];
        auto* out = reinterpret_cast<uint32_t*>(pixels + y * pitch);
        for (uint32_t x = 0; x < w; ++x)
            out[x] = 0xff000000u | uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
    }
    cairo_surface_mark_dirty(canvas.surface);
    return write_png(canvas.surface, png);
}

}  // namespace assetgen
