// The running game as the web page sees it (built for the browser only).
#pragma once

#include "state/game.h"

namespace korvane {

// The game the page's questions (korvane_scene ...) are about.
void show_to_page(const Game& g);

}  // namespace korvane
