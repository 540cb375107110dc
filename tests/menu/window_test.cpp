/*
 * Checks the menu window's opening and closing animation, its frame, and the moment its contents
 * appear. A frame is tick_menu_window, which moves the height, followed by menu_window_draw, which
 * draws at that height. Setting menu_anim and putting menu_window to WINDOW_MOVING starts a
 * movement, and the tests then step frames until that state changes. Draw operations pile up in a
 * shared log, so draw_log_take is called before a measured stretch to drop older ones.
 */
#include "draw_fixture.h"

namespace korvane::test {
namespace {

// The height depends on the page, its screen index and whether auto play is on. The frame count is
// the smallest n with n * (n + 1) >= height: for 180, 12 * 13 = 156 falls short and 13 * 14 = 182
// reaches it, so 13 frames.
struct WindowCase {
    int page, index, auto_play, height, frames;
};

class WindowAnimation : public MenuDrawTest, public ::testing::WithParamInterface<WindowCase> {};

// The window opens by 2, 4, 6, ... pixels a frame and closes the same way; the
// navigation may read keys again only once it stands still.
TEST_P(WindowAnimation, OpensAndClosesInTheSameNumberOfFrames) {
    const WindowCase& c = GetParam();
    g.scene = SCENE_MENU;
    g.menu_page = static_cast<MenuPage>(c.page);
    g.menu_page_index = c.index;
    g.play.auto_play = AutoPlay(c.auto_play);
    g.menu_anim = MENU_OPENING;
    g.menu_window = WINDOW_MOVING;
    g.menu_frames = 0;
    int frames = 0;
    kit::draw_log_take();
    // The limit of 100 keeps a window that never settles from hanging the test; the frame count
    // check then fails instead.
    while (g.menu_window == WINDOW_MOVING && frames < 100) {
        tick_menu_window(g);
        menu_window_draw(g);
        ++frames;
        // The page's texts come with the frame that reaches the full height, not before.
        bool texts = !of(kit::draw_log_take(), "string").empty();
        EXPECT_EQ(texts, g.menu_window != WINDOW_MOVING) << "frame " << frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(g.menu_height, c.height);
    EXPECT_EQ(g.menu_height_speed, 0);
    EXPECT_EQ(g.menu_window, WINDOW_OPEN);
    EXPECT_EQ(g.menu_frames, 1);  // counted for the drawn frame

    // Closing starts from the full height that the first loop left behind, so the two halves must
    // stay in this order.
    g.menu_anim = MENU_CLOSING;
    g.menu_window = WINDOW_MOVING;
    g.menu_frames = 0;
    frames = 0;
    while (g.menu_window == WINDOW_MOVING && frames < 100) {
        tick_menu_window(g);
        menu_window_draw(g);
        ++frames;
        EXPECT_TRUE(of(kit::draw_log_take(), "string").empty()) << "closing frame " << frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(g.menu_height, 0);
    // The speed must be back at 0, or the next opening would not start with a step of 2.
    EXPECT_EQ(g.menu_height_speed, 0);
    EXPECT_EQ(g.menu_window, WINDOW_CLOSED);
}

// Page 5 with auto play on has the same height on both screens, 70, because both show the same
// notice.
INSTANTIATE_TEST_SUITE_P(Menu, WindowAnimation,
                         ::testing::Values(WindowCase{0, 0, 0, 280, 17}, WindowCase{1, 0, 0, 350, 19},
                                           WindowCase{1, 1, 0, 350, 19}, WindowCase{2, 3, 0, 340, 18},
                                           WindowCase{3, 0, 0, 220, 15}, WindowCase{4, 0, 0, 180, 13},
                                           WindowCase{4, 1, 0, 20, 4}, WindowCase{5, 0, 0, 120, 11},
                                           WindowCase{5, 1, 0, 70, 8}, WindowCase{5, 0, 1, 70, 8},
                                           WindowCase{5, 1, 1, 70, 8}));

TEST_F(MenuDrawTest, MainWindowHeightsFrameByFrame) {
    open_menu();
    std::vector<int> heights;
    while (g.menu_window == WINDOW_MOVING) {
        tick_menu_window(g);
        menu_window_draw(g);
        heights.push_back(g.menu_height);
    }
    std::vector<int> expected;
    // The steps 2 + 4 + ... + 2n add up to n * (n + 1), which gives 272 after 16 frames. The 17th
    // step would reach 306, so it is cut to the window's 280.
    for (int n = 1; n <= 16; ++n) expected.push_back(n * (n + 1));
    expected.push_back(280);
    EXPECT_EQ(heights, expected);

    g.menu_anim = MENU_CLOSING;
    g.menu_window = WINDOW_MOVING;
    g.menu_frames = 0;
    heights.clear();
    while (g.menu_window == WINDOW_MOVING) {
        tick_menu_window(g);
        menu_window_draw(g);
        heights.push_back(g.menu_height);
    }
    expected.clear();
    // The same sums are taken off 280: 8 pixels are left after 16 frames, and the last step stops
    // at 0 instead of going below it.
    for (int n = 1; n <= 16; ++n) expected.push_back(280 - n * (n + 1));
    expected.push_back(0);
    EXPECT_EQ(heights, expected);
}

TEST_F(MenuDrawTest, ContentsOnlyInTheFrameTheWindowReachesItsHeight) {
    open_menu();
    kit::draw_log_take();
    int frame_no = 0;
    while (g.menu_window == WINDOW_MOVING) {
        tick_menu_window(g);
        menu_window_draw(g);
        ++frame_no;
        auto ops = kit::draw_log_take();
        // The box looked for is the cursor on row 0, so a cursor drawn too early is caught as well
        // as a text.
        bool contents = !of(ops, "string").empty() || has_cursor(ops, 120, 153, 680, 197);
        EXPECT_EQ(contents, g.menu_window != WINDOW_MOVING) << "frame " << frame_no;
        EXPECT_FALSE(of(ops, "fill").empty()) << "frame " << frame_no;  // the window itself
    }
    EXPECT_EQ(frame_no, 17);

    g.menu_anim = MENU_CLOSING;
    g.menu_window = WINDOW_MOVING;
    g.menu_frames = 0;
    frame_no = 0;
    while (g.menu_window == WINDOW_MOVING) {
        tick_menu_window(g);
        menu_window_draw(g);
        ++frame_no;
        auto ops = kit::draw_log_take();
        EXPECT_TRUE(of(ops, "string").empty()) << "closing frame " << frame_no;
        // Earlier closing frames may still draw the shrinking window; at height 0 even its frame
        // has to be gone.
        if (g.menu_window == WINDOW_CLOSED) {
            EXPECT_TRUE(ops.empty()) << "the last closing frame draws nothing";
        }
    }
}

TEST_F(MenuDrawTest, WindowFrameAroundTheScreenMiddle) {
    g.scene = SCENE_MENU;
    g.menu_page = MENU_OPTIONS;
    // 220 is this page's full height, so the tick leaves the window standing and half of it, 110,
    // lies on either side of y 300.
    g.menu_height = 220;
    g.menu_window = WINDOW_OPEN;
    kit::draw_log_take();
    tick_menu_window(g);
    menu_window_draw(g);
    auto ops = kit::draw_log_take();
    ASSERT_GE(ops.size(), 4u);
    const auto& fill = ops[0];
    EXPECT_EQ(fill.op, "fill");
    EXPECT_EQ(fill.x1, 103);
    // The fill reaches 7 pixels beyond the strip at top and bottom: 183 to 417 against 190 to 410.
    EXPECT_EQ(fill.y1, 293 - 110);
    EXPECT_EQ(fill.x2, 697);
    EXPECT_EQ(fill.y2, 307 + 110);
    EXPECT_EQ(fill.colour, kit::colour(100, 100, 200));
    EXPECT_EQ(fill.blend_mode, 1);
    EXPECT_EQ(fill.blend_value, 200);

    EXPECT_EQ(ops[1].op, "stretched");
    EXPECT_EQ(ops[1].handle, g.menu_strip_image);
    // The fill is blended, and the mode must be back at 0 here or the strip would be drawn
    // see-through too.
    EXPECT_EQ(ops[1].blend_mode, 0);
    EXPECT_EQ(std::vector<int>({ops[1].x1, ops[1].y1, ops[1].x2, ops[1].y2}), std::vector<int>({100, 190, 700, 410}));
    EXPECT_EQ(ops[2].op, "image");
    EXPECT_EQ(ops[2].handle, g.menu_frame_image);
    EXPECT_EQ(ops[2].x1, 100);
    EXPECT_EQ(ops[2].y1, 180);
    // The bottom edge is the top edge's image turned by half a circle.
    EXPECT_EQ(ops[3].op, "rotated");
    EXPECT_EQ(ops[3].handle, g.menu_frame_image);
    EXPECT_EQ(ops[3].x1, 400);
    EXPECT_EQ(ops[3].y1, 415);
    EXPECT_DOUBLE_EQ(ops[3].angle, 3.14159265358979);
    EXPECT_DOUBLE_EQ(ops[3].scale, 1.0);
    EXPECT_EQ(g.menu_window, WINDOW_OPEN);
    EXPECT_EQ(g.menu_frames, 1);
}

TEST_F(MenuDrawTest, NothingOutsideTheMenuScene) {
    g.scene = SCENE_SLOT_GAME;
    g.menu_height = 280;
    g.menu_frames = 5;
    // An opening is set up on purpose: outside the menu scene the tick must leave the height and
    // the frame count alone, and the draw must log nothing.
    g.menu_anim = MENU_OPENING;
    kit::draw_log_take();
    tick_menu_window(g);
    menu_window_draw(g);
    EXPECT_TRUE(kit::draw_log_take().empty());
    EXPECT_EQ(g.menu_frames, 5);
    EXPECT_EQ(g.menu_height, 280);
}

}  // namespace
}  // namespace korvane::test
