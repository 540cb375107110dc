// Placeholder until the menu lands.
#include "menu/menu.h"

namespace korvane {
void menu_update(Game&) {}
void settings_adjust(Game&) {}
void menu_window_draw(Game&) {}
void menu_page_draw(Game&) {}
void draw_title_list(Game&, int) {}
}  // namespace korvane
