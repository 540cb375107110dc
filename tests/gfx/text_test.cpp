// Text: the game's fonts, their widths, where a string lands, Japanese glyphs, edges.
#include <algorithm>

#include "fixture.h"

namespace {

// The bounds start inside out: both minimums at 1 << 20, beyond any screen coordinate, and both
// maximums at -1. The first pixel found therefore sets all four, and x2 below zero is enough to
// tell that none was.
struct Box {
    int x1 = 1 << 20, y1 = 1 << 20, x2 = -1, y2 = -1;  // inclusive bounds of changed pixels
    bool empty() const { return x2 < 0; }
};

// Scans the whole screen for pixels that differ from the one background colour, so the screen must
// hold nothing but that colour before the text is drawn.
Box changed_pixels(kit::Colour background) {
    Box b;
    for (int y = 0; y < kit::SCREEN_H; ++y)
        for (int x = 0; x < kit::SCREEN_W; ++x)
            if (kit::screen_pixel(x, y) != background) {
                b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y);
                b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
            }
    return b;
}

// Counts exact matches only; a pixel blended between two colours belongs to neither count.
int count_colour(kit::Colour c) {
    int n = 0;
    for (int i = 0; i < kit::SCREEN_W * kit::SCREEN_H; ++i) n += kit::screen_pixels()[i] == c;
    return n;
}

class TextTest : public GfxTest {
protected:
    // Fonts go before the base fixture is torn down, so no test inherits a handle from the one
    // before.
    void TearDown() override {
        kit::release_all_fonts();
        GfxTest::TearDown();
    }
};

TEST_F(TextTest, WidthGrowsWithTheString) {
    int f = kit::create_font("MSゴシック", 20, 2, -1);
    ASSERT_NE(f, -1);
    EXPECT_EQ(kit::string_width("", f), 0);
    int one = kit::string_width("W", f);
    EXPECT_GT(one, 0);
    EXPECT_GT(kit::string_width("WIN : 10  PAID : 0", f), kit::string_width("WIN : 10", f));
    // Exactly double, so nothing is added per string or between letters.
    EXPECT_EQ(kit::string_width("WW", f), 2 * one);
    EXPECT_GT(kit::string_width("統計データ", f), kit::string_width("統計", f));
}

TEST_F(TextTest, PleaseBetLandsInItsBox) {
    int f = kit::create_font("MSゴシック", 20, 2, -1);
    int w = kit::string_width("PLEASE BET", f);
    EXPECT_GT(w, 60);
    EXPECT_LT(w, 140);
    // Centres the text on column 529: a width of 100 would start it at 479.
    int x = 529 - w / 2, y = 535;
    // The edge colour is 0, the same as the blank screen, so the bounds and counts below see only
    // the letters.
    kit::draw_string(x, y, "PLEASE BET", kit::colour(200, 255, 255), f, 0);
    Box b = changed_pixels(0);
    ASSERT_FALSE(b.empty());
    EXPECT_GE(b.x1, x);
    // Strictly less, because Box bounds are inclusive: the last column the text may touch is x + w
    // - 1.
    EXPECT_LT(b.x2, x + w);
    EXPECT_GE(b.y1, y);
    EXPECT_LT(b.y2, y + 20);
    EXPECT_GT(b.y2 - b.y1, 10) << "capitals stand over half the size";
    EXPECT_LE(b.y1, y + 6) << "the capitals start near the top";
    // A plain font is not anti-aliased: only the text colour appears.
    int text = count_colour(kit::colour(200, 255, 255));
    int other = kit::SCREEN_W * kit::SCREEN_H - text - count_colour(0);
    EXPECT_GT(text, 50);
    EXPECT_EQ(other, 0);
}

TEST_F(TextTest, EdgedFontDrawsTheEdgeColourAroundTheText) {
    int f = kit::create_font("MSゴシック", 30, 4, kit::FONT_ANTIALIAS_EDGE);
    ASSERT_NE(f, -1);
    kit::Colour bg = kit::colour(100, 100, 200);
    paint_screen(bg);
    kit::draw_string(100, 100, "I", kit::colour(255, 255, 255), f, kit::colour(255, 0, 0));
    EXPECT_GT(count_colour(kit::colour(255, 0, 0)), 10);
    EXPECT_GT(count_colour(kit::colour(255, 255, 255)), 10);
    // Left of the letter's stroke comes the edge before any background.
    for (int y = 105; y < 125; ++y) {
        // Walks right from the string's left end to the first pixel that isn't background. A row
        // that reaches column 140 without one has no stroke and is skipped.
        int x = 100;
        while (x < 140 && kit::screen_pixel(x, y) == bg) ++x;
        if (x < 140 && kit::screen_pixel(x + 1, y) == kit::colour(255, 255, 255)) {
            EXPECT_NE(kit::screen_pixel(x, y), kit::colour(255, 255, 255)) << "row " << y;
        }
    }
}

