// The debug text's last lines over the finished frame, in a small font, unclipped
// and unblended whatever the frame left set; not recorded in the draw log.
#include <string>
#include <vector>

#include "kit/debug.h"
#include "kit/draw/draw_queue.h"
#include "kit/draw/render.h"
#include "kit/draw/render_font.h"
#include "kit/font.h"

namespace kit {

namespace {
constexpr int OVERLAY_LINES = 6;
constexpr int OVERLAY_SIZE = 14;
int g_overlay_font = -1;
}  // namespace

void draw_debug_overlay() {
    const std::string& text = debug_text();
    if (text.empty()) return;
    if (!render::find_font(g_overlay_font))
        g_overlay_font = create_font("MSゴシック", OVERLAY_SIZE, 6, FONT_ANTIALIAS_EDGE);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    size_t first = lines.size() > OVERLAY_LINES ? lines.size() - OVERLAY_LINES : 0;
    render::flush_calls();  // the overlay goes over the frame's own calls
    render::State saved = render::state();
    reset_draw_state();
    for (size_t i = first; i < lines.size(); ++i)
        render::draw_text(2, 2 + int(i - first) * (OVERLAY_SIZE + 2), lines[i], colour(255, 255, 255), g_overlay_font,
                          colour(0, 0, 0));
    render::state() = saved;
}

}  // namespace kit
