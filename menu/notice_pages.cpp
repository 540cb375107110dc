// The machine-setting change and the auto-play pages: short notices and a choice.
#include <cstdio>
#include <initializer_list>

#include "menu/pages.h"
#include "menu/text.h"

namespace korvane {

namespace {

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
    int v = kit::string_width(buf, g.font_40_edge);
    kit::draw_string(400 - v / 2, 313, buf, kit::colour(255, 255, 255), g.font_40_edge, kit::colour(220, 50, 220));
    if (g.play.auto_bet != 1) kit::draw_image(340 - v / 2, 310, g.allow_image);
    if (g.play.auto_bet != 9) kit::draw_image_mirrored(410 + v / 2, 310, g.allow_image);
}

}  // namespace

void draw_setting_page(Game& g, int half) {
    if (g.menu_page_index == 0) {
        lines(g, 310 - half, {"設定をランダムに変更します。", "よろしいですか？"});
        // The choices stand at fixed heights, whatever the window's size.
        const char* choices[2] = {"はい", "いいえ"};
        for (int j = 0; j < 2; ++j) {
            menu_text::centred(300 + 50 * j, choices[j], g.font_40_edge);
            if (j == g.menu_cursor) menu_text::cursor_box(120, 298 + 50 * j, 680, 342 + 50 * j);
        }
    } else if (g.menu_page_index == 1) {
        lines(g, 300 - half, {"設定を変更しました。"});
    }
}

void draw_auto_play_page(Game& g, int half) {
    if (g.play.auto_play == 1) {
        lines(g, 300 - half, {"既にオートプレイ中です。", "解除は通常ゲーム中か", "メニュー初期画面でCtrl+Aキーです。"});
    } else if (g.menu_page_index == 0) {
        lines(g, 310 - half, {"オートプレイのベット数を", "決定してください。"});
        draw_bet_choice(g);
    } else if (g.menu_page_index == 1) {
        lines(g, 300 - half, {"オートプレイを開始しました。", "停止するにはCtrl+Aキーを", "押してください。"});
    }
}

}  // namespace korvane
