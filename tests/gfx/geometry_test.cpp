// Where pictures and boxes land: clip edges, box edges, stretching, mirroring and
// turning.
#include <limits>
#include <numbers>

#include "fixture.h"

namespace {

// Differs from the black of a cleared screen, so an untouched pixel can be told from one drawn
// black.
constexpr kit::Colour BG = 0x00102030;

// A picture whose every pixel is different: 0xFF000000 | (x << 8) | y.
int numbered_image(const TempDir& dir, int w, int h) {
    // The low byte holds y, so h may be at most 256 for the pixels to stay distinct. x may pass
    // 255 and then runs into the red byte: 599 gives 0x025700.
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[y * w + x] = 0xFF000000u | uint32_t(x << 8) | uint32_t(y);
    // The counter gives each picture its own file name, even when one test makes several.
    static int n = 0;
    return load_png(dir, "numbered" + std::to_string(n++) + ".png", w, h, px);
}

// What the screen should show for source pixel (x, y): the same number without the alpha byte,
// which screen_pixel does not return.
kit::Colour numbered(int x, int y) { return kit::Colour(x << 8 | y); }

// A clip of 10 to 20 lets through 10 up to 19 on both axes. The picture is larger than the clip on
// each side tested, so the edges seen are the clip's own.
TEST_F(GfxTest, ClipExcludesRightAndBottomEdges) {
    paint_screen(BG);
    int img = solid_image(dir, 30, 30, 0xFFFFFFFF);
    kit::set_clip(10, 10, 20, 20);
    kit::draw_image(0, 0, img);
    EXPECT_EQ(kit::screen_pixel(10, 10), 0xFFFFFFu);
    EXPECT_EQ(kit::screen_pixel(19, 19), 0xFFFFFFu);
    EXPECT_EQ(kit::screen_pixel(9, 10), BG);
    EXPECT_EQ(kit::screen_pixel(10, 9), BG);
    EXPECT_EQ(kit::screen_pixel(20, 19), BG);
    EXPECT_EQ(kit::screen_pixel(19, 20), BG);
    // The clip set above still applies. Black replaces the white at (15, 15), while (20, 15) keeps
    // the background.
    kit::draw_box(0, 0, 100, 100, 0, true);
    EXPECT_EQ(kit::screen_pixel(20, 15), BG) << "boxes are clipped too";
    EXPECT_EQ(kit::screen_pixel(15, 15), 0u);
}

// Cutting must not shift the picture: drawn at (-5, -7), its pixel (5, 7) lands on the screen's
// corner. At (790, 595) the last visible pixel is 799 - 790 = 9 across and 599 - 595 = 4 down.
TEST_F(GfxTest, PicturesOffScreenAreCut) {
    int img = numbered_image(dir, 20, 20);
    kit::draw_image(-5, -7, img);
    EXPECT_EQ(kit::screen_pixel(0, 0), numbered(5, 7));
    kit::draw_image(790, 595, img);
    EXPECT_EQ(kit::screen_pixel(799, 599), numbered(9, 4));
}

TEST_F(GfxTest, FilledBoxExcludesRightAndBottom) {
    paint_screen(BG);
    kit::draw_box(103, 5, 697, 8, 0xFFFFFF, true);
    int width = 0;
    // Counts the whole row, so a gap or a stray pixel anywhere along it changes the sum; 697 - 103
    // = 594.
    for (int x = 0; x < kit::SCREEN_W; ++x) width += kit::screen_pixel(x, 6) == 0xFFFFFFu;
    EXPECT_EQ(width, 594);
    EXPECT_EQ(kit::screen_pixel(103, 5), 0xFFFFFFu);
    EXPECT_EQ(kit::screen_pixel(696, 7), 0xFFFFFFu);
    EXPECT_EQ(kit::screen_pixel(697, 7), BG);
    EXPECT_EQ(kit::screen_pixel(103, 8), BG);
}

// The outline uses the same bounds as a filled box: its right column is 689 and its bottom row 53,
// one short of the coordinates given.
TEST_F(GfxTest, BoxOutlineIsOnePixelInside) {
    paint_screen(BG);
    kit::draw_box(110, 20, 690, 54, kit::colour(255, 0, 0), false);
    kit::Colour red = kit::colour(255, 0, 0);
    EXPECT_EQ(kit::screen_pixel(110, 20), red);
    EXPECT_EQ(kit::screen_pixel(689, 20), red);
    EXPECT_EQ(kit::screen_pixel(110, 53), red);
    EXPECT_EQ(kit::screen_pixel(689, 53), red);
    EXPECT_EQ(kit::screen_pixel(690, 30), BG);
    EXPECT_EQ(kit::screen_pixel(300, 54), BG);
    EXPECT_EQ(kit::screen_pixel(111, 21), BG) << "the inside stays";
}

// A 2 x 2 picture stretched to 4 x 6 makes each source pixel a block 2 wide and 3 tall. The
// colours therefore change between columns 11 and 12 and between rows 12 and 13, and the four
// checks outside find no spill.
TEST_F(GfxTest, StretchFillsTheRectangleExactly) {
    paint_screen(BG);
    std::vector<uint32_t> px = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    int img = load_png(dir, "quad.png", 2, 2, px);
    kit::draw_image_stretched(10, 10, 14, 16, img);
    EXPECT_EQ(kit::screen_pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(kit::screen_pixel(11, 12), 0xFF0000u);
    EXPECT_EQ(kit::screen_pixel(12, 10), 0x00FF00u);
    EXPECT_EQ(kit::screen_pixel(13, 12), 0x00FF00u);
    EXPECT_EQ(kit::screen_pixel(10, 13), 0x0000FFu);
    EXPECT_EQ(kit::screen_pixel(13, 15), 0xFFFFFFu);
    EXPECT_EQ(kit::screen_pixel(14, 15), BG);
    EXPECT_EQ(kit::screen_pixel(13, 16), BG);
    EXPECT_EQ(kit::screen_pixel(9, 10), BG);
    EXPECT_EQ(kit::screen_pixel(10, 9), BG);
}

TEST_F(GfxTest, StretchedStripRepeatsItsRowDown) {
    int sheet = numbered_image(dir, 600, 20);
    // A derived picture one row high, taken from row 9 of the sheet. Stretched to 60 rows, it must
    // repeat that row and never pick up its neighbours in the sheet, which the y in each pixel's
    // number would reveal.
    int strip = kit::derive_image(0, 9, 600, 1, sheet);
    ASSERT_NE(strip, -1);
    kit::draw_image_stretched(100, 200, 700, 260, strip);
    for (int y : {200, 230, 259}) {
        EXPECT_EQ(kit::screen_pixel(100, y), numbered(0, 9));
        EXPECT_EQ(kit::screen_pixel(699, y), numbered(599, 9));
    }
    EXPECT_EQ(kit::screen_pixel(400, 260), 0u);
}

// The mirrored picture keeps its place: columns 50 to 54 are filled, with source column 4 at x =
// 50 and column 0 at x = 54.
TEST_F(GfxTest, MirrorFlipsLeftToRightInPlace) {
    int img = numbered_image(dir, 5, 3);
    kit::draw_image_mirrored(50, 60, img);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(kit::screen_pixel(50 + x, 60 + y), numbered(4 - x, y));
    EXPECT_EQ(kit::screen_pixel(55, 60), 0u);
    EXPECT_EQ(kit::screen_pixel(49, 60), 0u);
}

struct TurnCase {
    int w, h;
};

class HalfTurn : public GfxTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(HalfTurn, LandsOnTheMirroredAndFlippedPixels) {
    auto [w, h] = GetParam();
    int img = numbered_image(dir, w, h);
    int cx = 400, cy = 305 + 110;
    // The angle is pi cut to 14 decimals, so its sine is tiny but not zero. The result must still
    // be pixel-exact, with no row or column lost to rounding.
    kit::draw_image_rotated(cx, cy, 1.0, 3.14159265358979, img);
    // Integer halves fix where odd sizes sit: a 5 x 3 picture around (400, 415) covers columns 398
    // to 402 and rows 414 to 416.
    int left = cx - w / 2, top = cy - h / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(kit::screen_pixel(left + x, top + y), numbered(w - 1 - x, h - 1 - y)) << x << "," << y;
    // Nothing outside the footprint.
    for (int x = left - 1; x <= left + w; ++x) {
        // The loop runs one column past each side, so the corners around the footprint are checked
        // too.
        EXPECT_EQ(kit::screen_pixel(x, top - 1), 0u);
        EXPECT_EQ(kit::screen_pixel(x, top + h), 0u);
    }
}

// Even sizes have their centre between pixels and odd sizes on one, which round differently; the
// long strip makes a small error in the angle add up over 600 columns.
INSTANTIATE_TEST_SUITE_P(Sizes, HalfTurn, ::testing::Values(TurnCase{6, 4}, TurnCase{5, 3}, TurnCase{600, 20}));

// Half of 8 x 6 is 4 and 3, so the top-left lands at (96, 97) and the last pixel at (103, 102), as
// a plain draw from that corner would give.
TEST_F(GfxTest, UnturnedRotationIsAPlainDrawAroundTheCentre) {
    int img = numbered_image(dir, 8, 6);
    kit::draw_image_rotated(100, 100, 1.0, 0.0, img);
    EXPECT_EQ(kit::screen_pixel(96, 97), numbered(0, 0));
    EXPECT_EQ(kit::screen_pixel(103, 102), numbered(7, 5));
    EXPECT_EQ(kit::screen_pixel(95, 97), 0u);
}

TEST_F(GfxTest, QuarterTurnIsClockwise) {
    // A 4 x 2 picture turned a quarter clockwise stands 2 wide and 4 tall, its top-left
    // pixel at the top-right.
    int img = numbered_image(dir, 4, 2);
    // The turned picture covers columns 99 and 100 and rows 98 to 101. The source's top row
    // becomes the right column read downwards, so (3, 0) ends at (100, 101).
    kit::draw_image_rotated(100, 100, 1.0, std::numbers::pi / 2, img);
    EXPECT_EQ(kit::screen_pixel(100, 98), numbered(0, 0));
    EXPECT_EQ(kit::screen_pixel(99, 98), numbered(0, 1));
    EXPECT_EQ(kit::screen_pixel(100, 101), numbered(3, 0));
    EXPECT_EQ(kit::screen_pixel(98, 100), 0u);
}

// At scale 2 the 10 x 10 picture becomes 20 x 20, reaching 10 pixels each way from (200, 200): 190
// to 209 on both axes.
TEST_F(GfxTest, ScaledRotationGrowsAboutTheCentre) {
    int img = solid_image(dir, 10, 10, 0xFFFFFFFF);
    kit::draw_image_rotated(200, 200, 2.0, 0.0, img);
    EXPECT_EQ(kit::screen_pixel(190, 190), 0xFFFFFFu);
    EXPECT_EQ(kit::screen_pixel(209, 209), 0xFFFFFFu);
    EXPECT_EQ(kit::screen_pixel(189, 200), 0u);
    EXPECT_EQ(kit::screen_pixel(210, 200), 0u);
}

}  // namespace

namespace {

TEST_F(GfxTest, ExtremeTurnsStayInsideTheScreen) {
    int img = solid_image(dir, 6, 4, 0xFFFFFFFF);
    // Vanishing, huge, zero, negative and non-finite scales, each paired with the angles below.
    // The loop has no expectations of its own; it requires only that each call returns without
    // crashing. The pixel checks follow it.
    const double scales[] = {1e-300,
                             1e-3,
                             0.5,
                             3.0,
                             1e12,
                             0.0,
                             -1.0,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    const double angles[] = {0.3, -7.0, 1e17, std::numeric_limits<double>::quiet_NaN()};
    for (double s : scales)
        for (double a : angles) kit::draw_image_rotated(400, 300, s, a, img);
    kit::draw_image_rotated(400, 300, 1e12, 0.3, img);
    EXPECT_EQ(kit::screen_pixel(0, 0), 0xFFFFFFu) << "a huge picture covers the screen";
    // The screen is white from the huge picture, so it must be cleared before black can mean that
    // nothing was drawn.
    kit::clear_screen();
    kit::draw_image_rotated(400, 300, 0.0, 0.0, img);
    kit::draw_image_rotated(400, 300, -1.0, 0.0, img);
    EXPECT_EQ(kit::screen_pixel(400, 300), 0u) << "no size draws nothing";
}

TEST_F(GfxTest, StretchedToNothingOrReversed) {
    std::vector<uint32_t> px = {0xFFFF0000, 0xFF0000FF};
    int img = load_png(dir, "pair.png", 2, 1, px);
    // Left and right are both 10, a width of zero, so even the pixel at the shared edge stays
    // black.
    kit::draw_image_stretched(10, 10, 10, 20, img);
    EXPECT_EQ(kit::screen_pixel(10, 10), 0u);
    // The ten columns are still 10 to 19, but the source runs backwards: its right pixel, blue,
    // fills the left half and red the right.
    kit::draw_image_stretched(20, 0, 10, 1, img);  // right edge left of the left edge: drawn reversed
    EXPECT_EQ(kit::screen_pixel(10, 0), 0x0000FFu);
    EXPECT_EQ(kit::screen_pixel(19, 0), 0xFF0000u);
}

}  // namespace

namespace {

TEST_F(GfxTest, FarOffPositionsDrawNothing) {
    int img = solid_image(dir, 6, 4, 0xFFFFFFFF);
    // Values at and near the limits of int, where adding a width or subtracting two edges would
    // overflow: INT32_MAX - INT32_MIN does not fit in 32 bits.
    const int far[] = {INT32_MIN, INT32_MIN + 3, -100000, 100000, INT32_MAX - 3, INT32_MAX};
    for (int a : far)
        for (int b : far) {
            kit::draw_image(a, b, img);
            kit::draw_image_mirrored(a, b, img);
            kit::draw_image_rotated(a, b, 1.0, 3.14159265358979, img);
            // Swapping a and b for the second corner gives empty, reversed and enormous
            // rectangles. With -100000 and 100000 the span reaches across the whole screen, so
            // clipping has to cope with more than pictures lying wholly outside.
            kit::draw_image_stretched(a, b, b, a, img);
            kit::draw_box(a, b, b, a, 0xFFFFFF, false);
        }
    // The largest box that int coordinates can describe. Its fill must be cut to the screen
    // without the width overflowing, and blue at the centre cannot be left over from the white
    // drawing above.
    kit::draw_box(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0x0000FF, true);
    EXPECT_EQ(kit::screen_pixel(400, 300), 0x0000FFu) << "a box over everything fills the screen";
}

}  // namespace
