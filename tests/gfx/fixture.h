// Pictures made inside the tests: tiny PNGs written with libpng, and a clean screen
// and draw state for every test.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/draw.h"
#include "kit/draw/draw_log.h"
#include "kit/font.h"
#include "temp_dir.h"

// Writes w x h pixels given as 0xAARRGGBB; returns the file name.
inline std::string write_png(const TempDir& dir, const std::string& name, int w, int h,
                             const std::vector<uint32_t>& argb) {
    std::string file = dir.file(name);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(w);
    image.height = uint32_t(h);
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words, little-endian
    EXPECT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, argb.data(), 0, nullptr)) << image.message;
    return file;
}

inline int load_png(const TempDir& dir, const std::string& name, int w, int h, const std::vector<uint32_t>& argb) {
    return kit::load_image(write_png(dir, name, w, h, argb).c_str());
}

// One solid picture.
inline int solid_image(const TempDir& dir, int w, int h, uint32_t argb) {
    static int n = 0;
    return load_png(dir, "solid" + std::to_string(n++) + ".png", w, h, std::vector<uint32_t>(size_t(w) * h, argb));
}

class GfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::reset_draw_state();
        kit::clear_screen();
        kit::draw_log_stop();
    }
    void TearDown() override {
        kit::reset_draw_state();
        kit::draw_log_stop();
        kit::release_all_images();
    }
    // Fills the whole screen with one colour.
    static void paint_screen(kit::Colour c) { kit::draw_box(0, 0, kit::SCREEN_W, kit::SCREEN_H, c, true); }
    TempDir dir;
};
