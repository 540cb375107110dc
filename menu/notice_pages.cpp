// The machine-setting change and the auto-play pages: short notices and a choice.
#include <cstdio>
#include <initializer_list>

#include "menu/page_texts.h"
#include "menu/pages.h"
#include "menu/text.h"
#include "rules/bet.h"

namespace korvane {

namespace {

// Draws the setting-change and auto-play pages from the game state, without changing it.
// menu_page_index picks the question or the notice, and another index draws nothing unless auto
// play is running. Message lines are 25 pixels apart and start higher as half grows, while the
// choices and the bet keep fixed heights.
void lines(const Game& g, int y, std::initializer_list<const char*> texts) {
    for (const char* t : texts) {
        menu_text::centred(y, t, g.font_20_edge);
        y += 25;
    }
}

// The bet with arrows on the sides toward which Left and Right can still move it.
void draw_bet_choice(const Game& g) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", g.play.auto_bet);
    // Centres the number on x = 400 and moves the arrows with its width: at 20 pixels wide it
    // starts at 390, with the arrows at 330 and 420.
    int v = kit::string_width(buf, g.font_40_edge);
    kit::draw_string(400 - v / 2, 313, buf, kit::colour(255, 255, 255), g.font_40_edge, kit::colour(220, 50, 220));
    // The same limits as in page_screens, so an arrow disappears just when its key stops working.
    if (g.play.auto_bet != 1) kit::draw_image(340 - v / 2, 310, g.allow_image);
    if (g.play.auto_bet != MAX_BET) kit::draw_image_mirrored(410 + v / 2, 310, g.allow_image);
}

}  // namespace

void draw_setting_page(const Game& g, int half) {
    const MenuTexts& texts = menu_texts(g.language);
    if (g.menu_page_index == SCREEN_QUESTION) {
        lines(g, 310 - half, {texts.setting_question[0], texts.setting_question[1]});
        // The choices stand at fixed heights, whatever the window's size.
        const char* choices[CHOICE_ROWS] = {texts.yes, texts.no};
        for (int j = CHOICE_YES; j < CHOICE_ROWS; ++j) {
            menu_text::centred(300 + 50 * j, choices[j], g.font_40_edge);
            // One index serves the text, the height and the cursor. For j = 1 the text is at 350
            // and the box runs from 348 to 392.
            if (j == g.menu_cursor) menu_text::cursor_box(120, 298 + 50 * j, 680, 342 + 50 * j);
        }
    } else if (g.menu_page_index == SCREEN_NOTICE) {
        lines(g, 300 - half, {texts.setting_done});
    }
}

void draw_auto_play_page(const Game& g, int half) {
    const MenuTexts& texts = menu_texts(g.language);
    if (g.play.auto_play == AUTO_PLAY_ON) {
        lines(g, 300 - half, {texts.auto_running[0], texts.auto_running[1], texts.auto_running[2]});
    } else if (g.menu_page_index == SCREEN_QUESTION) {
        lines(g, 310 - half, {texts.auto_bet_question[0], texts.auto_bet_question[1]});
        draw_bet_choice(g);
    } else if (g.menu_page_index == SCREEN_NOTICE) {
        lines(g, 300 - half, {texts.auto_started[0], texts.auto_started[1], texts.auto_started[2]});
    }
}

}  // namespace korvane
