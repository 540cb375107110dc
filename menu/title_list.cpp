// The title catalogue inside the menu window: one catalogue page at a time, a plate
// behind each earned title, and the selected title's condition and comment.
#include <cstdio>

#include "menu/menu.h"
#include "menu/text.h"
#include "rules/titles.h"

namespace korvane {

void draw_title_list(const Game& g, int menu_height) {
    int page = g.menu_page_index;
    if (page < 0 || page >= TITLE_PAGES) return;
    int h = menu_height / 2;
    char header[16];
    std::snprintf(header, sizeof header, "PAGE %d/5", page + 1);
    menu_text::centred(300 - h, header, g.font_20_edge);

    const TitleCatalogue& titles = titles_in(g.language);
    int slots = titles_per_page[page];
    for (int i = 0; i < slots; ++i) {
        int y = 325 - h + 35 * i;
        if (g.title_flags[page * TITLE_SLOTS + i] == 1) kit::draw_image(120, y, g.title_back_images[page]);
        if (const char* name = titles[page][i].name) menu_text::centred(y, name, g.font_30_edge);
        if (i == g.menu_cursor) menu_text::cursor_box(110, y - 2, 690, y + 32);
    }

    int slot = g.menu_cursor;
    if (slot < 0 || slot >= slots) return;  // no title there to describe
    const TitleText& t = titles[page][slot];
    if (t.condition) menu_text::plain(105, 580 - h, t.condition, g.font_20_edge);
    if (g.title_flags[page * TITLE_SLOTS + slot] == 1 && t.comment)
        menu_text::plain(105, 615 - h, t.comment, g.font_20_edge);
}

}  // namespace korvane
