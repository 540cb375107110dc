// The screen keeps the last frame, and a frame is drawn only where its calls differ
// from the last one's. A session of play, frame by frame, must come out the same to the
// bit as drawing every frame whole.
#include <vector>

#include "kit/draw/draw_queue.h"
#include "kit/keys.h"
#include "kit/random.h"
#include "menu/menu.h"
#include "screen_fixture.h"
#include "shell/frame.h"

namespace korvane {
namespace {

struct Step {
    const char* doing;
    int key;     // -1: none
    int held;    // frames the key is held
    int frames;  // frames in all
};

// A game played out, the payout table held and let go, the menu opened and pages visited.
// The still bet phase before the payout table lets the cabinet be kept as a backdrop.
const Step kSession[] = {
    {"bet phase", -1, 0, 5},
    {"a game", kit::KEY_SPACE, 1, 160},
    {"bet phase again", -1, 0, 12},
    {"payout table", kit::KEY_F, 20, 21},
    {"payout table gone", -1, 0, 5},
    {"menu opening", kit::KEY_Z, 1, 40},
    {"statistics page", kit::KEY_SPACE, 1, 50},
    {"back to the menu", kit::KEY_Z, 1, 40},
    {"cursor down", kit::KEY_DOWN, 1, 3},
    {"title list", kit::KEY_SPACE, 1, 50},
    {"next titles", kit::KEY_RIGHT, 1, 10},
    {"back to the menu", kit::KEY_Z, 1, 40},
    {"menu closing", kit::KEY_Z, 1, 40},
};

// A digest of the screen, so that a whole session's frames can be compared.
uint64_t screen_digest() {
    const uint32_t* px = kit::screen_pixels();
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < kit::SCREEN_W * kit::SCREEN_H; ++i) h = (h ^ px[i]) * 1099511628211ull;
    return h;
}

struct KeptFrameTest : ScreenTest {
    // Plays the session from the bet phase; each frame drawn whole, or only where it
    // changed (the screen keeping the last frame, and a backdrop, as in the game).
    std::vector<uint64_t> play(bool whole) {
        kit::draw_log_stop();
        kit::random().seed(4357);
        kit::render::forget_kept_frame();
        Game s = g;
        s.scene = SCENE_SLOT_GAME;
        s.play.credit = 1234;
        s.play.bet = 3;
        std::vector<uint64_t> frames;
        for (const Step& step : kSession)
            for (int k = 0; k < step.frames; ++k) {
                if (step.key >= 0) s.key_hold[step.key] = k < step.held ? s.key_hold[step.key] + 1 : 0;
                run_scene(s);  // the round and the lamps, or the menu
                tick_before_drawing(s);
                if (whole) kit::render::forget_kept_frame();
                kit::clear_screen();
                draw_game_screen(s);
                tick_after_drawing(s);
                frames.push_back(screen_digest());
            }
        EXPECT_EQ(s.scene, 1) << "the session ends back at the cabinet";
        return frames;
    }
};

TEST_F(KeptFrameTest, ASessionDrawnByChangesMatchesEveryFrameDrawnWhole) {
    std::vector<uint64_t> by_changes = play(false), whole = play(true);
    ASSERT_EQ(by_changes.size(), whole.size());
    int wrong = 0, frame = 0;
    for (const Step& step : kSession)
        for (int k = 0; k < step.frames; ++k, ++frame)
            if (by_changes[size_t(frame)] != whole[size_t(frame)] && ++wrong <= 3)
                ADD_FAILURE() << step.doing << ", frame " << frame << " differs from the frame drawn whole";
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace korvane
