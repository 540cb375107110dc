// Loading pictures: whole, cut into cells, derived; what a bad file or a bad handle
// does; and the recording of drawing calls.
#include <filesystem>
#include <fstream>

#include "hostile_files.h"
#include "kit/limits.h"

#include "fixture.h"

namespace {

// A sheet whose pixel at (x, y) is 0xFF000000 | x << 12 | y.
std::vector<uint32_t> sheet_pixels(int w, int h) {
    // x takes bits 12 to 23 and y the low 12, so a pixel names its own position as long as neither
    // side exceeds 4096. (177, 121) gives 0xFF000000 | 177 << 12 | 121.
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[y * w + x] = 0xFF000000u | uint32_t(x) << 12 | uint32_t(y);
    return px;
}

TEST_F(GfxTest, LoadedPictureKeepsItsPixelsAndAlpha) {
    // Row by row: clear, half clear, opaque, and nearly clear with alpha 1, which must still keep
    // its exact colour.
    std::vector<uint32_t> px = {0x00000000, 0x80FF8040, 0xFF123456, 0x01020304};
    int img = load_png(dir, "four.png", 2, 2, px);
    ASSERT_NE(img, -1);
    int w = 0, h = 0;
    EXPECT_TRUE(kit::image_size(img, &w, &h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    for (int i = 0; i < 4; ++i) {
        uint32_t got = 0;
        EXPECT_TRUE(kit::image_pixel(img, i % 2, i / 2, &got));
        // A pixel with alpha 0 is held only to its alpha; its colour is left open because it can
        // never show.
        if (px[i] >> 24) {
            EXPECT_EQ(got, px[i]);
        } else {
            EXPECT_EQ(got >> 24, 0u);
        }
    }
    // x = 2 is one past the last column of a picture 2 wide.
    EXPECT_FALSE(kit::image_pixel(img, 2, 0, nullptr));
}

TEST_F(GfxTest, CellsAreCutLeftToRightThenDown) {
    // 531 x 363 is exactly 3 x 177 by 3 x 121, so the nine cells use up the sheet with nothing
    // left over.
    std::string file = write_png(dir, "symbol.png", 531, 363, sheet_pixels(531, 363));
    int cells[9];
    ASSERT_EQ(kit::load_image_cells(file.c_str(), 9, 3, 3, 177, 121, cells), 0);
    uint32_t p = 0;
    ASSERT_TRUE(kit::image_pixel(cells[4], 0, 0, &p));
    EXPECT_EQ(p, 0xFF000000u | 177u << 12 | 121u) << "cell 4 starts at (177, 121)";
    // Cell 5 is column 2, row 1, and this is its last pixel: x = 2 * 177 + 176 = 530, y = 121 +
    // 120 = 241.
    ASSERT_TRUE(kit::image_pixel(cells[5], 176, 120, &p));
    EXPECT_EQ(p, 0xFF000000u | 530u << 12 | 241u);
    // Cell 6 opens the third row, so it starts at x = 0, y = 2 * 121 = 242. Cutting down the
    // columns first would put it elsewhere.
    ASSERT_TRUE(kit::image_pixel(cells[6], 0, 0, &p));
    EXPECT_EQ(p, 0xFF000000u | 0u << 12 | 242u);
    int w = 0, h = 0;
    EXPECT_TRUE(kit::image_size(cells[8], &w, &h));
    EXPECT_EQ(w, 177);
    EXPECT_EQ(h, 121);
    // Drawing a cell must apply the same offset as reading it. The screen holds no alpha, hence
    // the mask on the expected value.
    kit::draw_image(0, 0, cells[4]);
    EXPECT_EQ(kit::screen_pixel(0, 0), (177u << 12 | 121u) & 0xFFFFFFu);
}

TEST_F(GfxTest, CellsLargerThanTheSheetFailWhole) {
    std::string file = write_png(dir, "small.png", 100, 100, sheet_pixels(100, 100));
    // The 7s show that a failed call overwrites each entry with -1. Two cells of 60 need 120
    // pixels of a sheet 100 wide, while the height, 2 * 50, fits; no cell is handed out, not even
    // the first, which would fit alone.
    int cells[4] = {7, 7, 7, 7};
    EXPECT_EQ(kit::load_image_cells(file.c_str(), 4, 2, 2, 60, 50, cells), -1);
    for (int c : cells) EXPECT_EQ(c, -1);
    // Here the 2 x 2 grid of 50 x 50 cells fits the sheet exactly, so asking for five cells is the
    // only reason to fail.
    int more[5];
    EXPECT_EQ(kit::load_image_cells(file.c_str(), 5, 2, 2, 50, 50, more), -1) << "more cells than the grid";
}

TEST_F(GfxTest, DerivedStripSharesTheSourcePixels) {
    int frame = load_png(dir, "menu_frame.png", 600, 20, sheet_pixels(600, 20));
    // Row 9 alone, at full width. Row 0 of the strip is therefore row 9 of the source.
    int strip = kit::derive_image(0, 9, 600, 1, frame);
    ASSERT_NE(strip, -1);
    int w = 0, h = 0;
    kit::image_size(strip, &w, &h);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 1);
    uint32_t a = 0, b = 0;
    ASSERT_TRUE(kit::image_pixel(strip, 321, 0, &a));
    ASSERT_TRUE(kit::image_pixel(frame, 321, 9, &b));
    EXPECT_EQ(a, b);
    // The source has a row 10, but reads are bounded by the strip's own height of 1.
    EXPECT_FALSE(kit::image_pixel(strip, 0, 1, &a));
    // A derived picture of a derived picture adds the offsets; the pixels outlive the source.
    int inner = kit::derive_image(300, 0, 10, 1, strip);
    // The source goes before the inner picture is read, so its pixels must live as long as some
    // derived picture uses them, though the source's own handle is dead at once.
    kit::delete_image(frame);
    EXPECT_FALSE(kit::image_size(frame, &w, &h));
    // Offsets add up: (0, 0) of the inner picture is (300, 0) of the strip and (300, 9) of the
    // source.
    ASSERT_TRUE(kit::image_pixel(inner, 0, 0, &a));
    EXPECT_EQ(a, 0xFF000000u | 300u << 12 | 9u);
    // 595 + 10 = 605, past the strip's width of 600. The next call has a width of 0, which is
    // refused too.
    EXPECT_EQ(kit::derive_image(595, 0, 10, 1, strip), -1) << "past the right edge";
    EXPECT_EQ(kit::derive_image(0, 0, 0, 1, strip), -1);
}

TEST_F(GfxTest, BadHandlesDoNothing) {
    paint_screen(0x00123456);
    // Zero is as invalid as -1, so a handle left at 0 draws nothing; 987654 stands for a number
    // never handed out.
    for (int h : {-1, 0, 987654}) {
        kit::draw_image(0, 0, h);
        kit::draw_image_stretched(0, 0, 50, 50, h);
        kit::draw_image_mirrored(0, 0, h);
        kit::draw_image_rotated(50, 50, 1.0, 3.14159265358979, h);
        kit::draw_string(0, 0, "PLEASE BET", 0xFFFFFF, h, 0);
        // Starting from 5 shows that a failed image_size writes 0 rather than leaving the caller's
        // old value.
        int w = 5, hh = 5;
        EXPECT_FALSE(kit::image_size(h, &w, &hh));
        EXPECT_EQ(w, 0);
        EXPECT_EQ(kit::derive_image(0, 0, 1, 1, h), -1);
        EXPECT_EQ(kit::string_width("PLEASE BET", h), 0);
        kit::delete_image(h);
        kit::delete_font(h);
    }
    // The region takes in the 50 x 50 stretched target and the start of the text. ASSERT ends the
    // test at the first changed pixel instead of reporting thousands.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 110; ++x) ASSERT_EQ(kit::screen_pixel(x, y), 0x00123456u);
}

TEST_F(GfxTest, DeletedHandleStaysInvalid) {
    int a = solid_image(dir, 2, 2, 0xFFFFFFFF);
    kit::delete_image(a);
    // The second picture has the same size and colour, so storage may be reused but the handle
    // number may not. If the old handle reached the new picture, the pixel below would be white
    // instead of 0.
    int b = solid_image(dir, 2, 2, 0xFFFFFFFF);
    EXPECT_NE(a, b);
    kit::draw_image(0, 0, a);
    EXPECT_EQ(kit::screen_pixel(0, 0), 0u);
}

TEST_F(GfxTest, BrokenFilesGiveMinusOne) {
    std::vector<uint8_t> good = read_bytes(write_png(dir, "good.png", 64, 64, sheet_pixels(64, 64)));
    // The slices and the garbling below need enough bytes to work on; the signature alone is 8.
    ASSERT_GT(good.size(), 100u);
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> garbled = good;
    // A PNG's signature and header chunk fill the first 33 bytes. Starting at 60 leaves them
    // whole, so the file still looks like a picture and the damage is met only later.
    for (size_t i = 60; i < garbled.size(); i += 7) garbled[i] ^= 0x5A;
    std::vector<uint8_t> not_png = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"truncated.png", truncated},
                 {"garbled.png", garbled},
                 {"not.png", not_png},
                 {"empty.png", {}},
                 {"signature_only.png", std::vector<uint8_t>(good.begin(), good.begin() + 8)}};
    for (const Case& c : cases) {
        write_bytes(dir.file(c.name), c.bytes);
        EXPECT_EQ(kit::load_image(dir.file(c.name).c_str()), -1) << c.name;
        // Two cells of 8 x 8 would fit the 64 x 64 picture, so the failure comes from the file and
        // not from the grid.
        int cells[2] = {0, 0};
        EXPECT_EQ(kit::load_image_cells(dir.file(c.name).c_str(), 2, 2, 1, 8, 8, cells), -1) << c.name;
        EXPECT_EQ(cells[0], -1);
    }
    EXPECT_EQ(kit::load_image(dir.file("missing.png").c_str()), -1);
    EXPECT_EQ(kit::load_image(nullptr), -1);
}

