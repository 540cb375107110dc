// Start-up, the frame loop and shutdown.
#pragma once

#include <cstdint>

#include "shell/options.h"
#include "state/game.h"

namespace korvane {

// The steps of one frame that belong to the shell, exposed for tests.
void sample_keyboard(Game& g, const uint8_t keys[256]);
void maybe_repick_setting(Game& g);
void global_keys_before_scene(Game& g);  // Ctrl+A, Escape
void run_scene(Game& g);                 // ends with change_scene
// Makes the scene change the rules or the menu asked for, if any.
void change_scene(Game& g);
void global_keys_after_scene(Game& g);  // Ctrl+J, Ctrl+K
// The screen's own clocks, which its drawing shows and never moves: the menu window
// moves before the frame is drawn; the banner's blink and the title notice count the
// frame just drawn.
void tick_before_drawing(Game& g);
void tick_after_drawing(Game& g);
void take_screenshot(Game& g);
bool quit_rule(const Game& g);

// One whole frame after the clear: keyboard to quit rule. True when the loop ends.
bool run_frame(Game& g);

// Configures the kit, runs the loop until it ends, saves and shuts down. Returns
// the process exit code: 0, or 1 for no display, or -1 when the kit failed;
// 2 for a bad key script or demo, 3 for a replay out of step.
int run_game(Game& g, const Options& options);

}  // namespace korvane
