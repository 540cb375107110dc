// What changed since the last frame sent to the screen: the finished frame is
// compared with a copy of the last one in bands of rows, and each band that
// differs gives one rectangle spanning its changed columns (bands with the same
// span merge). A frame that changed nowhere gives no rectangle. Where the renderer
// knows it wrote nothing, nothing need be compared.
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
    // The same, looked for only where the renderer wrote since it was last asked
    // (kit/draw/render.h): everywhere else the frame is the last one still.
    const std::vector<ScreenRect>& changes_written(const uint32_t* frame);
    void forget() { known_ = false; }

    static constexpr int BAND_ROWS = 8;
    static constexpr int TILE_COLS = 32;

private:
    struct Span {
        int x1, y1, x2, y2;
    };
    const std::vector<ScreenRect>& compare(const uint32_t* frame, const std::vector<Span>& within);
    bool tile_differs(const uint32_t* frame, int x, int y, int rows) const;
    void keep(const uint32_t* frame, const ScreenRect& r);
    void add(const ScreenRect& r);

    int width_, height_;
    bool known_ = false;
    std::vector<uint32_t> last_;
    std::vector<ScreenRect> rects_;
    std::vector<Span> within_;
    std::vector<uint8_t> tiles_;  // of one band: those inside an area to compare
};

}  // namespace kit
