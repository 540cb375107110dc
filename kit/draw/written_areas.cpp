// Where the back buffer was written since the frame last went to the window, so
// that only there is it compared with what the window holds.
#include <algorithm>
#include <vector>

#include "kit/draw/render.h"

namespace kit::render {

namespace {

// Past this many separate areas the change is taken to be anywhere.
constexpr size_t MAX_AREAS = 64;

struct Written {
    std::vector<Rect> areas;
    bool anywhere = true;  // the first frame
};
Written g_written;

bool touch(const Rect& a, const Rect& b) { return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2; }

}  // namespace

void note_written(const Rect& r) {
    Written& w = g_written;
    if (w.anywhere || empty(r)) return;
    // A frame draws the same areas again and again (the reels): one kept area holds it.
    for (Rect& a : w.areas) {
        if (!touch(a, r)) continue;
        a = Rect{std::min(a.x1, r.x1), std::min(a.y1, r.y1), std::max(a.x2, r.x2), std::max(a.y2, r.y2)};
        return;
    }
    if (w.areas.size() == MAX_AREAS) {
        w.anywhere = true;
        w.areas.clear();
        return;
    }
    w.areas.push_back(r);
}

bool take_written(std::vector<Rect>& out) {
    Written& w = g_written;
    out.swap(w.areas);
    w.areas.clear();
    bool known = !w.anywhere;
    w.anywhere = false;
    return known;
}

}  // namespace kit::render
