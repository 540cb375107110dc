// What changed since the last frame sent to the screen: the finished frame is
// compared with a copy of the last one in bands of rows, and each band that
// differs gives one rectangle spanning its changed columns (bands with the same
// span merge). A frame that changed nowhere gives no rectangle.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {

struct ScreenRect {
    int x, y, w, h;
};

class FrameDiff {
public:
    FrameDiff(int width, int height);
    // The rectangles where `frame` differs from the last one, which it then becomes.
    // The first frame, and the first after forget(), is one whole rectangle; a null
    // frame is the last one again, known unchanged.
    const std::vector<ScreenRect>& changes(const uint32_t* frame);
    void forget() { known_ = false; }

    static constexpr int BAND_ROWS = 8;
    static constexpr int TILE_COLS = 32;

private:
    bool tile_differs(const uint32_t* frame, int x, int y, int rows) const;
    void keep(const uint32_t* frame, const ScreenRect& r);
    void add(const ScreenRect& r);

    int width_, height_;
    bool known_ = false;
    std::vector<uint32_t> last_;
    std::vector<ScreenRect> rects_;
};

}  // namespace kit
