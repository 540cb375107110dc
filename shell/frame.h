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
void run_scene(Game& g);
void global_keys_after_scene(Game& g);   // Ctrl+J, Ctrl+K
void take_screenshot(Game& g);
bool quit_rule(const Game& g);

// One whole frame after the clear: keyboard to quit rule. True when the loop ends.
bool run_frame(Game& g);

// Configures the kit, runs the loop until it ends, saves and shuts down. Returns
// the process exit code: 0, or 1 for no display, or -1 when the kit failed;
// 2 for a bad key script or demo, 3 for a replay out of step.
int run_game(Game& g, const Options& options);

}  // namespace korvane
