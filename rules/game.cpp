#include "rules/game.h"

#include "kit/random.h"
#include "rules/block_random.h"
#include "rules/hooks.h"

namespace korvane {

Game::Game() : rng(&kit::random()), hooks(&silent_hooks()) {
    for (auto& h : se_handles) h = -1;
    for (auto& h : bgm_handles) h = -1;
    for (auto& h : symbol_images) h = -1;
    for (auto& h : digit_images) h = -1;
    for (auto& h : title_back_images) h = -1;
    for (auto& h : line_images) h = -1;
}

int R(Game& g, int n) {
    // The simulator's generator answers tens of millions of calls a second: spare it
    // the virtual call, as long as it is still the game's random source.
    BlockMt19937* block = g.block_rng;
    if (block && static_cast<kit::RandomSource*>(block) == g.rng) return block->R(n);
    return g.rng->R(n);
}

void draw_until(Game& g, int n, int value) {
    BlockMt19937* block = g.block_rng;
    if (block && static_cast<kit::RandomSource*>(block) == g.rng) {
        block->skip_until(n, value);
        return;
    }
    while (R(g, n) != value) {
    }
}

PresentHooks& silent_hooks() {
    static PresentHooks hooks;
    return hooks;
}

}  // namespace korvane
