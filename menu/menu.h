// The menu scene: navigation, settings and the window with its pages.
#pragma once

#include "state/game.h"

namespace korvane {

// Once per frame in the menu scene: keys, the options' settings, pending page changes.
void menu_update(Game& g);
// The options page's Left and Right, with key repeat.
void settings_adjust(Game& g);
// Last step of every frame's drawing: the window's animation and, once open, its page.
void menu_window_draw(Game& g);
void menu_page_draw(Game& g);
void draw_title_list(Game& g, int menu_height);

// Height of the open window for the current page and screen.
int menu_target_height(const Game& g);

}  // namespace korvane
