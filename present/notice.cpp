// The notice that slides down from the top edge when a title is earned.
#include <cstdio>

#include "kit/font.h"
#include "present/screen.h"
#include "rules/titles.h"

namespace korvane {

namespace {

constexpr int NOTICE_END = 630;

// The plate's y for notice frame t (1..629): half a second sliding in, about nine
// and a half seconds shown, half a second sliding out.
int plate_y(int t) {
    if (t < 30) return t - 30;
    if (t < 600) return 0;
    return 600 - t;
}

const char* title_name(const Game& g) {
    if (g.notice_page < 0 || g.notice_page >= TITLE_PAGES || g.notice_slot < 0 || g.notice_slot >= TITLE_SLOTS)
        return "";
    const char* name = titles_in(g.language)[g.notice_page][g.notice_slot].name;
    return name ? name : "";
}

}  // namespace

void draw_title_notice(const Game& g) {
    const int t = g.notice_state;
    if (t < NOTICE_SHOWN) return;  // idle, or waiting for the title checks to start it
    const int y = plate_y(t);
    if (g.notice_page >= 0 && g.notice_page < TITLE_PAGES) kit::draw_image(120, y, g.title_back_images[g.notice_page]);
    char text[256];
    std::snprintf(text, sizeof text, "%s%s", title_notice_prefix(g.language), title_name(g));
    const int w = kit::string_width(text, g.font_20_edge);
    kit::draw_string(400 - w / 2, y + 5, text, kit::colour(255, 255, 255), g.font_20_edge, kit::colour(100, 100, 100));
}

void tick_title_notice(Game& g) {
    const int t = g.notice_state;
    if (t < NOTICE_SHOWN) return;
    g.notice_state = t + 1 >= NOTICE_END ? NOTICE_IDLE : t + 1;
}

}  // namespace korvane
