#include "shell/frame.h"

#include <cstdio>
#include <cstdlib>

#include "kit/clock.h"
#include "kit/draw.h"
#include "kit/file.h"
#include "kit/keys.h"
#include "kit/platform.h"
#include "kit/random.h"
#include "menu/menu.h"
#include "present/lamps.h"
#include "present/screen.h"
#include "present/sound.h"
#include "rules/lottery.h"
#include "rules/round.h"
#include "shell/config.h"
#include "shell/key_script.h"
#include "shell/load.h"
#include "shell/paths.h"
#include "shell/save.h"
#include "shell/signals.h"

namespace korvane {

namespace {

bool ctrl_held(const Game& g) { return held(g, kit::KEY_LCONTROL) || held(g, kit::KEY_RCONTROL); }

}  // namespace

void sample_keyboard(Game& g, const uint8_t keys[256]) {
    for (int i = 0; i < 256; ++i) g.key_hold[i] = keys[i] == 1 ? g.key_hold[i] + 1 : 0;
}

void maybe_repick_setting(Game& g) {
    // About once per 30 minutes at 60 frames per second, never in chance time.
    if (R(g, 108000) == 0 && g.play.chance_time == 0) g.play.machine_setting = pick_machine_setting(g);
}

void global_keys_before_scene(Game& g) {
    if (ctrl_held(g) && pressed(g, kit::KEY_A) && !(g.scene == 2 && g.menu_page != 0))
        g.play.auto_play = g.play.auto_play == 1 ? 0 : 1;
    else if (pressed(g, kit::KEY_ESCAPE))
        g.exit_request = true;
}

void run_scene(Game& g) {
    switch (g.scene) {
    case 0:
        g.bgm_loaded_level = -1;
        load_game(g);
        g.scene = 1;
        break;
    case 1:
        update_round(g);
        update_lamps(g, 0);
        break;
    case 2:
        menu_update(g);
        break;
    default:
        break;
    }
}

void global_keys_after_scene(Game& g) {
    if (!ctrl_held(g)) return;
    if (held(g, kit::KEY_J)) {
        if (g.se_volume >= 5) g.se_volume -= 5;
        if (g.bgm_volume >= 5) g.bgm_volume -= 5;
    } else if (held(g, kit::KEY_K)) {
        if (g.se_volume <= 95) g.se_volume += 5;
        if (g.bgm_volume <= 95) g.bgm_volume += 5;
    }
}

void take_screenshot(Game& g) {
    if (!pressed(g, kit::KEY_P)) return;
    char name[32];
    std::snprintf(name, sizeof name, "korvane%d.bmp", g.screenshot_count);
    kit::save_screenshot(player_file(name).c_str(), 0, 0, kit::SCREEN_W, kit::SCREEN_H);  // a failed save is ignored
    g.screenshot_count = saturating_add(g.screenshot_count, 1);
}

bool quit_rule(const Game& g) {
    return g.exit_request && (g.round_phase == PHASE_BET || g.round_phase == PHASE_NEXT);
}

bool run_frame(Game& g) {
    uint8_t keys[256];
    kit::read_keyboard(keys);
    sample_keyboard(g, keys);
    g.frame_start = kit::clock_ms();
    maybe_repick_setting(g);
    global_keys_before_scene(g);
    run_scene(g);
    global_keys_after_scene(g);
    update_sound(g);
    draw_game_screen(g);
    kit::present();
    take_screenshot(g);
    return quit_rule(g);
}

int run_game(Game& g, const Options& options) {
    KeyScript script;
    if (!options.keys_file.empty()) {
        std::string error;
        if (!script.load(options.keys_file, error)) {
            std::fprintf(stderr, "korvane: %s\n", error.c_str());
            return 2;
        }
    }
    catch_stop_signals();  // before the kit, so that it keeps them ours
    kit::PlatformConfig config;
    config.headless = options.headless;
    config.paced = options.paced;
    config.audio_out = options.audio_out;
    apply_window_settings(config, options.scale);
    int r = kit::init(config);
    if (r == kit::INIT_NO_DISPLAY) {
        std::fprintf(stderr, "korvane: no display (set DISPLAY, or run with --headless)\n");
        return 1;
    }
    if (r != kit::INIT_OK) return -1;
    kit::random().seed(options.has_seed ? options.seed : kit::clock_ms());

    int64_t frame = 0;
    if (!options.keys_file.empty())
        kit::set_key_source([&](uint8_t keys[256]) { script.keys_for_frame(frame, keys); });
    g.hooks = &present_hooks();
    g.language = chosen_language(options.language);
    g.play.machine_setting = pick_machine_setting(g);

    bool running = kit::process_messages() == 0;
    while (running) {
        ++frame;
        if (kit::clear_screen() != 0) break;
        if (run_frame(g)) break;
        kit::wait_frame(g.frame_start);
        running = kit::process_messages() == 0 && !stop_requested() &&
                  !(options.max_frames > 0 && frame >= options.max_frames);
    }

    g.play.auto_play = 0;
    close_round(g);
    // Before the loading scene ran there is nothing to save, and writing would
    // replace the player's file with an empty state.
    if (g.loaded) save_game(g, player_file(SAVE_FILE).c_str());
    kit::shutdown();
    return 0;
}

}  // namespace korvane
