// A headless run that makes no pixels does not draw at all, and plays exactly as a
// run that draws every frame: the same state, frame for frame, and the same save.
#include <algorithm>
#include <vector>

#include "kit/draw/render.h"
#include "kit/platform.h"
#include "kit/random.h"
#include "present/sound.h"
#include "screen_fixture.h"
#include "shell/frame.h"
#include "shell/save.h"
#include "shell/state_hash.h"

namespace korvane {
namespace {

constexpr int FRAMES = 1500;  // rounds of auto play, with banners and lamp shows

// What one run leaves behind for comparison with the other.
struct Played {
    std::vector<StateSnapshot> states;  // after every frame
    std::vector<uint8_t> save;
    bool screen_changed = false;
    size_t draw_calls = 0;
};

struct UndrawnFramesTest : ScreenTest {
    // Pixel work and the key source are set in the kit, not in the fixture, so they would
    // otherwise carry over into later tests.
    void TearDown() override {
        kit::set_pixel_work(true);
        kit::set_key_source(nullptr);
        ScreenTest::TearDown();
    }

    static std::vector<uint32_t> screen() {
        return std::vector<uint32_t>(kit::screen_pixels(), kit::screen_pixels() + kit::SCREEN_W * kit::SCREEN_H);
    }

    // Plays FRAMES frames from a fixed start. Both runs copy the fixture's game, reseed the shared
    // generator with 45 and see no key pressed, so the pixels argument is the only input that
    // differs.
    Played play(bool pixels) {
        kit::set_pixel_work(pixels);
        kit::set_key_source([](uint8_t keys[256]) { std::fill(keys, keys + 256, 0); });
        kit::random().seed(45);
        Game game = g;
        game.rng = &kit::random();
        game.hooks = &present_hooks();
        game.loaded = true;
        game.scene = SCENE_SLOT_GAME;
        game.play.credit = 500;
        game.play.auto_play = AUTO_PLAY_ON;
        Played out;
        // Drops the draw calls recorded so far, so that the count below covers only the frames of
        // this run.
        take();
        // Gives both runs the same plain picture to start from; without it the second would begin
        // with what the first had drawn.
        std::fill_n(kit::render::screen(), kit::SCREEN_W * kit::SCREEN_H, kit::colour(9, 9, 9));
        const std::vector<uint32_t> before = screen();
        for (int frame = 0; frame < FRAMES; ++frame) {
            run_frame(game);
            out.states.emplace_back();
            take_snapshot(game, kit::random().draws(), out.states.back());
        }
        out.screen_changed = screen() != before;
        out.draw_calls = take().size();
        out.save = save_image(game);
        return out;
    }
};

TEST_F(UndrawnFramesTest, DrawNothingAndPlayAsDrawnFramesDo) {
    const Played drawn = play(true);
    const Played undrawn = play(false);
    EXPECT_GT(drawn.draw_calls, 0u);
    EXPECT_TRUE(drawn.screen_changed);
    EXPECT_EQ(undrawn.draw_calls, 0u);
    EXPECT_FALSE(undrawn.screen_changed);
    ASSERT_EQ(drawn.states.size(), undrawn.states.size());
    // Comparing frame by frame stops at the first one that differs and names the field, counting
    // frames from 1.
    for (size_t i = 0; i < drawn.states.size(); ++i) {
        const int at = first_difference(drawn.states[i], undrawn.states[i]);
        ASSERT_EQ(at, -1) << "frame " << i + 1 << ": " << state_field_name(at);
    }
    // Guards against a pass in which both runs merely stood still.
    EXPECT_NE(first_difference(drawn.states.front(), drawn.states.back()), -1) << "the game moved on";
    EXPECT_EQ(drawn.save, undrawn.save);
}

}  // namespace
}  // namespace korvane
