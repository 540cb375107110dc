// Real frames drawn with the frame's calls waiting and drawn together (where a call
// skips what later solid pixels hide) come out the same to the bit as drawing every
// call at once, and make the same recorded calls.
#include <vector>

#include "kit/draw/draw_queue.h"
#include "kit/keys.h"
#include "menu/menu.h"
#include "screen_fixture.h"

namespace korvane {
namespace {

struct Frame {
    const char* name;
    void (*set)(Game&);
};

const Frame kFrames[] = {
    {"bet phase", [](Game&) {}},
    {"spinning reels",
     [](Game& g) {
         g.round_phase = PHASE_SPIN;
         for (int r = 0; r < 3; ++r) g.reels[r].spin_state = REEL_SPINNING, g.reels[r].position = 400 + 97 * r;
     }},
    {"payout table", [](Game& g) { g.key_hold[kit::KEY_F] = 5; }},
    {"menu page 0", [](Game& g) { g.scene = SCENE_MENU, g.menu_page = MENU_MAIN; }},
    {"menu page 1", [](Game& g) { g.scene = SCENE_MENU, g.menu_page = MENU_STATISTICS; }},
    {"menu page 2", [](Game& g) { g.scene = SCENE_MENU, g.menu_page = MENU_TITLES; }},
    {"menu page 3", [](Game& g) { g.scene = SCENE_MENU, g.menu_page = MENU_OPTIONS; }},
    {"menu page 4", [](Game& g) { g.scene = SCENE_MENU, g.menu_page = MENU_MACHINE_SETTING; }},
    {"menu page 5", [](Game& g) { g.scene = SCENE_MENU, g.menu_page = MENU_AUTO_PLAY; }},
    {"menu opening", [](Game& g) { g.scene = SCENE_MENU, g.menu_page = MENU_MAIN, g.menu_frames = 3; }},
};

struct FramePixelsTest : ScreenTest {
    void TearDown() override {
        kit::render::set_deferred(true);
        ScreenTest::TearDown();
    }

    // The frame's pixels and its recorded calls, drawn one way.
    std::pair<std::vector<uint32_t>, std::vector<kit::DrawOp>> draw(Game g, bool deferred) {
        kit::render::set_deferred(deferred);
        take();
        kit::clear_screen();
        tick_menu_window(g);  // as the frame loop does before drawing
        draw_game_screen(g);
        auto ops = take();
        const uint32_t* px = kit::screen_pixels();
        return {std::vector<uint32_t>(px, px + kit::SCREEN_W * kit::SCREEN_H), ops};
    }
};

TEST_F(FramePixelsTest, EveryRealFrameMatchesDrawingEachCallAtOnce) {
    for (const Frame& f : kFrames) {
        Game base = g;
        base.scene = SCENE_SLOT_GAME;
        base.play.credit = 1234;
        base.play.bet = 3;
        for (auto& l : base.lamps) l.on = 1;
        set_lamp_colours_by_level(base, 1);
        f.set(base);
        if (base.scene == 2) {
            base.menu_height = menu_target_height(base);
            if (base.menu_frames == 0) base.menu_window = WINDOW_OPEN;
        }
        auto [at_once, at_once_ops] = draw(base, false);
        auto [together, together_ops] = draw(base, true);
        ASSERT_EQ(at_once_ops.size(), together_ops.size()) << f.name;
        for (size_t i = 0; i < at_once_ops.size(); ++i) EXPECT_EQ(at_once_ops[i].op, together_ops[i].op) << f.name;
        int differ = 0, first = -1;
        for (size_t i = 0; i < at_once.size(); ++i)
            if (at_once[i] != together[i]) differ += 1, first = first < 0 ? int(i) : first;
        EXPECT_EQ(differ, 0) << f.name << ": first at (" << first % kit::SCREEN_W << ", " << first / kit::SCREEN_W
                             << ")";
    }
}

}  // namespace
}  // namespace korvane
