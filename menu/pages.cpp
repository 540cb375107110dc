// The main menu and the statistics pages.
#include <cinttypes>
#include <cstdio>

#include "menu/page_texts.h"
#include "menu/pages.h"
#include "menu/text.h"

namespace korvane {

namespace {

// Labels end just left of the middle and values start just right of it.
void stat_row(int y, const char* label, const char* value, int font) {
    // Right-aligned by measured width: a label 100 pixels wide starts at 295 and ends at 395, 10
    // pixels before the value.
    menu_text::plain(395 - kit::string_width(label, font), y, label, font);
    menu_text::plain(405, y, value, font);
}

// Row numbers follow the order of stat_labels, so a label and its case must move together. The
// default serves row 8, the last one.
void format_value(const StatsBlock& s, int row, char* buf, size_t size) {
    switch (row) {
    case 0: std::snprintf(buf, size, "%d", s.plays); break;
    case 1: std::snprintf(buf, size, "%d", s.coins_in); break;
    case 2: std::snprintf(buf, size, "%d", s.coins_out); break;
    case 3: {
        // Widened so that extreme counts cannot overflow the difference.
        long long balance = static_cast<long long>(s.coins_out) - s.coins_in;
        // The plus flag shows the sign of gains too: 120 out and 100 in print +20, and an even
        // balance prints +0.
        std::snprintf(buf, size, "%+lld", balance);
        break;
    }
    case 4:
        // With no coins in there is nothing to divide by, so dashes stand in. 90 out for 120 in
        // prints 75.00%.
        if (s.coins_in > 0)
            std::snprintf(buf, size, "%.2f%%", static_cast<double>(s.coins_out) / s.coins_in * 100.0);
        else
            std::snprintf(buf, size, "-----");
        break;
    case 5: std::snprintf(buf, size, "%d", s.max_combo); break;
    case 6: std::snprintf(buf, size, "%d", s.max_chance_rest); break;
    case 7: std::snprintf(buf, size, "%d", s.max_chance_combo); break;
    default: std::snprintf(buf, size, "%d", s.max_chance_games); break;
    }
}

}  // namespace

void draw_main_page(const Game& g, int half) {
    const MenuTexts& texts = menu_texts(g.language);
    for (int i = 0; i < 6; ++i) {
        int y = 295 - half + 50 * i;
        menu_text::centred(y, texts.main_entries[i], g.font_40_edge);
        // Marked by main_cursor, not menu_cursor, so the entry that opened a page is still marked
        // on return.
        if (i == g.main_cursor) menu_text::cursor_box(120, y - 2, 680, y + 42);
    }
}

void draw_statistics_page(const Game& g, int half) {
    // The index also selects one of the two stat_headers below, so other values must stop here.
    if (g.menu_page_index != SCREEN_STATS_TOTAL && g.menu_page_index != SCREEN_STATS_SINCE_START) return;
    const StatsBlock& s = g.menu_page_index == SCREEN_STATS_TOTAL ? g.stats_total : g.stats_since_start;
    const MenuTexts& texts = menu_texts(g.language);
    int font = g.font_30_edge;
    char buf[64];
    std::snprintf(buf, sizeof buf, "PAGE %d/2", g.menu_page_index + 1);
    stat_row(300 - half, texts.stat_headers[g.menu_page_index], buf, font);
    // Nine rows, as many as stat_labels holds. buf is reused, so each value is drawn before the
    // next is formatted.
    for (int i = 0; i < 9; ++i) {
        format_value(s, i, buf, sizeof buf);
        stat_row(335 - half + 35 * i, texts.stat_labels[i], buf, font);
    }
}

}  // namespace korvane
