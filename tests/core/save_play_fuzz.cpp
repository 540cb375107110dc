// libFuzzer target: any bytes as a save file, loaded and then played for a few
// thousand frames of auto play by the game's own frame, headless. Nothing crashes,
// and the credit never goes below zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "kit/draw.h"
#include "kit/platform.h"
#include "kit/random.h"
#include "kit/sound.h"
#include "present/sound.h"
#include "shell/frame.h"
#include "shell/save.h"
#include "state/game.h"

namespace {

constexpr int FRAMES = 3000;

bool start_kit() {
    kit::set_pixel_work(false);
    kit::set_mix_samples(false);
    kit::PlatformConfig config;
    config.headless = true;
    return kit::init(config) == kit::INIT_OK;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = start_kit();
    if (!ready) std::abort();
    auto g = std::make_unique<korvane::Game>();
    kit::random().seed(static_cast<uint32_t>(size));
    g->rng = &kit::random();
    g->hooks = &korvane::present_hooks();
    korvane::SaveFileBytes image{true, std::vector<uint8_t>(data, data + size)};
    korvane::read_save(*g, image, "the fuzzed save");
    g->loaded = true;
    g->scene = korvane::SCENE_SLOT_GAME;
    g->play.auto_play = korvane::AUTO_PLAY_ON;
    for (int frame = 0; frame < FRAMES; ++frame) {
        kit::clear_screen();
        korvane::run_frame(*g);
        if (g->play.credit < 0) std::abort();
    }
    return 0;
}
