// Pixel work off (headless runs): every draw call keeps its record and the draw
// state, text keeps its widths, and no pixel changes; a screenshot frame draws for real.
#include <cmath>
#include <vector>

#include "fixture.h"

namespace {

class NoPixelsTest : public GfxTest {
protected:
    // Both tests end with pixel work off and a font still alive, so these are put back before the
    // base class tears down.
    void TearDown() override {
        kit::set_pixel_work(true);
        kit::release_all_fonts();
        GfxTest::TearDown();
    }
    // One of every kind of draw call, under blend, tint and clip.
    void frame(int picture, int font) {
        // Drawn under whatever state the caller left. The tint and clip set below are still in
        // force on return, so reset_draw_state must come before another frame, or this first
        // picture would be recorded and painted differently.
        kit::draw_image(10, 10, picture);
        kit::set_blend(kit::BLEND_ALPHA, 128);
        kit::draw_image_stretched(100, 100, 180, 150, picture);
        kit::set_tint(255, 0, 0);
        kit::draw_image_mirrored(200, 10, picture);
        kit::draw_image_rotated(300, 300, 1.5, 0.7, picture);
        kit::set_clip(0, 0, 400, 400);
        // The clip ends before y = 400, so this box is recorded but paints nothing.
        kit::draw_box(20, 400, 300, 500, kit::colour(0, 255, 0), true);
        kit::draw_box(20, 300, 300, 390, kit::colour(0, 0, 255), false);
        kit::set_blend(kit::BLEND_NONE, 0);
        kit::draw_string(50, 350, "WIN : 10 統計", kit::colour(255, 255, 255), font, kit::colour(0, 0, 0));
    }
    std::vector<uint32_t> pixels() const {
        // A copy, since the pointer leads to the live screen that later calls change.
        return std::vector<uint32_t>(kit::screen_pixels(), kit::screen_pixels() + kit::SCREEN_W * kit::SCREEN_H);
    }
};

bool same_ops(const std::vector<kit::DrawOp>& a, const std::vector<kit::DrawOp>& b) {
    // Equal lengths keep b[i] in range below. Entries are compared in order, and a field counts
    // only if it is named in the condition.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const kit::DrawOp &x = a[i], &y = b[i];
        if (x.op != y.op || x.handle != y.handle || x.x1 != y.x1 || x.y1 != y.y1 || x.x2 != y.x2 || x.y2 != y.y2 ||
            x.blend_mode != y.blend_mode || x.blend_value != y.blend_value || x.tint_r != y.tint_r ||
            x.tint_g != y.tint_g || x.clip_x2 != y.clip_x2 || x.text != y.text || x.colour != y.colour)
            return false;
    }
    return true;
}

TEST_F(NoPixelsTest, DrawCallsKeepTheirRecordAndStateButTouchNoPixel) {
    int picture = solid_image(dir, 40, 30, 0xC0FF8000u);
    int font = kit::create_font("MSゴシック", 20, 2, kit::FONT_ANTIALIAS_EDGE);
    ASSERT_GE(picture, 0);
    ASSERT_GE(font, 0);
    const int width = kit::string_width("WIN : 10 統計", font);

    kit::draw_log_start();
    frame(picture, font);
    auto drawn = kit::draw_log_take();
    auto drawn_pixels = pixels();

    kit::reset_draw_state();
    kit::clear_screen();
    paint_screen(kit::colour(9, 9, 9));
    const auto before = pixels();
    // If the grey screen equalled the drawn frame, the later check for unchanged pixels could not
    // tell drawing from not drawing.
    ASSERT_NE(before, drawn_pixels);
    kit::set_pixel_work(false);
    // With pixel work off even the clear must leave the grey standing, as the copy was taken
    // before it.
    kit::clear_screen();
    kit::draw_log_start();
    frame(picture, font);
    EXPECT_TRUE(same_ops(kit::draw_log_take(), drawn));
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(kit::string_width("WIN : 10 統計", font), width);
}

TEST_F(NoPixelsTest, AScreenshotFrameIsDrawnForRealUntilTheNextClear) {
    int picture = solid_image(dir, 40, 30, 0xC0FF8000u);
    int font = kit::create_font("MSゴシック", 20, 2, kit::FONT_ANTIALIAS_EDGE);
    frame(picture, font);
    const auto drawn = pixels();

    kit::reset_draw_state();
    // The grey must be gone from the result, which shows that draw_pixels_this_frame really clears
    // although the clear just before it did nothing.
    paint_screen(kit::colour(9, 9, 9));
    kit::set_pixel_work(false);
    kit::clear_screen();
    kit::draw_pixels_this_frame();  // clears, then draws for real
    frame(picture, font);
    EXPECT_EQ(pixels(), drawn);
    // The exception covers one frame only and leaves the setting itself off.
    EXPECT_FALSE(kit::pixel_work());

    kit::reset_draw_state();
    kit::clear_screen();  // the next frame is back to no pixel work
    // The white box would cover the first picture at (10, 10), so an unchanged screen proves that
    // neither the clear nor the box painted.
    kit::draw_box(0, 0, 100, 100, kit::colour(255, 255, 255), true);
    EXPECT_EQ(pixels(), drawn);
}

}  // namespace
