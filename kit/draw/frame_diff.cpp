#include "kit/draw/frame_diff.h"

#include <algorithm>
#include <cstring>

namespace kit {

FrameDiff::FrameDiff(int width, int height)
    : width_(width), height_(height), last_(size_t(width) * size_t(height)) {}

bool FrameDiff::tile_differs(const uint32_t* frame, int x, int y, int rows) const {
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
    rects_.clear();
    if (!frame) return rects_;
    if (!known_) {
        rects_.push_back({0, 0, width_, height_});
        keep(frame, rects_.back());
        known_ = true;
        return rects_;
    }
    for (int y = 0; y < height_; y += BAND_ROWS) {
        int rows = std::min(BAND_ROWS, height_ - y);
        int first = -1, end = 0;
        for (int x = 0; x < width_; x += TILE_COLS) {
            if (!tile_differs(frame, x, y, rows)) continue;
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
