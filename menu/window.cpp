// The menu window: grows open from the screen's middle row, shrinks closed at every
// page change, and tells the navigation through menu_window when it stands still.
#include "kit/draw.h"
#include "menu/menu.h"
#include "menu/pages.h"
#include "menu/window_layout.h"

namespace korvane {

namespace {

// In radians: the picture of the top edge, turned by this much, also serves as the bottom edge.
constexpr double HALF_TURN = 3.14159265358979;

// Every arrival at rest passes through here, so menu_frames restarts with each change to open or
// closed.
void stand(Game& g, MenuWindow window) {
    g.menu_window = window;
    g.menu_frames = 0;
}

// One frame of movement, faster by 2 each time, so from rest the steps are 2, 4, 6 and so on.
// Opening to 280 takes 17 frames: 16 steps add up to 272, and the 17th would give 306 and is cut
// back to the target.
void move(Game& g, int target) {
    g.menu_height_speed += 2;
    if (g.menu_anim == MENU_OPENING) {
        g.menu_height += g.menu_height_speed;
        if (g.menu_height < target) return;
        g.menu_height = target;
    } else {
        g.menu_height -= g.menu_height_speed;
        if (g.menu_height > 0) return;
        g.menu_height = 0;
    }
    // Without this the next movement would start at the speed the last one ended with.
    g.menu_height_speed = 0;
    stand(g, g.menu_anim == MENU_OPENING ? WINDOW_OPEN : WINDOW_CLOSED);
}

}  // namespace

void tick_menu_window(Game& g) {
    if (g.scene != SCENE_MENU) return;
    if (g.menu_window == WINDOW_MOVING) {
        if (g.menu_anim == MENU_STILL)
            stand(g, WINDOW_OPEN);
        else
            move(g, menu_target_height(g));
        // The frame a closing ends draws nothing and is not counted.
        if (g.menu_window == WINDOW_CLOSED) return;
    }
    // Counts moving frames too. On the frame an opening ends, stand has just set zero, so the
    // first open frame leaves here as 1.
    g.menu_frames = saturating_add(g.menu_frames, 1);
}

namespace {

// The fill is the only translucent part; blending goes back to none before the frame's pictures,
// or they would be drawn translucent as well.
void draw_frame(const Game& g, int half) {
    const WindowBox fill = menu_fill(half), strip = menu_strip(half);
    const WindowPoint top = menu_frame_top_at(half), bottom = menu_frame_bottom_centre(half);
    kit::set_blend(kit::BLEND_ALPHA, 200);
    kit::draw_box(fill.x1, fill.y1, fill.x2, fill.y2, kit::colour(100, 100, 200), true);
    kit::set_blend(kit::BLEND_NONE, 0);
    kit::draw_image_stretched(strip.x1, strip.y1, strip.x2, strip.y2, g.menu_strip_image);
    kit::draw_image(top.x, top.y, g.menu_frame_image);
    kit::draw_image_rotated(bottom.x, bottom.y, 1.0, HALF_TURN, g.menu_frame_image, true, false);
}

}  // namespace

// Full heights in pixels, not halves. The two pages that ask a question are taller while it is
// shown, except that auto play already switched on keeps the low window.
int menu_target_height(const Game& g) {
    switch (g.menu_page) {
    case MENU_MAIN: return 280;
    case MENU_STATISTICS: return 350;
    case MENU_TITLES: return 340;
    case MENU_OPTIONS: return 220;
    case MENU_MACHINE_SETTING: return g.menu_page_index == SCREEN_QUESTION ? 180 : 20;
    case MENU_AUTO_PLAY:
        if (g.play.auto_play == AUTO_PLAY_ON) return 70;
        return g.menu_page_index == SCREEN_QUESTION ? 120 : 70;
    default: return 0;
    }
}

void menu_window_draw(const Game& g) {
    if (g.scene != SCENE_MENU || g.menu_height <= 0) return;
    draw_frame(g, g.menu_height / 2);
    // The contents only once the window has stopped growing.
    if (g.menu_window != WINDOW_MOVING) menu_page_draw(g);
}

// The title list takes the full height and halves it itself; the other pages are given the half.
void menu_page_draw(const Game& g) {
    int half = g.menu_height / 2;
    switch (g.menu_page) {
    case MENU_MAIN: draw_main_page(g, half); break;
    case MENU_STATISTICS: draw_statistics_page(g, half); break;
    case MENU_TITLES: draw_title_list(g, g.menu_height); break;
    case MENU_OPTIONS: draw_options_page(g, half); break;
    case MENU_MACHINE_SETTING: draw_setting_page(g, half); break;
    case MENU_AUTO_PLAY: draw_auto_play_page(g, half); break;
    default: break;
    }
}

}  // namespace korvane
