// How a picture's pixel lands on the screen: alpha, blend value, tint, the
// transparency flag, and boxes under the blend mode.
#include "fixture.h"
#include "kit/draw/image.h"
#include "kit/draw/render.h"
#include "kit/draw/render_runs.h"

namespace {

struct BlendCase {
    const char* name;
    uint32_t src;  // 0xAARRGGBB
    kit::Colour dst;
    int mode, value;
    bool trans;
    kit::Colour expected;
};

class BlendTable : public GfxTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTable, PixelLandsAsComputed) {
    const BlendCase& c = GetParam();
    paint_screen(c.dst);
    int img = solid_image(dir, 2, 2, c.src);
    ASSERT_NE(img, -1);
    kit::set_blend(c.mode, c.value);
    kit::draw_image(10, 10, img, c.trans);
    EXPECT_EQ(kit::screen_pixel(10, 10), c.expected) << std::hex << kit::screen_pixel(10, 10);
    EXPECT_EQ(kit::screen_pixel(12, 10), c.dst) << "outside the picture";
}

// Expected values are round(src * a / 255 + dst * (255 - a) / 255) per channel, with
// a = round(alpha * value / 255) under blend mode 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlendTable,
    ::testing::Values(BlendCase{"opaque_no_blend", 0xFFC86432, 0x000A0B0C, 0, 0, true, 0x00C86432},
                      BlendCase{"half_alpha_over_black", 0x80FF0000, 0x00000000, 0, 0, true, 0x00800000},
                      BlendCase{"half_alpha_over_white", 0x800000FF, 0x00FFFFFF, 0, 0, true, 0x007F7FFF},
                      BlendCase{"transparent_pixel_keeps_screen", 0x00FFFFFF, 0x00123456, 0, 0, true, 0x00123456},
                      BlendCase{"blend_128_opaque", 0xFFC8C8C8, 0x00646464, 1, 128, true, 0x00969696},
                      BlendCase{"blend_100_over_own_alpha", 0x80C80000, 0x00640000, 1, 100, true, 0x00780000},
                      BlendCase{"blend_255_is_plain", 0xFF010203, 0x00FFFFFF, 1, 255, true, 0x00010203},
                      BlendCase{"blend_0_draws_nothing", 0xFFFFFFFF, 0x00204060, 1, 0, true, 0x00204060},
                      BlendCase{"no_trans_ignores_alpha", 0x00112233, 0x00FFFFFF, 0, 0, false, 0x00112233},
                      BlendCase{"reel_copy_42", 0xFFFFFFFF, 0x00969696, 1, 42, true, 0x00A7A7A7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GfxTest, TintMultipliesImagesOnly) {
    int img = solid_image(dir, 4, 4, 0xFFC86432);
    kit::set_tint(128, 255, 0);
    kit::draw_image(0, 0, img);
    // 200 * 128 / 255 = 100.4 -> 100; green unchanged; blue 0.
    EXPECT_EQ(kit::screen_pixel(1, 1), kit::colour(100, 100, 0));
    kit::draw_box(10, 10, 12, 12, kit::colour(200, 100, 50), true);
    EXPECT_EQ(kit::screen_pixel(10, 10), kit::colour(200, 100, 50)) << "boxes are not tinted";
    kit::set_tint(255, 255, 255);
    kit::draw_image(20, 0, img);
    EXPECT_EQ(kit::screen_pixel(20, 0), kit::colour(200, 100, 50));
}

TEST_F(GfxTest, TintAndBlendTogether) {
    paint_screen(kit::colour(0, 0, 0));
    int img = solid_image(dir, 2, 2, 0x80FFFFFF);  // white at alpha 128
    kit::set_tint(255, 0, 128);
    kit::set_blend(kit::BLEND_ALPHA, 255);
    kit::draw_image(0, 0, img);
    EXPECT_EQ(kit::screen_pixel(0, 0), kit::colour(128, 0, 64));
}

TEST_F(GfxTest, PartlyTransparentPictureBlendsPerPixel) {
    // A row mixing transparent, opaque and half-transparent pixels, as the symbols have.
    std::vector<uint32_t> px = {0x00FF0000, 0xFF00FF00, 0xFF00FF00, 0x800000FF, 0x00000000, 0xFFFFFFFF};
    int img = load_png(dir, "row.png", 6, 1, px);
    paint_screen(kit::colour(100, 100, 100));
    kit::draw_image(0, 0, img);
    EXPECT_EQ(kit::screen_pixel(0, 0), kit::colour(100, 100, 100));
    EXPECT_EQ(kit::screen_pixel(1, 0), kit::colour(0, 255, 0));
    EXPECT_EQ(kit::screen_pixel(2, 0), kit::colour(0, 255, 0));
    EXPECT_EQ(kit::screen_pixel(3, 0), kit::colour(50, 50, 178));
    EXPECT_EQ(kit::screen_pixel(4, 0), kit::colour(100, 100, 100));
    EXPECT_EQ(kit::screen_pixel(5, 0), kit::colour(255, 255, 255));
}

TEST_F(GfxTest, BoxesFollowTheBlendMode) {
    paint_screen(kit::colour(0, 0, 0));
    kit::set_blend(kit::BLEND_ALPHA, 200);
    kit::draw_box(0, 0, 10, 10, kit::colour(100, 100, 200), true);
    EXPECT_EQ(kit::screen_pixel(5, 5), kit::colour(78, 78, 157));
    kit::draw_box(20, 20, 30, 30, kit::colour(255, 0, 0), false);
    EXPECT_EQ(kit::screen_pixel(20, 20), kit::colour(200, 0, 0)) << "corners are blended once";
    EXPECT_EQ(kit::screen_pixel(29, 29), kit::colour(200, 0, 0));
}

}  // namespace

