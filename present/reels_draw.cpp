// The seven-segment counters and the three reels in their windows.
#include "kit/draw.h"
#include "present/screen.h"
#include "rules/reels.h"

namespace korvane {

namespace {

void draw_digit(const Game& g, int x, int y, int digit) {
    if (digit >= 0 && digit <= 9) kit::draw_image(x, y, g.digit_images[digit]);
}

// One symbol: a single opaque copy at rest; four copies fading in towards the
// lowest while the reel moves, which reads as motion blur.
void draw_symbol(const Game& g, int x, int base_y, int piece, bool moving) {
    const int handle = g.symbol_images[piece];
    if (!moving) {
        kit::draw_image(x, base_y + 25 * 3, handle);
        return;
    }
    for (int j = 0; j < 4; ++j) {
        kit::set_blend(kit::BLEND_ALPHA, 42 * (j + 1));
        kit::draw_image(x, base_y + 25 * j, handle);
        kit::set_blend(kit::BLEND_NONE, 0);
    }
}

void draw_reel(const Game& g, int r) {
    const int x = REEL_LEFT[r];
    const Reel& reel = g.reels[r];
    kit::set_clip(x, REEL_TOP, x + REEL_W, REEL_BOTTOM);
    kit::draw_box(x, REEL_TOP, x + REEL_W, REEL_BOTTOM, kit::colour(150, 150, 150), true);

    int position = reel.position % STRIP_PX;
    if (position < 0) position += STRIP_PX;
    const int q = position / CELL_PX;
    const int o = position % CELL_PX;
    const int top = q % 2 == 1 ? 25 : 60;
    const bool moving = reel.spin_state != REEL_STOPPED;
    int d = 0;
    // From the cell below the window upwards; blanks are a full cell high, symbols
    // leave a 50-pixel gap.
    for (int k = 0; k < 5; ++k) {
        const int v = strip_symbol(r, (q - k + 24) % STRIP_CELLS);
        if (v <= 0 || v > 9) {
            d += CELL_PX;
            continue;
        }
        draw_symbol(g, x, o - top - d + 415, v - 1, moving);
        d += 50;
    }
    kit::draw_image(x, REEL_TOP, g.real_blind_image);
}

}  // namespace

void draw_counters(const Game& g) {
    draw_digit(g, BET_DIGIT_AT.x, BET_DIGIT_AT.y, g.play.bet);
    // Right-aligned on the last digit, no leading zeros.
    int value = g.play.credit < 0 ? 0 : g.play.credit;
    int x = CREDIT_LAST_DIGIT_AT.x;
    do {
        draw_digit(g, x, CREDIT_LAST_DIGIT_AT.y, value % 10);
        value /= 10;
        x -= DIGIT_STEP;
    } while (value > 0);
}

void draw_reels(const Game& g) {
    for (int r = 0; r < 3; ++r) draw_reel(g, r);
    kit::set_clip(0, 0, kit::SCREEN_W, kit::SCREEN_H);
}

}  // namespace korvane
