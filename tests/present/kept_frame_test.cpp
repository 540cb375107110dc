// The screen keeps the last frame, and a frame is drawn only where its calls differ
// from the last one's. A session of play, frame by frame, must come out the same to the
// bit as drawing every frame whole.
#include <vector>

#include "kit/draw_queue.h"
#include "kit/keys.h"
#include "kit/random.h"
#include "menu/menu.h"
#include "rules/round.h"
#include "screen_fixture.h"

namespace korvane {
namespace {

struct Step {
    const char* doing;
    int key;     // -1: none
    int held;    // frames the key is held
    int frames;  // frames in all
};

// A game played out, the payout table held and let go, the menu opened and pages visited.
const Step kSession[] = {
    {"bet phase", -1, 0, 5},           {"a game", kit::KEY_SPACE, 1, 160},
    {"payout table", kit::KEY_F, 20, 21}, {"payout table gone", -1, 0, 5},
    {"menu opening", kit::KEY_Z, 1, 40},  {"statistics page", kit::KEY_SPACE, 1, 50},
    {"back to the menu", kit::KEY_Z, 1, 40}, {"cursor down", kit::KEY_DOWN, 1, 3},
    {"title list", kit::KEY_SPACE, 1, 50}, {"next titles", kit::KEY_RIGHT, 1, 10},
    {"back to the menu", kit::KEY_Z, 1, 40}, {"menu closing", kit::KEY_Z, 1, 40},
};

std::vector<uint32_t> pixels() {
    const uint32_t* px = kit::screen_pixels();
    return std::vector<uint32_t>(px, px + kit::SCREEN_W * kit::SCREEN_H);
}

std::vector<uint32_t> draw(Game& g) {
    kit::clear_screen();
    draw_game_screen(g);
    return pixels();
}

struct KeptFrameTest : ScreenTest {};

TEST_F(KeptFrameTest, ASessionDrawnByChangesMatchesEveryFrameDrawnWhole) {
    kit::draw_log_stop();
    kit::random().seed(4357);
    g.scene = 1;
    g.play.credit = 1234;
    g.play.bet = 3;
    kit::render::forget_kept_frame();
    int frame = 0, wrong = 0;
    for (const Step& s : kSession)
        for (int k = 0; k < s.frames; ++k, ++frame) {
            if (s.key >= 0) g.key_hold[s.key] = k < s.held ? g.key_hold[s.key] + 1 : 0;
            if (g.scene == 2) {
                menu_update(g);
            } else {
                update_round(g);
                update_lamps(g, 0);
            }
            Game again = g;  // drawing moves the menu window on
            std::vector<uint32_t> by_changes = draw(g);
            kit::render::forget_kept_frame();
            std::vector<uint32_t> whole = draw(again);
            size_t i = 0;
            while (i < whole.size() && whole[i] == by_changes[i]) ++i;
            if (i < whole.size() && ++wrong <= 3)
                ADD_FAILURE() << s.doing << ", frame " << frame << ": first wrong pixel at (" << i % kit::SCREEN_W
                              << ", " << i / kit::SCREEN_W << ")";
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(g.scene, 1) << "the session ends back at the cabinet";
}

}  // namespace
}  // namespace korvane