namespace {

uint32_t round_div255(uint32_t x) { return (x * 2 + 255) / 510; }

// The blend written out per channel, as a reference for the wide rows.
kit::Colour reference(uint32_t src, kit::Colour dst, int value, bool tint, int tr, int tg, int tb) {
    uint32_t a = round_div255((src >> 24) * uint32_t(value));
    kit::Colour out = 0;
    const int t[3] = {tb, tg, tr};
    for (int ch = 0; ch < 3; ++ch) {
        uint32_t s = (src >> (8 * ch)) & 255, d = (dst >> (8 * ch)) & 255;
        if (tint) s = round_div255(s * uint32_t(t[ch]));
        out |= round_div255(s * a + d * (255 - a)) << (8 * ch);
    }
    return out;
}

struct WideCase {
    int value;
    bool tint;
};

class WideRows : public GfxTest, public ::testing::WithParamInterface<WideCase> {};

// Long rows of mixed pixels go through the fast paths; every pixel must still match the
// arithmetic of a single pixel.
TEST_P(WideRows, MatchThePerPixelArithmetic) {
    auto [value, tint] = GetParam();
    const int w = 61, h = 3;
    std::vector<uint32_t> px(w * h);
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (uint32_t& p : px) {
        p = next();
        uint32_t pick = next() % 4;  // runs of clear, opaque and partial pixels
        if (pick == 0) p &= 0x00FFFFFF;
        if (pick == 1) p |= 0xFF000000;
    }
    for (int i = 10; i < 30; ++i) px[w + i] |= 0xFF000000;  // a long opaque run
    int img = load_png(dir, "wide.png", w, h, px);
    std::vector<kit::Colour> before(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            kit::Colour c = next() & 0xFFFFFF;
            kit::draw_box(x + 3, y + 5, x + 4, y + 6, c, true);
            before[y * w + x] = c;
        }
    kit::set_blend(kit::BLEND_ALPHA, value);
    if (tint) kit::set_tint(200, 90, 17);
    kit::draw_image(3, 5, img);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t s = px[y * w + x];
            kit::Colour want =
                (s >> 24) ? reference(s, before[y * w + x], value, tint, 200, 90, 17) : before[y * w + x];
            ASSERT_EQ(kit::screen_pixel(x + 3, y + 5), want) << x << "," << y << std::hex << " src " << s;
        }
}

INSTANTIATE_TEST_SUITE_P(Values, WideRows,
                         ::testing::Values(WideCase{255, false}, WideCase{168, false}, WideCase{42, false},
                                           WideCase{255, true}, WideCase{100, true}));

}  // namespace

namespace {

// Every alpha, source byte and screen byte through the row blenders, against the
// blend written out per channel: the vector forms rearrange the arithmetic, so each
// combination is checked rather than a sample. Rows are 256 pixels, screen byte i at
// pixel i in every channel (each channel a different permutation of 0..255).
uint32_t spread(uint32_t v) { return v | ((v ^ 0x55) << 8) | (((v * 7) & 255) << 16); }

// round_div255 of every product sum up to 255 * 255, looked up: these tests blend
// millions of pixels, and a division each is slow under the sanitizers.
const std::vector<uint8_t>& div255_table() {
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> t(255 * 255 + 1);
        for (uint32_t x = 0; x < t.size(); ++x) t[x] = uint8_t(round_div255(x));
        return t;
    }();
    return table;
}

uint32_t mix_reference(uint32_t s, uint32_t d, uint32_t a) {
    const std::vector<uint8_t>& div = div255_table();
    uint32_t out = 0;
    for (int sh = 0; sh < 24; sh += 8)
        out |= uint32_t(div[((s >> sh) & 255) * a + ((d >> sh) & 255) * (255 - a)]) << sh;
    return out;
}

// The widest row blenders the processor has, then AVX2, then SSE2.
using kit::render::Rows;

class RowBlenders : public ::testing::TestWithParam<Rows> {
protected:
    void SetUp() override {
        if (!kit::render::use_rows(GetParam())) GTEST_SKIP() << "the processor lacks these rows";
    }
    void TearDown() override { kit::render::use_rows(Rows::AVX2); }
};

