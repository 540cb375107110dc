/*
 * Runs the game frame by frame until the session, a quit, a stop request or the frame limit ends
 * it. The outer loop asks the Session before and after each frame, while one frame takes the
 * keyboard through the scene, sound, drawing and screenshot to the quit rule. The steps share no
 * state but the Game, so their order is what connects them: keys are sampled first, and scenes
 * change by leaving a request that is taken up later.
 */
#include "shell/frame.h"

#include <cstdio>

#include "kit/clock.h"
#include "kit/draw.h"
#include "kit/keys.h"
#include "kit/platform.h"
#include "menu/menu.h"
#include "present/lamps.h"
#include "present/screen.h"
#include "present/sound.h"
#include "rules/lottery.h"
#include "rules/round.h"
#include "shell/help_keys.h"
#include "shell/load.h"
#include "shell/paths.h"
#include "shell/save.h"
#include "shell/screenshot_file.h"
#include "shell/session.h"
#include "shell/signals.h"

namespace korvane {

namespace {

bool ctrl_held(const Game& g) { return held(g, kit::KEY_LCONTROL) || held(g, kit::KEY_RCONTROL); }

void draw_frame(const Game& g) {
    kit::clear_screen();
    draw_game_screen(g);
    kit::draw_debug_overlay();
}

}  // namespace

void sample_keyboard(Game& g, const uint8_t keys[256]) {
    // Counts frames held: a key down for three frames and then let go reads 1, 2, 3, 0. Only the
    // byte value 1 counts as down.
    for (int i = 0; i < 256; ++i) g.key_hold[i] = keys[i] == 1 ? g.key_hold[i] + 1 : 0;
}

void maybe_repick_setting(Game& g) {
    // About once per 30 minutes at 60 frames per second, never in chance time.
    if (R(g, 108000) == 0 && g.play.chance_time == 0) g.play.machine_setting = pick_machine_setting(g);
}

void global_keys_before_scene(Game& g) {
    // Ctrl+A wins over an Escape pressed on the same frame, which is then dropped.
    if (ctrl_held(g) && pressed(g, kit::KEY_A) && !(g.scene == SCENE_MENU && g.menu_page != MENU_MAIN))
        g.play.auto_play = g.play.auto_play == AUTO_PLAY_ON ? AUTO_PLAY_OFF : AUTO_PLAY_ON;
    else if (pressed(g, kit::KEY_ESCAPE))
        g.exit_request = true;
}

void run_scene(Game& g) {
    switch (g.scene) {
    case SCENE_LOADING:
        // Must come before load_game, which sets this level itself when the save was left in
        // chance time.
        g.bgm_loaded_level = -1;
        load_game(g);
        g.scene_request = SCENE_SLOT_GAME;
        break;
    case SCENE_SLOT_GAME:
        update_round(g);
        update_lamps(g, LAMPS_STEP);
        break;
    case SCENE_MENU: menu_update(g); break;
    default: break;
    }
    // Taken up in the same frame, so the loading frame already draws the slot game.
    change_scene(g);
}

void change_scene(Game& g) {
    if (g.scene_request == SCENE_STAYS) return;
    g.scene = g.scene_request;
    g.scene_request = SCENE_STAYS;
    if (g.scene == SCENE_MENU) menu_enter(g);
}

void global_keys_after_scene(Game& g) {
    if (!ctrl_held(g)) return;
    // J wins when both keys are held.
    const bool down = held(g, kit::KEY_J);
    if (!down && !held(g, kit::KEY_K)) return;
    step_volume(g.se_volume, down);
    step_volume(g.bgm_volume, down);
}

void tick_before_drawing(Game& g) { tick_menu_window(g); }

void tick_after_drawing(Game& g) {
    tick_banner(g);
    tick_title_notice(g);
}

void take_screenshot(Game& g) {
    if (!pressed(g, kit::KEY_P)) return;
    write_screenshot(g.screenshot_count);
    g.screenshot_count = saturating_add(g.screenshot_count, 1);
}

bool quit_rule(const Game& g) { return g.exit_request && (g.round_phase == PHASE_BET || g.round_phase == PHASE_NEXT); }

bool run_frame(Game& g) {
    uint8_t keys[256];
    kit::read_keyboard(keys);
    sample_keyboard(g, keys);
    hide_keys_from_game(g);
    // A screenshot needs real pixels, also on a run that skips making them.
    const bool drawn = kit::pixel_work() || pressed(g, kit::KEY_P);
    g.frame_start = kit::clock_ms();
    maybe_repick_setting(g);
    global_keys_before_scene(g);
    run_scene(g);
    global_keys_after_scene(g);
    update_sound(g);
    tick_before_drawing(g);
    if (drawn) draw_frame(g);
    tick_after_drawing(g);
    kit::present();
    take_screenshot(g);
    // The next sampling adds to these counts; left at 0, a hidden key still held would count 1
    // again and pass for a new press.
    give_back_real_keys(g);
    return quit_rule(g);
}

int run_game(Game& g, const Options& options) {
    Session session(options);
    int status = session.start(g);
    if (status != Session::RUN) return status;

    int64_t frame = 0;
    bool running = kit::process_messages() == 0;
    while (running && session.has_frame(frame + 1)) {
        session.frame_starts(++frame);
        bool quit = run_frame(g);
        // frame_ends stands first so that the quitting frame is reported to the session too.
        if (!session.frame_ends(g, frame, quit) || quit) break;
        kit::wait_frame(g.frame_start);
        running = kit::process_messages() == 0 && !stop_requested() &&
                  !(options.max_frames > 0 && frame >= options.max_frames);
    }
    return session.finish(g);
}

}  // namespace korvane
