// The order in which the game screen is built up, back to front, and the cabinet
// pictures around the reels.
#include "present/screen.h"

#include "kit/draw.h"
#include "menu/menu.h"
#include "present/help.h"

namespace korvane {

namespace {

void draw_lit_lamps(const Game& g) {
    int w = 0, h = 0;
    kit::image_size(g.lamp_image, &w, &h);
    for (const Lamp& l : g.lamps) {
        if (l.on != 1) continue;
        kit::set_tint(l.red, l.green, l.blue);
        kit::draw_image(l.x - w / 2, l.y - h / 2, g.lamp_image);
    }
    kit::set_tint(255, 255, 255);
}

}  // namespace

void draw_cabinet(const Game& g) {
    // The backlight and lamps lie behind the background and show through its holes.
    kit::draw_image(BACKLIGHT_AT.x, BACKLIGHT_AT.y, g.light_image);
    draw_lit_lamps(g);
    kit::draw_image(0, 0, g.back_image);

    kit::set_blend(kit::BLEND_ALPHA, 100);
    kit::draw_image(0, 0, g.sidelamp_image);
    kit::draw_image_mirrored(SIDELAMP_RIGHT_X, 0, g.sidelamp_image);
    kit::set_blend(kit::BLEND_ALPHA, 150);
    kit::draw_image(PAY_LINE_AT.x, PAY_LINE_AT.y, g.line_images[0]);
    kit::set_blend(kit::BLEND_ALPHA, 200);
    kit::draw_image(LOGO_AT.x, LOGO_AT.y, g.title_image);
    int w = 0, h = 0;
    kit::image_size(g.title_image, &w, &h);
    kit::set_blend(kit::BLEND_ALPHA, 150);
    kit::draw_image_rotated(LOGO_AT.x + w / 2, LOGO_AT.y + h / 2, 1.0, 0.0, g.wild_w_image);
    kit::set_blend(kit::BLEND_NONE, 0);
}

void draw_cabinet_front(const Game& g) {
    kit::draw_image(0, 0, g.frame_image);
    kit::draw_image(PAY_LINE_FRONT_AT.x, PAY_LINE_FRONT_AT.y, g.line_images[1]);
}

void draw_game_screen(const Game& g) {
    draw_cabinet(g);
    draw_banner(g);
    draw_counters(g);
    draw_reels(g);
    draw_cabinet_front(g);
    draw_payout_table(g);
    draw_title_notice(g);
    menu_window_draw(g);
    draw_help(g);
}

}  // namespace korvane
