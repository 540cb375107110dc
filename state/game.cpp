/*
 * Starts a game on the kit's generator with hooks that do nothing, and sets picture and sound
 * handles to -1.
 */
#include "state/game.h"

#include "kit/random.h"
#include "state/hooks.h"

namespace korvane {

Game::Game() : rng(&kit::random()), hooks(&silent_hooks()) {}

Presentation::Presentation() {
    for (auto& h : se_handles) h = -1;
    for (auto& h : bgm_handles) h = -1;
    for (auto& h : symbol_images) h = -1;
    for (auto& h : digit_images) h = -1;
    for (auto& h : title_back_images) h = -1;
    for (auto& h : line_images) h = -1;
}

PresentHooks& silent_hooks() {
    // One object shared by all games, so none may delete it.
    static PresentHooks hooks;
    return hooks;
}

}  // namespace korvane