// No picture of the game is larger than the screen: a larger one is refused from
// its header, before anything is decoded, and the reason is kept for the message.
TEST_F(GfxTest, PicturesLargerThanTheScreenAreRefusedFromTheirHeader) {
    // Exactly the largest size must load: the limit is inclusive, and a loaded file has an empty
    // refusal reason.
    std::string screen = write_png(dir, "screen.png", kit::MAX_PICTURE_WIDTH, kit::MAX_PICTURE_HEIGHT,
                                   sheet_pixels(kit::MAX_PICTURE_WIDTH, kit::MAX_PICTURE_HEIGHT));
    EXPECT_NE(kit::load_image(screen.c_str()), -1);
    EXPECT_EQ(kit::refusal_of(screen), "");
    std::vector<uint8_t> small = read_bytes(write_png(dir, "small.png", 1, 1, {0xFF102030u}));
    write_bytes(dir.file("huge.png"), png_claiming_size(small, 16384, 16384));
    // One pixel over on one side, with the other side at 1, shows that each side is checked by
    // itself and not the area.
    write_png(dir, "wide.png", 801, 1, sheet_pixels(801, 1));
    write_png(dir, "tall.png", 1, 601, sheet_pixels(1, 601));
    write_bytes(dir.file("large_file.png"), small);
    // The picture inside is a single pixel; only the padding, one byte past the limit, can get
    // this file refused.
    std::filesystem::resize_file(dir.file("large_file.png"), kit::MAX_MEDIA_FILE_BYTES + 1);
    struct Case {
        const char* name;
        const char* why;
    } cases[] = {{"huge.png", "16384 x 16384 pixels, over the 800 x 600 limit"},
                 {"wide.png", "801 x 1 pixels, over the 800 x 600 limit"},
                 {"tall.png", "1 x 601 pixels, over the 800 x 600 limit"},
                 {"large_file.png", "over 8 MB"}};
    // The expected reasons spell out 800 x 600 and 8 MB, so a change to the limits must be carried
    // into these texts and into the 801 and 601 above.
    for (const Case& c : cases) {
        EXPECT_EQ(kit::load_image(dir.file(c.name).c_str()), -1) << c.name;
        EXPECT_EQ(kit::refusal_of(dir.file(c.name)), c.why);
        int cells[2] = {0, 0};
        EXPECT_EQ(kit::load_image_cells(dir.file(c.name).c_str(), 2, 2, 1, 1, 1, cells), -1) << c.name;
    }
}

