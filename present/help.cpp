// The key table over the game (F1) and the hint to it before a new player's first bet.
#include "present/help.h"

#include "kit/draw.h"
#include "kit/font.h"
#include "kit/keys.h"
#include "present/screen.h"
#include "present/screen_texts.h"

namespace korvane {

namespace {

constexpr int LEFT = 70, TOP = 50, RIGHT = 730, BOTTOM = 550;
constexpr int KEY_X = 95, ACTION_X = 290, FIRST_ROW_Y = 100, ROW_STEP = 26;

kit::Colour white() { return kit::colour(255, 255, 255); }
kit::Colour edge() { return kit::colour(60, 60, 60); }

void draw_centred(int y, const char* text, int font, kit::Colour c) {
    kit::draw_string(400 - kit::string_width(text, font) / 2, y, text, c, font, edge());
}

// A player who has never played yet, at the bet: that is when the keys are unknown.
// The payout table, while F is held, covers the banner.
bool wants_hint(const Game& g) {
    return !g.help_shown && g.scene == SCENE_SLOT_GAME && g.round_phase == PHASE_BET && g.stats_total.plays == 0 &&
           g.play.auto_play == AUTO_PLAY_OFF && g.key_hold[kit::KEY_F] == 0;
}

void draw_table(const Game& g, const HelpTexts& t) {
    // Dark enough behind the words for any screen beneath.
    kit::set_blend(kit::BLEND_ALPHA, 235);
    kit::draw_box(LEFT, TOP, RIGHT, BOTTOM, kit::colour(8, 6, 24), true);
    kit::set_blend(kit::BLEND_NONE, 0);
    kit::draw_box(LEFT, TOP, RIGHT, BOTTOM, kit::colour(255, 210, 74), false);
    draw_centred(TOP + 14, t.heading, g.font_30_edge, kit::colour(255, 210, 74));
    int y = FIRST_ROW_Y;
    for (const auto& row : t.rows) {
        kit::draw_string(KEY_X, y, row[0], kit::colour(255, 230, 140), g.font_20_edge, edge());
        kit::draw_string(ACTION_X, y, row[1], white(), g.font_20_edge, edge());
        y += ROW_STEP;
    }
    draw_centred(BOTTOM - 34, t.closing, g.font_20_edge, kit::colour(200, 200, 255));
}

}  // namespace

void draw_help(const Game& g) {
    const HelpTexts& t = help_texts(g.language);
    if (g.help_shown) {
        draw_table(g, t);
    } else if (wants_hint(g)) {
        // In the banner, under its "PLEASE BET".
        draw_banner_line(g, 570, t.hint);
    }
}

}  // namespace korvane
