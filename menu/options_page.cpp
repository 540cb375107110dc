// The options page: two volume gauges, the game-speed boxes and the way back.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "menu/page_texts.h"
#include "menu/pages.h"
#include "menu/text.h"
#include "state/language.h"

namespace korvane {

namespace {

// The gauges start right after the wider music line and end at x = 690.
void draw_gauge(const Game& g, int y, int volume, int w) {
    int x = 120 + w;
    int length = static_cast<int>(volume * ((570 - w) / 100.0));
    kit::draw_image_stretched(x, y, x + length, y + 40, g.gauge_image);
    kit::draw_box(x, y, 690, y + 40, kit::colour(0, 0, 0), false);
}

// The speed row lines up with the columns of the music line above it.
void draw_speed_row(const Game& g, int y, std::string_view music_line) {
    const MenuTexts& texts = menu_texts(g.language);
    int font = g.font_40_edge;
    auto prefix_width = [&](size_t n) {
        return kit::string_width(music_line.substr(0, std::min(n, music_line.size())), font);
    };
    int a = prefix_width(14), b = prefix_width(10), c = prefix_width(12);
    int m = (a + 170) / 2;
    menu_text::plain(400 - m, y, texts.game_speed, font);
    kit::Colour edge = kit::colour(100, 100, 100);
    kit::draw_string(420 + b - m, y, texts.slow, kit::colour(0, 0, 255), font, edge);
    for (int k = 0; k < 3; ++k) {
        int x1 = 430 + c - m + 45 * k;
        if (k <= SPEED_SLOW - g.play.game_speed) kit::draw_box(x1, y, x1 + 30, y + 40, kit::colour(255, 0, 0), true);
        kit::draw_box(x1, y, x1 + 30, y + 40, kit::colour(0, 0, 0), false);
    }
    kit::draw_string(570 + c - m, y, texts.fast, kit::colour(255, 0, 0), font, edge);
}

}  // namespace

void draw_options_page(const Game& g, int half) {
    int font = g.font_40_edge;
    const MenuTexts& texts = menu_texts(g.language);
    char se_line[64], music_line[64], layout_line[32];
    std::snprintf(se_line, sizeof se_line, texts.volume_lines[0], g.se_volume);
    std::snprintf(music_line, sizeof music_line, texts.volume_lines[1], g.bgm_volume);
    menu_text::plain(110, 300 - half, se_line, font);
    menu_text::plain(110, 345 - half, music_line, font);
    // The gauges start after the wider line (the two are as wide in Japanese); the
    // speed row keeps the columns of the Japanese music line in either language.
    int w = std::max(kit::string_width(se_line, font), kit::string_width(music_line, font));
    draw_gauge(g, 300 - half, g.se_volume, w);
    draw_gauge(g, 345 - half, g.bgm_volume, w);
    std::snprintf(layout_line, sizeof layout_line, menu_texts(LANGUAGE_JA).volume_lines[1], g.bgm_volume);
    draw_speed_row(g, 390 - half, layout_line);
    menu_text::centred(480 - half, texts.back, font);
    for (int i = 0; i < OPTION_ROWS; ++i)
        if (i == g.menu_cursor) menu_text::cursor_box(105, 298 - half + 45 * i, 695, 342 - half + 45 * i);
}

}  // namespace korvane
