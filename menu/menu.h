// The menu scene: navigation, settings and the window with its pages.
#pragma once

#include "rules/game.h"

namespace korvane {

void menu_update(Game& g);
void settings_adjust(Game& g);
void menu_window_draw(Game& g);
void menu_page_draw(Game& g);
void draw_title_list(Game& g, int menu_height);

}  // namespace korvane
