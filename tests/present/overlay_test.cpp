// The payout table and the title notice, drawn over the machine.
#include "kit/font.h"
#include "kit/keys.h"
#include "rules/titles.h"
#include "screen_fixture.h"

namespace korvane {
namespace {

TEST_F(ScreenTest, PayoutTableOnlyWhileFIsHeld) {
    draw_payout_table(g);
    EXPECT_TRUE(take().empty());
    // The hold count is what matters, not a fresh press: 40 frames in, the table is still drawn.
    g.key_hold[kit::KEY_F] = 40;
    draw_payout_table(g);
    EXPECT_FALSE(take().empty());
}

TEST_F(ScreenTest, PayoutTableCellsSitOnTheirRows) {
    g.key_hold[kit::KEY_F] = 1;
    draw_payout_table(g);
    auto ops = take();
    int w = 0, h = 0;
    ASSERT_TRUE(kit::image_size(g.divvy_frame_image, &w, &h));
    // The frame is centred on x = 400 with its bottom at y = 600; the cells start 4 pixels in from
    // its top left corner.
    const int bx = 404 - w / 2, by = 604 - h;

    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops.front().handle, g.divvy_frame_image);
    EXPECT_EQ(ops.front().x1, 400 - w / 2);
    EXPECT_EQ(ops.front().y1, 600 - h);
    EXPECT_EQ(ops.back().handle, g.divvy_frame_any_image);
    EXPECT_EQ(ops.back().x1, 400 - w / 2);
    EXPECT_EQ(ops.back().y1, 600 - h);

    // column_x is an offset within a row and piece an index into symbol_images, in the order the
    // cells are drawn.
    struct Cell {
        int row, column_x, piece;
    };
    const Cell want[] = {
        {0, 0, 5},   {0, 90, 6},  {0, 180, 5}, {1, 0, 5},   {1, 90, 5},  {1, 180, 5}, {2, 0, 4},
        {2, 90, 4},  {2, 180, 4}, {3, 0, 3},   {3, 90, 3},  {3, 180, 3}, {4, 40, 4},  {4, 130, 3},
        {5, 180, 8}, {6, 0, 2},   {6, 90, 2},  {6, 180, 2}, {7, 0, 1},   {7, 90, 1},  {7, 180, 1},
        {8, 0, 0},   {8, 90, 0},  {8, 180, 0}, {9, 0, 0},   {9, 90, 1},  {9, 180, 2}, {10, 0, 7},
    };
    auto cells = only(ops, "stretched");
    ASSERT_EQ(cells.size(), std::size(want));
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = want[i];
        SCOPED_TRACE(testing::Message() << "row " << c.row << " at " << c.column_x);
        // Rows 0 to 5 fill the left half, and rows 6 and up start again at the top, 400 to the
        // right. Row 7 at 90 is thus at (bx + 490, by + 67).
        const int x = bx + c.column_x + (c.row >= 6 ? 400 : 0), y = by + 67 * (c.row % 6);
        EXPECT_EQ(piece_of(cells[i].handle), c.piece);
        EXPECT_EQ(cells[i].x1, x);
        EXPECT_EQ(cells[i].y1, y);
        EXPECT_EQ(cells[i].x2, x + 89);
        EXPECT_EQ(cells[i].y2, y + 62);
    }
}

TEST_F(ScreenTest, NoticeSlidesInStaysAndSlidesOutOverSixHundredTwentyNineFrames) {
    g.notice_page = 2;
    g.notice_slot = 3;
    g.notice_state = 1;
    const std::string text = std::string("称号ゲット!! ") + title_catalogue[2][3].name;
    const int text_x = 400 - kit::string_width(text, g.font_20_edge) / 2;
    int frames = 0;
    // The limit of 700 ends the loop if the notice never finishes, so that the frame count below
    // fails instead of the test hanging.
    while (g.notice_state > 0 && frames < 700) {
        // Read before the tick, since the frame is drawn from the state as it was then.
        const int t = g.notice_state;
        draw_title_notice(g);
        tick_title_notice(g);
        ++frames;
        auto ops = take();
        SCOPED_TRACE(t);
        ASSERT_EQ(ops.size(), 2u);
        // The plate is at -29 for t = 1, reaches 0 at t = 30, rests there to t = 600, and is back
        // at -29 for t = 629. The tick after that sets the state to 0.
        const int plate_y = t < 30 ? t - 30 : t < 600 ? 0 : 600 - t;
        EXPECT_EQ(ops[0].handle, g.title_back_images[2]);
        EXPECT_EQ(ops[0].x1, 120);
        EXPECT_EQ(ops[0].y1, plate_y);
        EXPECT_EQ(ops[1].op, "string");
        EXPECT_EQ(ops[1].text, text);
        EXPECT_EQ(ops[1].x1, text_x);
        EXPECT_EQ(ops[1].y1, plate_y + 5);
        EXPECT_EQ(ops[1].colour, kit::colour(255, 255, 255));
        EXPECT_EQ(ops[1].edge, kit::colour(100, 100, 100));
    }
    EXPECT_EQ(frames, 629);
    EXPECT_EQ(g.notice_state, 0);
    draw_title_notice(g);
    EXPECT_TRUE(take().empty());
}

TEST_F(ScreenTest, PendingNoticeWaitsUnseen) {
    // A negative state is a notice that is waiting: nothing is drawn, and the tick must not count
    // it towards 0, which would lose it.
    g.notice_state = -1;
    draw_title_notice(g);
    tick_title_notice(g);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(g.notice_state, -1);
}

}  // namespace
}  // namespace korvane
