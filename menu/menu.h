// The menu scene: navigation, settings and the window with its pages.
#pragma once

#include "state/game.h"

namespace korvane {

// Once per frame in the menu scene: keys, the options' settings, pending page changes.
void menu_update(Game& g);
// The options page's Left and Right, with key repeat.
void settings_adjust(Game& g);
// A volume (0..100) one step down or up: the options page's Left and Right, and
// Ctrl+J / Ctrl+K anywhere.
constexpr int VOLUME_STEP = 5;
void step_volume(int32_t& volume, bool down);
// The frame loop's bet-phase Z: the menu opens on its main page.
void menu_enter(Game& g);
// Once per frame in the menu scene, before drawing: the window opens or closes a step
// and reports through menu_window when it stands still.
void tick_menu_window(Game& g);
// Last step of every frame's drawing: the window and, once it stands, its page.
void menu_window_draw(const Game& g);
void menu_page_draw(const Game& g);
void draw_title_list(const Game& g, int menu_height);

// Height of the open window for the current page and screen.
int menu_target_height(const Game& g);

}  // namespace korvane
