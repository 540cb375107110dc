// The 800 x 600 frame in a window of any size: scaled with its aspect kept and
// centred between black bars, by nearest pixels or linearly. Column and row
// tables are made once per window size, so a changed part of the frame can be
// scaled on its own and lands exactly where scaling the whole frame puts it.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/draw/frame_diff.h"

namespace kit {

class ScreenScale {
public:
    void resize(int window_w, int window_h, int frame_w, int frame_h, bool smooth);
    // Where the frame goes in the window.
    ScreenRect picture() const { return picture_; }
    // The window pixels that read from the frame's rectangle `r`.
    ScreenRect window_rect(const ScreenRect& r) const;
    // Writes the window pixels of `out` (inside picture()) to `dst`, whose first
    // pixel is out's top left; opaque 0xFFRRGGBB.
    void scale(const uint32_t* frame, const ScreenRect& out, uint32_t* dst, int dst_pitch_px) const;

private:
    // One table for each axis: the first frame pixel each window pixel reads and
    // (linear) the weight, 0-256, of the next one.
    struct Axis {
        std::vector<int> first;
        std::vector<int> weight;
        void make(int out, int in, bool smooth);
        int lower(int src) const;
    };
    void scale_linear_row(const uint32_t* r0, const uint32_t* r1, int wy, const ScreenRect& out, uint32_t* d) const;

    ScreenRect picture_{0, 0, 0, 0};
    int frame_w_ = 0, frame_h_ = 0;
    bool smooth_ = false;
    bool same_size_ = false;
    Axis x_, y_;
};

}  // namespace kit
