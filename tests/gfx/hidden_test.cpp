// Covers over a picture: only what a call paints solid whatever lies beneath hides
// what is under it. Each case draws a striped picture under a cover and looks at a
// pixel the cover leaves to what lies under it (soft, blended, clipped, gapped or
// outline covers), and at one it hides; the frame drawn from the list must equal the
// frame drawn call by call, and the pixel left to the stripes must show them.
#include "fixture.h"
#include "kit/draw/draw_queue.h"

namespace {

constexpr int W = 40, H = 20;
constexpr uint32_t kCoverColour = 0xFF3060A0u;

struct Case {
    const char* name;
    void (*cover)(int picture);  // draws the cover at (100, 100)
    int px, py;                  // a pixel the stripes must still reach
    bool hides;                  // and whether (100, 100) itself is hidden
};

struct Pictures {
    int solid = -1, soft = -1, gapped = -1;
} g_pics;

const Case kCases[] = {
    {"opaque picture", [](int) { kit::draw_image(100, 100, g_pics.solid); }, 99, 100, true},
    {"picture with soft pixels", [](int) { kit::draw_image(100, 100, g_pics.soft); }, 100, 100, false},
    {"opaque picture blended at 254",
     [](int) {
         kit::set_blend(kit::BLEND_ALPHA, 254);
         kit::draw_image(100, 100, g_pics.solid);
     },
     100, 100, false},
    {"opaque picture tinted at full strength",
     [](int) {
         kit::set_tint(200, 100, 50);
         kit::draw_image(100, 100, g_pics.solid);
     },
     100 + W, 100, true},
    {"opaque picture clipped to its left half",
     [](int) {
         kit::set_clip(0, 0, 100 + W / 2, kit::SCREEN_H);
         kit::draw_image(100, 100, g_pics.solid);
     },
     100 + W / 2, 105, true},
    {"opaque picture with a clear gap in its rows", [](int) { kit::draw_image(100, 100, g_pics.gapped); }, 120, 105,
     true},
    {"opaque picture drawn without its alpha, a soft one", [](int) { kit::draw_image(100, 100, g_pics.soft, false); },
     100 + W, 100, true},
    {"filled box", [](int) { kit::draw_box(100, 100, 100 + W, 100 + H, 0x3060A0, true); }, 99, 100, true},
    {"filled box blended at 200",
     [](int) {
         kit::set_blend(kit::BLEND_ALPHA, 200);
         kit::draw_box(100, 100, 100 + W, 100 + H, 0x3060A0, true);
     },
     110, 110, false},
    {"box outline", [](int) { kit::draw_box(100, 100, 100 + W, 100 + H, 0x3060A0, false); }, 110, 110, true},
    {"mirrored opaque picture", [](int) { kit::draw_image_mirrored(100, 100, g_pics.solid); }, 99, 100, true},
};

class HiddenTest : public GfxTest {
protected:
    int stripes = -1;

    void SetUp() override {
        GfxTest::SetUp();
        // Opaque and soft stripes down the rows, each row in colours of its own: a row
        // drawn from the wrong place shows.
        std::vector<uint32_t> px(size_t(W + 20) * (H + 20));
        for (size_t i = 0; i < px.size(); ++i) {
            uint32_t row = uint32_t(i / (W + 20)) * 0x030507u;
            px[i] = (i / 3 % 2) ? 0xFF000000u | ((0xE0C020u ^ row) & 0xFFFFFF)
                                : 0x80000000u | ((0x208040u ^ row) & 0xFFFFFF);
        }
        stripes = load_png(dir, "stripes.png", W + 20, H + 20, px);
        g_pics.solid = solid_image(dir, W, H, kCoverColour);
        g_pics.soft = solid_image(dir, W, H, 0x80000000u | (kCoverColour & 0xFFFFFF));
        std::vector<uint32_t> gap(size_t(W) * H, kCoverColour);
        for (int y = 0; y < H; ++y)
            for (int x = 18; x < 23; ++x) gap[size_t(y) * W + x] = 0;
        g_pics.gapped = load_png(dir, "gapped.png", W, H, gap);
    }
    void TearDown() override {
        kit::render::set_deferred(true);
        GfxTest::TearDown();
    }

    // The frame: a grey screen, the stripes from (90, 90), the cover; with or without the stripes.
    std::vector<uint32_t> frame(const Case& c, bool deferred, bool with_stripes) {
        kit::render::set_deferred(deferred);
        kit::clear_screen();
        paint_screen(0x808080);
        if (with_stripes) kit::draw_image(90, 90, stripes);
        c.cover(stripes);
        kit::reset_draw_state();
        const uint32_t* s = kit::screen_pixels();
        return std::vector<uint32_t>(s, s + kit::SCREEN_W * kit::SCREEN_H);
    }
};

TEST_F(HiddenTest, OnlySolidFullStrengthPixelsHideWhatIsUnder) {
    for (const Case& c : kCases) {
        std::vector<uint32_t> at_once = frame(c, false, true), together = frame(c, true, true);
        std::vector<uint32_t> bare = frame(c, true, false);
        EXPECT_TRUE(at_once == together) << c.name;
        size_t probe = size_t(c.py) * kit::SCREEN_W + size_t(c.px), corner = 100 * kit::SCREEN_W + 100;
        EXPECT_NE(together[probe], bare[probe])
            << c.name << ": the stripes must show at (" << c.px << ", " << c.py << ")";
        EXPECT_EQ(together[corner] == bare[corner], c.hides) << c.name;
    }
}

}  // namespace
