// The message banner under the reels, chosen by banner_mode.
#include <cstdarg>
#include <cstdio>

#include "kit/font.h"
#include "present/screen.h"
#include "present/screen_texts.h"

namespace korvane {

namespace {

// The attribute has the compiler check the arguments from the fourth on against the format. A line
// longer than 63 characters is cut off, not written past the buffer.
__attribute__((format(printf, 3, 4))) void draw_number_line(const Game& g, int y, const char* format, ...) {
    char text[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    draw_banner_line(g, y, text);
}

// The paid figure is derived, so it climbs as pay_rest falls: a win of 120 with 45 still to pay
// reads "WIN : 120  PAID : 75" under "LUCKY!". A first win has a combo of 1 and gets no combo
// line.
void draw_win(const Game& g) {
    const auto& p = g.play;
    if (p.win <= 0) return;
    if (const char* title = win_title(p.win)) draw_banner_line(g, BANNER_WIN_Y[0], title);
    draw_number_line(g, BANNER_WIN_Y[1], "WIN : %d  PAID : %d", p.win, p.win - p.pay_rest);
    if (p.combo > 1) draw_number_line(g, BANNER_WIN_Y[2], "%d COMBO!", p.combo);
}

}  // namespace

// The limits are inclusive and tested upwards, so the order matters: 200 is still "LUCKY!", 201
// takes the next title. Callers must expect null for 50 or less.
const char* win_title(int win) {
    // A win of exactly 50 gets the fanfare and the lamps but no title.
    if (win <= 50) return nullptr;
    if (win <= 200) return "LUCKY!";
    if (win <= 400) return "LUCKY!LUCKY!LUCKY!";
    if (win <= 999) return "SUPER BIG BONUS!";
    if (win <= 1500) return "KORVANE!";
    return "LEGEND IN KORVANE!";
}

void draw_banner_line(const Game& g, int y, const char* text) {
    int w = kit::string_width(text, g.font_20);
    kit::draw_string(BANNER_CENTRE_X - w / 2, y, text, kit::colour(200, 255, 255), g.font_20, 0);
}

void draw_banner(const Game& g) {
    switch (g.banner_mode) {
    case BANNER_PLEASE_BET: draw_banner_line(g, 535, "PLEASE BET"); break;
    case BANNER_GOOD_LUCK: draw_banner_line(g, 535, "GOOD LUCK"); break;
    case BANNER_WIN: draw_win(g); break;
    case BANNER_HIT_CHANCE:
        // Blinks: 30 frames shown, 30 hidden.
        if (g.banner_timer % 60 < 30) draw_banner_line(g, 535, "HIT CHANCE TIME!!");
        // Outside the blink test, so the combo stays steady while the line above it flashes.
        if (g.play.combo > 1) draw_number_line(g, 565, "%d COMBO!", g.play.combo);
        break;
    case BANNER_CHANCE_FINISHED:
        draw_banner_line(g, 535, "CHANCE TIME FINISHED...");
        draw_number_line(g, 565, "CHANCE TIME WON : %d", g.play.chance_won);
        break;
    case BANNER_CHANCE_TIME:
        draw_banner_line(g, 525, "CHANCE TIME");
        // Shows one less than the stored count: a chance_rest of 10 reads "REST : 9".
        draw_number_line(g, 565, "REST : %d", g.play.chance_rest - 1);
        break;
    case BANNER_PRESS_LIGHT_KEY: draw_banner_line(g, 545, restart_prompt(g.language)); break;
    default: break;
    }
}

// Other banners leave the timer as it stands, and nothing here sets it back to zero. It stops at
// its limit, so the blink's remainder never sees a negative overflow.
void tick_banner(Game& g) {
    // The round flow waits on these two banners' frames.
    if (g.banner_mode == BANNER_HIT_CHANCE || g.banner_mode == BANNER_CHANCE_FINISHED)
        g.banner_timer = saturating_add(g.banner_timer, 1);
}

}  // namespace korvane
