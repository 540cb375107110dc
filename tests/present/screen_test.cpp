/*
 * Checks the machine's screen through the recorded drawing calls instead of pixels. Each test sets
 * up the game it copied from the fixture, runs one drawing step or the whole screen, and takes the
 * log, where every entry carries its position together with the blend, tint and clip in force at
 * that moment. The order of entries matters as much as their values, since later calls cover
 * earlier ones. One test adds a probe image after each step to see whether any drawing state was
 * left behind.
 */
#include <cmath>
#include <functional>

#include "kit/keys.h"
#include "rules/reels.h"
#include "screen_fixture.h"

namespace korvane {
namespace {

TEST_F(ScreenTest, CreditIsRightAlignedWithoutLeadingZerosAndTheBetSitsOneLower) {
    struct Case {
        int credit, bet;
        std::vector<std::pair<int, int>> digits;
    };  // (x, digit)
    // Digits are listed from the units leftwards, 40 pixels apart: 12345 puts 5 at 299 and 1 at
    // 139. A credit of 0 still shows one digit.
    const Case cases[] = {
        {0, 0, {{299, 0}}},
        {12345, 9, {{299, 5}, {259, 4}, {219, 3}, {179, 2}, {139, 1}}},
        {1000, 3, {{299, 0}, {259, 0}, {219, 0}, {179, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.credit);
        g.play.credit = c.credit;
        g.play.bet = c.bet;
        kit::draw_log_take();
        draw_counters(g);
        auto ops = only(take(), "image");
        // The extra call is the bet, which is drawn before the credit, so credit digit i is entry
        // i + 1.
        ASSERT_EQ(ops.size(), c.digits.size() + 1);
        EXPECT_EQ(ops[0].handle, g.digit_images[c.bet]);
        EXPECT_EQ(ops[0].x1, 725);
        EXPECT_EQ(ops[0].y1, 546);
        for (size_t i = 0; i < c.digits.size(); ++i) {
            EXPECT_EQ(ops[i + 1].handle, g.digit_images[c.digits[i].second]);
            EXPECT_EQ(ops[i + 1].x1, c.digits[i].first);
            EXPECT_EQ(ops[i + 1].y1, 545);
        }
    }
}

// The symbol draws of one reel window, in order.
std::vector<kit::DrawOp> symbols_in_window(const ScreenTest& t, const std::vector<kit::DrawOp>& ops, int r) {
    // The reels share their symbol pictures, so the left edge is what tells one window's draws
    // from another's.
    std::vector<kit::DrawOp> out;
    for (const auto& o : ops)
        if (o.op == "image" && t.piece_of(o.handle) >= 0 && o.x1 == REEL_LEFT[r]) out.push_back(o);
    return out;
}

TEST_F(ScreenTest, ReelsAtRestShowThreeOpaqueSymbolsInsideTheirWindows) {
    // A stop of 20 makes the cell below run past the end of the strip, which covers the
    // wrap-round.
    const int stops[3] = {0, 14, 20};
    for (int r = 0; r < 3; ++r) g.reels[r] = Reel{stops[r] * CELL_PX, REEL_STOPPED, stops[r]};
    draw_reels(g);
    auto ops = take();
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        auto syms = symbols_in_window(*this, ops, r);
        ASSERT_EQ(syms.size(), 3u);
        const int below = (stops[r] + 2) % STRIP_CELLS, above = (stops[r] + 20) % STRIP_CELLS;
        const int cells[3] = {below, stops[r], above};
        // Symbols are drawn from the bottom up, 171 apart. The outer two are cut by the window:
        // the top one covers 88 to 209, and the clip at 172 leaves its last 37 rows.
        const int ys[3] = {430, 259, 88};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(syms[i].y1, ys[i]);
            EXPECT_EQ(piece_of(syms[i].handle), strip_symbol(r, cells[i]) - 1);
            EXPECT_EQ(syms[i].blend_mode, kit::BLEND_NONE);
            EXPECT_EQ(syms[i].clip_x1, REEL_LEFT[r]);
            EXPECT_EQ(syms[i].clip_y1, 172);
            EXPECT_EQ(syms[i].clip_x2, REEL_LEFT[r] + 177);
            EXPECT_EQ(syms[i].clip_y2, 466);
        }
        auto blind = of_handle(ops, g.real_blind_image);
        ASSERT_EQ(blind.size(), 3u);
        EXPECT_EQ(blind[r].x1, REEL_LEFT[r]);
        EXPECT_EQ(blind[r].y1, 172);
        EXPECT_EQ(blind[r].clip_x1, REEL_LEFT[r]);
    }
    // The centre reel's own symbol, the black wild, in the middle of its window.
    EXPECT_EQ(piece_of(symbols_in_window(*this, ops, 1)[1].handle), symbol::BLACK_WILD - 1);
    // Each window is filled grey before its symbols.
    int boxes = 0;
    // The expected left edge moves on with each match, so the fills have to come in reel order.
    // The remainder keeps the index in range after the third, and a fourth fill would still be
    // counted and fail the test.
    for (const auto& o : ops)
        if ((o.op == "box" || o.op == "fill") && o.x1 == REEL_LEFT[boxes % 3] && o.y1 == 172 && o.y2 == 466) {
            EXPECT_EQ(o.colour, kit::colour(150, 150, 150));
            ++boxes;
        }
    EXPECT_EQ(boxes, 3);
}

TEST_F(ScreenTest, SpinningReelsDrawFourCopiesFromFaintestAboveToMostOpaqueBelow) {
    // Cell 3 (odd), 40 pixels on: top offset 25.
    g.reels[0] = Reel{3 * CELL_PX + 40, REEL_SPINNING, 0};
    // A reel that is stopping is drawn with the same four copies as one at full spin.
    g.reels[1] = Reel{7 * CELL_PX, REEL_STOPPING, 0};
    draw_reels(g);
    auto ops = take();
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        auto syms = symbols_in_window(*this, ops, r);
        ASSERT_FALSE(syms.empty());
        ASSERT_EQ(syms.size() % 4, 0u);
        // Each symbol takes four entries in a row, each copy 25 lower than the one before, with
        // alpha 42, 84, 126 and 168.
        for (size_t i = 0; i < syms.size(); i += 4) {
            for (int j = 0; j < 4; ++j) {
                EXPECT_EQ(syms[i + j].blend_mode, kit::BLEND_ALPHA);
                EXPECT_EQ(syms[i + j].blend_value, 42 * (j + 1));
                EXPECT_EQ(syms[i + j].y1, syms[i].y1 + 25 * j);
                EXPECT_EQ(syms[i + j].handle, syms[i].handle);
            }
        }
    }
    // Reel 0: q = 3; cell 5 below the window is blank, so the first symbol is cell 4
    // at 40 + 0 - 25 - 121 + 415.
    auto syms0 = symbols_in_window(*this, ops, 0);
    EXPECT_EQ(syms0[0].y1, 309);
    EXPECT_EQ(piece_of(syms0[0].handle), strip_symbol(0, 4) - 1);
    // The blind goes on without blending.
    for (const auto& b : of_handle(ops, g.real_blind_image)) EXPECT_EQ(b.blend_mode, kit::BLEND_NONE);
}

TEST_F(ScreenTest, CabinetDrawsBacklightLampsBackgroundAndTranslucentCovers) {
    // Lamp 3 is on the ring and lamp 41 is one of the red ones. The rest stay dark and must draw
    // nothing, which the exact count of calls checks.
    g.lamps[3].on = 1;
    g.lamps[41].on = 1;
    draw_cabinet(g);
    auto ops = take();
    int lw = 0, lh = 0, tw = 0, th = 0;
    kit::image_size(g.lamp_image, &lw, &lh);
    kit::image_size(g.title_image, &tw, &th);
    struct Want {
        const char* op;
        int handle, x, y, blend, tint_g;
    };
    // Lamps are centred on their position: lamp 3 is at y = 631 - 31 * 3 = 538, less half the
    // picture's height. The green tint of 0 marks red lamp 41 and must be back at 255 for the
    // background. The rotated picture is placed by its centre, hence half the title's size is
    // added.
    const Want want[] = {
        {"image", g.light_image, 20, 10, 0, 255},
        {"image", g.lamp_image, 10 - lw / 2, 631 - 93 - lh / 2, 0, 255},
        {"image", g.lamp_image, 385 - lw / 2, 85 - lh / 2, 0, 0},
        {"image", g.back_image, 0, 0, 0, 255},
        {"image", g.sidelamp_image, 0, 0, 100, 255},
        {"mirrored", g.sidelamp_image, 780, 0, 100, 255},
        {"image", g.line_images[0], 22, 299, 150, 255},
        {"image", g.title_image, 20, 20, 200, 255},
        {"rotated", g.wild_w_image, 20 + tw / 2, 20 + th / 2, 150, 255},
    };
    ASSERT_EQ(ops.size(), std::size(want));
    for (size_t i = 0; i < ops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ops[i].op, want[i].op);
        EXPECT_EQ(ops[i].handle, want[i].handle);
        EXPECT_EQ(ops[i].x1, want[i].x);
        EXPECT_EQ(ops[i].y1, want[i].y);
        EXPECT_EQ(ops[i].blend_value, want[i].blend);
        EXPECT_EQ(ops[i].tint_g, want[i].tint_g);
    }
    EXPECT_EQ(ops.back().scale, 1.0);
    EXPECT_EQ(ops.back().angle, 0.0);
}