TEST_F(GfxTest, DrawLogRecordsCallsWithTheirState) {
    int img = solid_image(dir, 4, 4, 0xFFFFFFFF);
    kit::draw_log_start();
    // Setting state adds no entry of its own; each draw call carries a copy of the state in force,
    // which is why six entries come from this whole sequence.
    kit::set_blend(kit::BLEND_ALPHA, 150);
    kit::set_tint(10, 20, 30);
    kit::set_clip(121, 172, 298, 466);
    kit::draw_image(20, 10, img);
    kit::reset_draw_state();
    // A call with a bad handle paints nothing but is still recorded. It follows the reset, so its
    // clip must be the full screen again.
    kit::draw_image_rotated(400, 415, 1.0, 3.14159265358979, -1);
    kit::draw_box(103, 293, 697, 307, kit::colour(100, 100, 200), true);
    kit::draw_box(110, 323, 690, 357, kit::colour(255, 0, 0), false);
    kit::draw_image_stretched(100, 150, 700, 450, img);
    kit::draw_image_mirrored(780, 0, img);
    std::vector<kit::DrawOp> ops = kit::draw_log_take();
    ASSERT_EQ(ops.size(), 6u);
    EXPECT_EQ(ops[0].op, "image");
    EXPECT_EQ(ops[0].handle, img);
    EXPECT_EQ(ops[0].x1, 20);
    EXPECT_EQ(ops[0].blend_mode, 1);
    EXPECT_EQ(ops[0].blend_value, 150);
    EXPECT_EQ(ops[0].tint_g, 20);
    EXPECT_EQ(ops[0].clip_x1, 121);
    EXPECT_EQ(ops[0].clip_y2, 466);
    EXPECT_EQ(ops[1].op, "rotated");
    EXPECT_EQ(ops[1].handle, -1);
    EXPECT_DOUBLE_EQ(ops[1].angle, 3.14159265358979);
    EXPECT_EQ(ops[1].clip_x2, kit::SCREEN_W);
    // The last argument of draw_box decides the name: filled is "fill", outline is "box".
    EXPECT_EQ(ops[2].op, "fill");
    EXPECT_EQ(ops[2].x2, 697);
    EXPECT_EQ(ops[2].colour, kit::colour(100, 100, 200));
    EXPECT_EQ(ops[3].op, "box");
    EXPECT_EQ(ops[4].op, "stretched");
    EXPECT_EQ(ops[4].y2, 450);
    EXPECT_EQ(ops[5].op, "mirrored");
    EXPECT_TRUE(kit::draw_log_take().empty()) << "take empties the log";
    kit::draw_image(0, 0, img);
    EXPECT_EQ(kit::draw_log_take().size(), 1u) << "recording goes on after take";
    // After stop, a draw leaves nothing to take.
    kit::draw_log_stop();
    kit::draw_image(0, 0, img);
    EXPECT_TRUE(kit::draw_log_take().empty());
}

}  // namespace