TEST_P(RowBlenders, EveryAlphaSourceAndScreenByteBlendsExactly) {
    std::vector<uint32_t> row(256), src(256), line(256);
    for (int strength : {255, 168}) {
        for (uint32_t alpha = 0; alpha < 256; ++alpha) {
            for (uint32_t v = 0; v < 256; ++v) src[v] = alpha << 24 | spread(v);
            // At a scaled strength only the alpha's scaling is new: every fifth source byte.
            for (uint32_t s = 0; s < 256; s += strength == 255 ? 1 : 5) {
                // One source value for the row, against every screen value: rotate the sources.
                for (uint32_t i = 0; i < 256; ++i) row[i] = spread(i);
                for (uint32_t i = 0; i < 256; ++i) line[i] = src[(s + i) & 255];
                kit::render::blend_row_alpha(row.data(), line.data(), 256, strength);
                uint32_t a = strength == 255 ? alpha : round_div255(alpha * uint32_t(strength));
                for (uint32_t i = 0; i < 256; ++i) {
                    uint32_t want = a == 0 ? spread(i) : mix_reference(line[i], spread(i), a);
                    if (row[i] != want) {  // (the assertion alone, for every pixel, is slow)
                        ASSERT_EQ(row[i], want) << "alpha " << alpha << " strength " << strength << " pixel " << i;
                    }
                }
            }
        }
    }
}

// A row of one repeated soft pixel (the reel blinds) is one soft run: every alpha,
// source byte and screen byte through it as well.
TEST_P(RowBlenders, EverySolidRunAlphaSourceAndScreenByteBlendsExactly) {
    kit::render::Bitmap b;
    b.w = b.h = 256;
    b.px.resize(256 * 256);
    std::vector<int> rows(256);
    for (int r = 0; r < 256; ++r) rows[size_t(r)] = r;
    std::vector<uint32_t> screen(size_t(kit::SCREEN_W) * 256);
    for (int strength : {255, 168}) {
        for (uint32_t alpha = 1; alpha < 255; ++alpha) {
            // Row s is the source value s, repeated: one run of one pixel.
            for (uint32_t s = 0; s < 256; ++s)
                for (uint32_t i = 0; i < 256; ++i) b.px[s * 256 + i] = alpha << 24 | spread(s);
            kit::render::index_runs(b);
            ASSERT_TRUE(b.runs.size() == 256 && b.runs[0].soft) << "each row one soft run";
            for (int r = 0; r < 256; ++r)
                for (uint32_t i = 0; i < 256; ++i) screen[size_t(r) * kit::SCREEN_W + i] = spread(i);
            kit::render::draw_runs(kit::render::RunsJob{&b, rows.data(), 256, screen.data(), 0, 256},
                                   kit::render::Paint{strength, false, 255, 255, 255});
            uint32_t a = strength == 255 ? alpha : round_div255(alpha * uint32_t(strength));
            for (uint32_t s = 0; s < 256; ++s)
                for (uint32_t i = 0; i < 256; ++i) {
                    uint32_t got = screen[size_t(s) * kit::SCREEN_W + i], want = mix_reference(spread(s), spread(i), a);
                    if (got != want) {
                        ASSERT_EQ(got, want)
                            << "alpha " << alpha << " strength " << strength << " source " << s << " pixel " << i;
                    }
                }
        }
    }
}

TEST_P(RowBlenders, EveryCoverageColourAndScreenByteBlendsExactly) {
    // Rows of a full screen width apart, as the glyph rows are drawn.
    std::vector<uint32_t> screen(size_t(kit::SCREEN_W) * 256);
    std::vector<uint8_t> cover(256 * 256);
    for (int r = 0; r < 256; ++r)
        for (int i = 0; i < 256; ++i) cover[size_t(r) * 256 + i] = uint8_t(r + 37 * i);
    for (int strength : {255, 168}) {
        for (uint32_t s = 0; s < 256; s += strength == 255 ? 1 : 5) {
            for (int r = 0; r < 256; ++r)
                for (uint32_t i = 0; i < 256; ++i) screen[size_t(r) * kit::SCREEN_W + i] = spread(i);
            kit::render::coverage_rect(screen.data(), cover.data(), 256, 256, 256, spread(s), strength);
            for (int r = 0; r < 256; ++r)
                for (uint32_t i = 0; i < 256; ++i) {
                    uint32_t c = cover[size_t(r) * 256 + i];
                    uint32_t a = strength == 255 ? c : round_div255(c * uint32_t(strength));
                    uint32_t want = mix_reference(spread(s), spread(i), a);
                    if (screen[size_t(r) * kit::SCREEN_W + i] != want) {
                        ASSERT_EQ(screen[size_t(r) * kit::SCREEN_W + i], want)
                            << "colour " << s << " coverage " << c << " strength " << strength << " pixel " << i;
                    }
                }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, RowBlenders, ::testing::Values(Rows::AVX2, Rows::SSE2),
                         [](const auto& info) { return std::string(info.param == Rows::AVX2 ? "avx2" : "sse2"); });

}  // namespace