TEST_F(ScreenTest, EveryStepLeavesBlendTintAndClipReset) {
    // The game is set so that the steps have something to tint, blend or clip; a step with nothing
    // to draw could not leave any state behind.
    for (auto& l : g.lamps) l.on = 1;
    g.lamps[5].green = 0;
    for (auto& r : g.reels) r = Reel{500, REEL_SPINNING, 0};
    g.banner_mode = BANNER_WIN;
    g.play.win = 300;
    g.play.combo = 3;
    g.play.credit = 77;
    g.key_hold[kit::KEY_F] = 1;
    g.notice_state = 10;
    const std::pair<const char*, std::function<void(Game&)>> steps[] = {
        {"cabinet", draw_cabinet},     {"banner", draw_banner},       {"counters", draw_counters},
        {"reels", draw_reels},         {"front", draw_cabinet_front}, {"payout table", draw_payout_table},
        {"notice", draw_title_notice},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step(g);
        // The step's own calls are dropped, leaving the probe alone in the log with whatever state
        // the step left.
        kit::draw_log_take();
        kit::draw_image(0, 0, g.back_image);  // a probe
        auto ops = take();
        ASSERT_EQ(ops.size(), 1u);
        expect_plain_state(ops[0]);
    }
}

TEST_F(ScreenTest, GameScreenIsBuiltBackToFront) {
    g.key_hold[kit::KEY_F] = 1;
    g.notice_state = 100;
    draw_game_screen(g);
    auto ops = take();
    const int order[] = {g.light_image,         g.back_image,     g.digit_images[0],   g.real_blind_image,
                         g.frame_image,         g.line_images[1], g.divvy_frame_image, g.divvy_frame_any_image,
                         g.title_back_images[0]};
    // The search only moves forward, so a picture drawn too early is not found again. Other calls
    // may lie between the listed ones, and after one miss the later handles fail as well.
    size_t at = 0;
    for (int handle : order) {
        while (at < ops.size() && !(ops[at].handle == handle && ops[at].op != "string")) ++at;
        EXPECT_LT(at, ops.size()) << "handle " << handle << " missing or out of order";
    }
    auto front = of_handle(ops, g.frame_image);
    // The search above accepts repeats, so the front frame and the overlay are each checked to be
    // drawn exactly once.
    ASSERT_EQ(front.size(), 1u);
    EXPECT_EQ(front[0].x1, 0);
    auto overlay = of_handle(ops, g.line_images[1]);
    ASSERT_EQ(overlay.size(), 1u);
    EXPECT_EQ(overlay[0].x1, 119);
    EXPECT_EQ(overlay[0].y1, 309);
}

}  // namespace
}  // namespace korvane