TEST_F(TextTest, JapaneseMenuTextRenders) {
    int f = kit::create_font("MSゴシック", 30, 4, kit::FONT_ANTIALIAS_EDGE);
    ASSERT_NE(f, -1);
    const char* lines[] = {"統計データ", "起動時からのデータ", "称号ゲット!! 初めての一歩", "通常時最大連荘"};
    kit::draw_box(0, 0, kit::SCREEN_W, kit::SCREEN_H, kit::colour(100, 100, 200), true);
    int y = 50;
    for (const char* s : lines) {
        int w = kit::string_width(s, f);
        EXPECT_GT(w, 60) << s;
        kit::draw_string(400 - w / 2, y, s, kit::colour(255, 255, 255), f, kit::colour(100, 100, 100));
        y += 40;
    }
    // Each line has white glyph pixels of its own (the face has the glyphs, not boxes).
    for (int row = 0; row < 4; ++row) {
        int white = 0;
        // Lines stand 40 rows apart and each is searched over 30, so the bands never overlap: row
        // 2 covers rows 130 to 159.
        for (int yy = 50 + row * 40; yy < 80 + row * 40; ++yy)
            for (int x = 0; x < kit::SCREEN_W; ++x) white += kit::screen_pixel(x, yy) == 0xFFFFFFu;
        EXPECT_GT(white, 100) << lines[row];
    }
    // For looking at: the rendered lines.
    kit::save_screenshot((std::string(KORVANE_BUILD_DIR) + "/gfx_japanese_text.bmp").c_str(), 0, 0, 800, 220);
}

TEST_F(TextTest, DifferentGlyphsDrawDifferently) {
    int f = kit::create_font("MSゴシック", 20, 4, kit::FONT_ANTIALIAS_EDGE);
    kit::draw_string(0, 0, "統", 0xFFFFFF, f, 0);
    // The rows are copied out because the clear and the second draw change the screen. Both glyphs
    // are drawn at the same spot, so only their shapes can make the copies differ.
    std::vector<uint32_t> a(kit::screen_pixels(), kit::screen_pixels() + 30 * kit::SCREEN_W);
    kit::clear_screen();
    kit::draw_string(0, 0, "計", 0xFFFFFF, f, 0);
    std::vector<uint32_t> b(kit::screen_pixels(), kit::screen_pixels() + 30 * kit::SCREEN_W);
    EXPECT_NE(a, b);
}

TEST_F(TextTest, TextHonoursClipAndBlend) {
    int f = kit::create_font("MSゴシック", 40, 4, kit::FONT_ANTIALIAS_EDGE);
    kit::set_clip(0, 0, 10, 600);
    kit::draw_string(0, 0, "MMMM", 0xFFFFFF, f, 0xFF0000);
    EXPECT_EQ(changed_pixels(0).x2 < 10, true);
    // Both the clip and the first text must be gone before the blend check, since a leftover pixel
    // would count as changed.
    kit::reset_draw_state();
    kit::clear_screen();
    kit::set_blend(kit::BLEND_ALPHA, 0);
    kit::draw_string(0, 0, "MMMM", 0xFFFFFF, f, 0xFF0000);
    EXPECT_TRUE(changed_pixels(0).empty());
}

TEST_F(TextTest, FarOffTextDrawsNothing) {
    int f = kit::create_font("MSゴシック", 20, 4, kit::FONT_ANTIALIAS_EDGE);
    // Near the int limits, adding an advance or a height to the position would overflow. With y at
    // 0 the rows are on the screen, so x alone has to keep the text off it.
    for (int x : {INT32_MIN, -70000, 70000, INT32_MAX - 5})
        for (int y : {INT32_MIN, 0, INT32_MAX - 5}) kit::draw_string(x, y, "PLEASE BET 統計", 0xFFFFFF, f, 0xFF0000);
    EXPECT_TRUE(changed_pixels(0).empty());
}

TEST_F(TextTest, StringsAreRecorded) {
    int f = kit::create_font("MSゴシック", 20, 4, kit::FONT_ANTIALIAS_EDGE);
    kit::draw_log_start();
    kit::draw_string(105, 445, "コメント", 0xFFFFFF, f, kit::colour(100, 100, 100));
    // A draw with the invalid handle -1 is still logged, which is why two calls are expected.
    kit::draw_string(0, 0, "lost", 0xFFFFFF, -1, 0);
    auto ops = kit::draw_log_take();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].op, "string");
    EXPECT_EQ(ops[0].text, "コメント");
    EXPECT_EQ(ops[0].handle, f);
    EXPECT_EQ(ops[0].edge, kit::colour(100, 100, 100));
    EXPECT_EQ(ops[1].handle, -1);
}

TEST_F(TextTest, BadFontArgumentsFail) {
    // An unknown font type is refused, while an unknown face name below still gives a usable font.
    EXPECT_EQ(kit::create_font("MSゴシック", 20, 4, 7), -1);
    int f = kit::create_font("no such face at all", 20, 4, 0);
    EXPECT_NE(f, -1) << "an unknown face falls back to a Japanese one";
    EXPECT_GT(kit::string_width("あ", f), 0);
}

TEST_F(TextTest, MalformedUtf8DoesNotStopTheString) {
    int f = kit::create_font("MSゴシック", 20, 2, -1);
    // E3 81 begins a three-byte character whose last byte never comes. "CD" is a separate literal
    // because a hex escape takes in every hex digit after it, and C and D are both hex digits.
    std::string broken = std::string("AB\xE3\x81", 4) + "CD";
    // Wider than the four letters alone, so the broken bytes take up room of their own.
    EXPECT_GT(kit::string_width(broken, f), kit::string_width("ABCD", f));
    kit::draw_string(0, 0, broken, 0xFFFFFF, f, 0);
    EXPECT_FALSE(changed_pixels(0).empty());
}

}  // namespace
