/*
 * Compares a finished frame with a stored copy of the previous one, tile by tile, and gives the
 * rectangles to send on. The two public entry points only choose the areas to look in, and both
 * end in the same comparison. Each changed band is copied into the stored frame as soon as it is
 * found, so the next call compares against what was reported here. The returned list is a member
 * that the next call refills, so a caller must finish with it first.
 */
#include "kit/draw/frame_diff.h"

#include <algorithm>
#include <cstring>

#include "kit/draw/render.h"

namespace kit {

FrameDiff::FrameDiff(int width, int height) : width_(width), height_(height), last_(size_t(width) * size_t(height)) {}

bool FrameDiff::tile_differs(const uint32_t* frame, int x, int y, int rows) const {
    // The last tile of a row may be narrower: at width 100, the tile at x = 96 compares 4 columns.
    int cols = std::min(TILE_COLS, width_ - x);
    for (int r = y; r < y + rows; ++r) {
        size_t at = size_t(r) * size_t(width_) + size_t(x);
        if (std::memcmp(frame + at, last_.data() + at, size_t(cols) * 4) != 0) return true;
    }
    return false;
}

void FrameDiff::keep(const uint32_t* frame, const ScreenRect& r) {
    for (int row = r.y; row < r.y + r.h; ++row) {
        size_t at = size_t(row) * size_t(width_) + size_t(r.x);
        std::memcpy(last_.data() + at, frame + at, size_t(r.w) * 4);
    }
}

// A band under the last rectangle with the same columns extends it.
void FrameDiff::add(const ScreenRect& r) {
    // Bands arrive top to bottom, so only the last rectangle can touch the new one: {32, 8, 64, 8}
    // then {32, 16, 64, 8} becomes {32, 8, 64, 16}.
    if (!rects_.empty()) {
        ScreenRect& last = rects_.back();
        if (last.x == r.x && last.w == r.w && last.y + last.h == r.y) {
            last.h += r.h;
            return;
        }
    }
    rects_.push_back(r);
}

const std::vector<ScreenRect>& FrameDiff::changes(const uint32_t* frame) {
    within_.assign(1, Span{0, 0, width_, height_});
    return compare(frame, within_);
}

const std::vector<ScreenRect>& FrameDiff::changes_written(const uint32_t* frame) {
    std::vector<render::Rect> written;
    if (!render::take_written(written)) return changes(frame);
    within_.clear();
    for (const render::Rect& r : written) within_.push_back(Span{r.x1, r.y1, r.x2, r.y2});
    return compare(frame, within_);
}

// Only the tiles that meet an area of `within` are compared.
const std::vector<ScreenRect>& FrameDiff::compare(const uint32_t* frame, const std::vector<Span>& within) {
    rects_.clear();
    if (!frame) return rects_;
    if (!known_) {
        rects_.push_back({0, 0, width_, height_});
        keep(frame, rects_.back());
        known_ = true;
        return rects_;
    }
    // Tested after known_, so a first frame is sent whole even when no area was given.
    if (within.empty()) return rects_;
    const int tiles = (width_ + TILE_COLS - 1) / TILE_COLS;
    for (int y = 0; y < height_; y += BAND_ROWS) {
        int rows = std::min(BAND_ROWS, height_ - y);
        // Area ends are exclusive: columns [40, 70) mark tiles 40 / 32 = 1 to 69 / 32 = 2. Nothing
        // clamps them, so areas must lie inside the frame.
        tiles_.assign(size_t(tiles), 0);
        for (const Span& a : within)
            if (a.y1 < y + rows && y < a.y2 && a.x1 < a.x2)
                std::fill(tiles_.begin() + a.x1 / TILE_COLS, tiles_.begin() + (a.x2 - 1) / TILE_COLS + 1, 1);
        int first = -1, end = 0;
        for (int x = 0; x < width_; x += TILE_COLS) {
            if (!tiles_[size_t(x / TILE_COLS)] || !tile_differs(frame, x, y, rows)) continue;
            if (first < 0) first = x;
            end = std::min(width_, x + TILE_COLS);
        }
        if (first < 0) continue;
        ScreenRect band{first, y, end - first, rows};
        keep(frame, band);
        add(band);
    }
    return rects_;
}

}  // namespace kit
