// Inside the kit: the picture store. A picture is a rectangle of a shared bitmap, so
// cells and derived pictures cost no copies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit::render {

// A stretch of one bitmap row to draw; pixels outside every run are clear. Short
// runs and the short gaps between them are merged into one stretch.
struct Run {
    uint16_t x0, x1;  // [x0, x1)
    bool opaque;      // every pixel has alpha 255 (else it may hold clear pixels too)
    bool soft;        // every pixel partly transparent: blended without looking for clear or opaque ones
    uint32_t at = 0;  // where its pixels start in the bitmap's packed ones
};

struct Bitmap {
    int w = 0, h = 0;
    std::vector<uint32_t> px;         // straight 0xAARRGGBB, row after row
    std::vector<Run> runs;            // the runs of every row, in order
    std::vector<uint32_t> row_first;  // h + 1 entries: runs of row y are [row_first[y], row_first[y + 1])
    // The runs' pixels again, run after run, as drawing reads them: only drawn pixels
    // come into the cache.
    std::vector<uint32_t> packed;
    const uint32_t* row(int y) const { return px.data() + size_t(y) * size_t(w); }
};

// Largest picture side accepted: keeps a hostile header from asking for gigabytes.
constexpr int MAX_SIDE = 16384;

// Fills the runs and their packed pixels from the pixels.
void index_runs(Bitmap& b);

struct Image {
    Image() = default;
    Image(std::shared_ptr<const Bitmap> b, int x, int y, int width, int height)
        : bitmap(std::move(b)), x0(x), y0(y), w(width), h(height) {}

    std::shared_ptr<const Bitmap> bitmap;
    int x0 = 0, y0 = 0, w = 0, h = 0;
    // The picture mirrored left to right, with its own runs: made at its first
    // mirrored draw (the game mirrors the same few pictures every frame).
    mutable std::shared_ptr<const Bitmap> mirrored;
    // The picture as last stretched (the payout table stretches each symbol to one
    // size every frame), with its own runs; flips included.
    struct Stretched {
        std::shared_ptr<const Bitmap> bitmap;
        int64_t w = 0, h = 0;
        bool flip_x = false, flip_y = false;
    };
    mutable Stretched stretched;
};

const Image* find_image(int handle);
int add_image(Image img);

// Decodes PNG bytes; false for anything that is not a whole, valid PNG, or that
// is larger than a picture of this game may be (then `refused` says so).
bool decode_png(const std::vector<uint8_t>& bytes, Bitmap& out, std::string* refused = nullptr);

}  // namespace kit::render
