// The game screen, drawn every frame in every scene.
#pragma once

#include "present/layout.h"
#include "state/game.h"

namespace korvane {

// Clears nothing: the frame loop has cleared the back buffer already.
void draw_game_screen(const Game& g);

// The steps of draw_game_screen; each leaves blend, tint and clip reset.
void draw_cabinet(const Game& g);  // backlight, lamps, background, covers, pay line, logo
void draw_banner(const Game& g);
void draw_banner_line(const Game& g, int y, const char* text);
void draw_counters(const Game& g);
void draw_reels(const Game& g);
void draw_cabinet_front(const Game& g);  // frame and pay-line overlay over the reels
void draw_payout_table(const Game& g);   // only while F is held
void draw_title_notice(const Game& g);

// The clocks the banner and the notice show, stepped once per frame by the frame
// loop after the frame is drawn: the banner's frames in banner modes 3 and 4 (the
// round waits on them) and the notice's frames on screen.
void tick_banner(Game& g);
void tick_title_notice(Game& g);

// The title of a win in the banner, or nullptr when the win earns none.
const char* win_title(int win);

}  // namespace korvane
