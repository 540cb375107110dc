// Screenshots (24-bit BMP files) and the debug text drawn over the frame.
#include "fixture.h"
#include "kit/debug.h"
#include "kit/file.h"

namespace {

uint32_t le32(const std::vector<uint8_t>& v, size_t at) {
    return v[at] | v[at + 1] << 8 | v[at + 2] << 16 | uint32_t(v[at + 3]) << 24;
}

TEST_F(GfxTest, ScreenshotIsABottomUpPaddedBmp) {
    kit::draw_box(0, 0, 800, 600, kit::colour(1, 2, 3), true);
    kit::draw_box(10, 20, 11, 21, kit::colour(200, 100, 50), true);  // top-left of the shot
    kit::draw_box(12, 22, 13, 23, kit::colour(9, 8, 7), true);       // bottom-right of the shot
    std::string file = dir.file("korvane0.bmp");
    write_bytes(file, std::vector<uint8_t>(5000, 0xEE));  // an older file of the same name
    ASSERT_EQ(kit::save_screenshot(file.c_str(), 10, 20, 13, 23), 0);
    std::vector<uint8_t> v = read_bytes(file);
    const uint32_t stride = 12;  // 3 pixels x 3 bytes, padded to 4
    ASSERT_EQ(v.size(), 54u + stride * 3);
    EXPECT_EQ(v[0], 'B');
    EXPECT_EQ(v[1], 'M');
    EXPECT_EQ(le32(v, 2), v.size());
    EXPECT_EQ(le32(v, 10), 54u);
    EXPECT_EQ(le32(v, 18), 3u);
    EXPECT_EQ(le32(v, 22), 3u);
    EXPECT_EQ(v[28], 24);
    // The last row in the file is the top of the shot: blue, green, red order.
    size_t top = 54 + 2 * stride;
    EXPECT_EQ(v[top], 50);
    EXPECT_EQ(v[top + 1], 100);
    EXPECT_EQ(v[top + 2], 200);
    EXPECT_EQ(v[54 + 6], 7);
    EXPECT_EQ(v[54 + 8], 9);
    EXPECT_EQ(v[54 + 9], 0) << "padding";
}

TEST_F(GfxTest, FullScreenshotSize) {
    std::string file = dir.file("full.bmp");
    ASSERT_EQ(kit::save_screenshot(file.c_str(), 0, 0, 800, 600), 0);
    EXPECT_EQ(read_bytes(file).size(), 54u + 2400u * 600u);
}

// A screenshot is put in place as the save is: a temporary file a killed write
// left behind is cleared, and nothing but the shot stays in the folder.
TEST_F(GfxTest, ScreenshotClearsWhatAKilledOneLeftAndLeavesNothingBeside) {
    std::string file = dir.file("korvane1.bmp");
    write_bytes(kit::replace_temporary(file), std::vector<uint8_t>(7, 0xEE));
    ASSERT_EQ(kit::save_screenshot(file.c_str(), 0, 0, 4, 4), 0);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"korvane1.bmp"});
    EXPECT_EQ(read_bytes(file).size(), 54u + 12u * 4);
}

TEST_F(GfxTest, ScreenshotFailuresGiveMinusOne) {
    EXPECT_EQ(kit::save_screenshot(dir.file("no/such/folder/a.bmp").c_str(), 0, 0, 800, 600), -1);
    EXPECT_EQ(kit::save_screenshot(dir.file("empty.bmp").c_str(), 10, 10, 10, 20), -1);
    EXPECT_EQ(kit::save_screenshot(nullptr, 0, 0, 800, 600), -1);
}

TEST_F(GfxTest, DebugOverlayShowsTheLastLines) {
    kit::debug_clear();
    kit::draw_debug_overlay();
    EXPECT_EQ(kit::screen_pixel(5, 8), 0u);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(kit::screen_pixel(x, y), 0u) << "nothing without debug text";
    kit::draw_log_start();
    kit::set_clip(500, 500, 600, 600);
    kit::set_blend(kit::BLEND_ALPHA, 0);
    kit::debug_print("get_winエラーです\n");
    kit::draw_debug_overlay();
    int lit = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) lit += kit::screen_pixel(x, y) != 0;
    EXPECT_GT(lit, 30) << "drawn whatever clip and blend the frame left";
    EXPECT_EQ(kit::draw_log_take().size(), 0u) << "the overlay is not part of the frame's calls";
    kit::draw_box(0, 0, 1, 1, 0, true);
    auto ops = kit::draw_log_take();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].clip_x1, 500) << "the frame's state is left as it was";
    EXPECT_EQ(ops[0].blend_mode, kit::BLEND_ALPHA);
    kit::debug_clear();
}

}  // namespace
