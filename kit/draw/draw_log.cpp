// The recording of drawing calls, for tests that compare calls instead of pixels.
#include "kit/draw/draw_log.h"

#include <utility>

#include "kit/draw/render.h"

namespace kit {

namespace {
bool g_on = false;
std::vector<DrawOp> g_ops;
}  // namespace

void draw_log_start() {
    g_ops.clear();
    g_on = true;
}

// Operations recorded so far stay until draw_log_take or the next draw_log_start.
void draw_log_stop() { g_on = false; }

// Leaves the list empty but g_on as it was, so a running recording continues.
std::vector<DrawOp> draw_log_take() { return std::exchange(g_ops, {}); }

namespace render {

bool draw_log_on() { return g_on; }

void draw_log_add(DrawOp op) {
    if (g_on) g_ops.push_back(std::move(op));
}

// Copies the blend, tint and clip in force now, so later state changes leave the entry alone;
// scale, angle and colour are left to the caller.
DrawOp draw_op(const char* name, int handle, int x1, int y1, int x2, int y2) {
    const State& s = state();
    DrawOp op;
    op.op = name;
    op.handle = handle;
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
    op.blend_mode = s.blend_mode, op.blend_value = s.blend_value;
    op.tint_r = s.tint_r, op.tint_g = s.tint_g, op.tint_b = s.tint_b;
    op.clip_x1 = s.clip_x1, op.clip_y1 = s.clip_y1, op.clip_x2 = s.clip_x2, op.clip_y2 = s.clip_y2;
    return op;
}

}  // namespace render
}  // namespace kit
