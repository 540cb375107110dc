// The options page's Left and Right: one step at once, then a pause, then a step
// every five frames while the key stays down.
#include "kit/keys.h"
#include "menu/menu.h"

namespace korvane {

namespace {

void step_speed(GameSpeed& speed, bool left) {
    // Left goes toward the slow end of the gauge.
    if (left && speed < SPEED_SLOW) speed = GameSpeed(speed + 1);
    if (!left && speed > SPEED_FAST) speed = GameSpeed(speed - 1);
}

}  // namespace

void step_volume(int32_t& volume, bool down) {
    // One-sided tests on purpose: a restored odd value keeps its remainder.
    if (down && volume >= VOLUME_STEP) volume -= VOLUME_STEP;
    if (!down && volume <= 100 - VOLUME_STEP) volume += VOLUME_STEP;
}

void settings_adjust(Game& g) {
    int key;
    if (g.key_hold[kit::KEY_LEFT] > 0)
        key = kit::KEY_LEFT;
    else if (g.key_hold[kit::KEY_RIGHT] > 0)
        key = kit::KEY_RIGHT;
    else
        return;
    if (!repeating(g, key)) return;
    bool left = key == kit::KEY_LEFT;
    switch (g.menu_cursor) {
    case OPTION_SE_VOLUME: step_volume(g.se_volume, left); break;
    case OPTION_BGM_VOLUME: step_volume(g.bgm_volume, left); break;
    case OPTION_GAME_SPEED: step_speed(g.play.game_speed, left); break;
    default: break;
    }
}

}  // namespace korvane
