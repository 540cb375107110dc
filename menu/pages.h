// The pages drawn inside the open menu window (the title catalogue is in menu.h).
#pragma once

#include "state/game.h"

namespace korvane {

void draw_main_page(const Game& g, int half);
void draw_statistics_page(const Game& g, int half);
void draw_options_page(const Game& g, int half);
void draw_setting_page(const Game& g, int half);
void draw_auto_play_page(const Game& g, int half);

}  // namespace korvane
