// The game screen, drawn every frame in every scene.
#pragma once

#include "state/game.h"

namespace korvane {

// Clears nothing: the frame loop has cleared the back buffer already.
void draw_game_screen(Game& g);

// The steps of draw_game_screen; each leaves blend, tint and clip reset.
void draw_cabinet(Game& g);  // backlight, lamps, background, covers, pay line, logo
void draw_banner(Game& g);   // advances banner_timer in banner modes 3 and 4
void draw_banner_line(Game& g, int y, const char* text);
void draw_counters(Game& g);
void draw_reels(Game& g);
void draw_cabinet_front(Game& g);  // frame and pay-line overlay over the reels
void draw_payout_table(Game& g);   // only while F is held
void draw_payout_cell(Game& g, int row, int column, int piece);
void draw_title_notice(Game& g);   // advances notice_state

// The title of a win in the banner, or nullptr when the win earns none.
const char* win_title(int win);

// Layout that the tests share.
constexpr int REEL_LEFT[3] = {121, 313, 505};
constexpr int REEL_W = 177;
constexpr int REEL_TOP = 172;
constexpr int REEL_BOTTOM = 466;

}  // namespace korvane
