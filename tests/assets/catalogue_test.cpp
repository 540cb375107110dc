// The generated data folder: every picture and sound the game loads is there,
// with the sizes, cells, transparent openings and lengths the drawing and the
// sound code rely on, read back through the game's own loaders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/draw.h"
#include "kit/sound.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

std::string data(const std::string& name) { return std::string(KORVANE_BUILD_DIR) + "/data/" + name; }

uint8_t alpha_at(int handle, int x, int y) {
    uint32_t argb = 0;
    EXPECT_TRUE(kit::image_pixel(handle, x, y, &argb)) << x << "," << y;
    return static_cast<uint8_t>(argb >> 24);
}

// Counts the pixels of a rectangle (right and bottom edges excluded) that are not fully transparent.
int visible_pixels(int handle, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) n += alpha_at(handle, x, y) != 0;
    return n;
}

class Pictures : public ::testing::Test {
protected:
    void TearDown() override { kit::release_all_images(); }
    int load(const std::string& name) {
        int h = kit::load_image(data(name).c_str());
        EXPECT_NE(h, -1) << name;
        return h;
    }
};

struct PictureSize {
    const char* name;
    int w, h;
};

class PictureSizes : public Pictures, public ::testing::WithParamInterface<PictureSize> {};

TEST_P(PictureSizes, LoadsAtItsSize) {
    int handle = load(GetParam().name);
    int w = 0, h = 0;
    ASSERT_TRUE(kit::image_size(handle, &w, &h));
    EXPECT_EQ(w, GetParam().w);
    EXPECT_EQ(h, GetParam().h);
}

// Sizes fixed by where the game draws them; the rest only need to be sane.
INSTANTIATE_TEST_SUITE_P(Catalogue, PictureSizes,
                         ::testing::Values(PictureSize{"symbol.png", 531, 363}, PictureSize{"seg_all.png", 400, 50},
                                           PictureSize{"title_back.png", 560, 150}, PictureSize{"back.png", 800, 600},
                                           PictureSize{"frame.png", 800, 600}, PictureSize{"real_blind.png", 177, 294},
                                           PictureSize{"sidelamp.png", 20, 600}, PictureSize{"menu_frame.png", 600, 20},
                                           PictureSize{"line_line.png", 562, 20}, PictureSize{"line.png", 96, 40},
                                           PictureSize{"divvy_frame.png", 800, 420},
                                           PictureSize{"divvy_frame_any.png", 800, 420},
                                           PictureSize{"title.png", 760, 100}, PictureSize{"wild_w.png", 110, 110},
                                           PictureSize{"lamp.png", 40, 40}, PictureSize{"light.png", 760, 112},
                                           PictureSize{"gauge.png", 200, 40}, PictureSize{"allow.png", 50, 40}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             return n.substr(0, n.find('.'));
                         });

struct Sheet {
    const char* name;
    int count, across, down, w, h;
};

class Sheets : public Pictures, public ::testing::WithParamInterface<Sheet> {};

TEST_P(Sheets, CutsIntoCellsThatShowTheirPartOfTheSheet) {
    const Sheet& s = GetParam();
    std::vector<int> cells(s.count, -1);
    ASSERT_EQ(kit::load_image_cells(data(s.name).c_str(), s.count, s.across, s.down, s.w, s.h, cells.data()), 0);
    int whole = load(s.name);
    for (int k = 0; k < s.count; ++k) {
        int w = 0, h = 0;
        ASSERT_TRUE(kit::image_size(cells[k], &w, &h)) << k;
        EXPECT_EQ(w, s.w);
        EXPECT_EQ(h, s.h);
        for (auto [x, y] : {std::pair{s.w / 2, s.h / 2}, {s.w / 3, s.h / 4}, {s.w - 5, s.h - 3}}) {
            uint32_t a = 0, b = 0;
            ASSERT_TRUE(kit::image_pixel(cells[k], x, y, &a));
            ASSERT_TRUE(kit::image_pixel(whole, (k % s.across) * s.w + x, (k / s.across) * s.h + y, &b));
            EXPECT_EQ(a, b) << "cell " << k << " at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Sheets,
                         ::testing::Values(Sheet{"symbol.png", 9, 3, 3, 177, 121},
                                           Sheet{"seg_all.png", 10, 10, 1, 40, 50},
                                           Sheet{"title_back.png", 5, 1, 5, 560, 30}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             return n.substr(0, n.find('.'));
                         });

TEST_F(Pictures, EverySymbolIsASolidShapeOnAClearCell) {
    std::vector<int> cells(9, -1);
    ASSERT_EQ(kit::load_image_cells(data("symbol.png").c_str(), 9, 3, 3, 177, 121, cells.data()), 0);
    for (int k = 0; k < 9; ++k) {
        // The reel shows through the corners; the symbol itself fills a good part of the cell.
        EXPECT_EQ(alpha_at(cells[k], 0, 0), 0) << k;
        EXPECT_EQ(alpha_at(cells[k], 176, 120), 0) << k;
        EXPECT_GT(visible_pixels(cells[k], 0, 0, 177, 121), 177 * 121 / 5) << k;
    }
}

TEST_F(Pictures, FrameStaysOpenOverEverythingDrawnBeforeIt) {
    int frame = load("frame.png");
    struct Rect {
        const char* what;
        int x1, y1, x2, y2;
    } open[] = {
        {"left reel", 121, 172, 298, 466},   {"centre reel", 313, 172, 490, 466}, {"right reel", 505, 172, 682, 466},
        {"banner", 380, 523, 679, 596},      {"credit", 59, 545, 339, 595},       {"bet", 725, 546, 765, 596},
        {"logo", 20, 10, 780, 122},          {"left lamps", 0, 0, 20, 600},       {"right lamps", 780, 0, 800, 600},
        {"pay-line lamp", 58, 308, 82, 332},
    };
    for (const Rect& r : open) EXPECT_EQ(visible_pixels(frame, r.x1, r.y1, r.x2, r.y2), 0) << r.what;
    // And it does frame the reels: the bezel between two windows is solid.
    EXPECT_EQ(alpha_at(frame, 305, 319), 255);
}

TEST_F(Pictures, ConsoleRimsCloseInsideTheScreen) {
    int frame = load("frame.png");
    // The rings round the credit, banner and bet windows bend into their bottom runs
    // above the last row, so the cabinet does not look cut off at the bottom edge.
    EXPECT_EQ(visible_pixels(frame, 0, 599, 800, 600), 0);
    for (int x : {199, 529, 745}) EXPECT_EQ(alpha_at(frame, x, 597), 255) << x;
}

TEST_F(Pictures, BackLetsTheLampsAndTheBacklightThrough) {
    int back = load("back.png");
    EXPECT_EQ(visible_pixels(back, 0, 0, 20, 600), 0);
    EXPECT_EQ(visible_pixels(back, 780, 0, 800, 600), 0);
    const std::pair<int, int> lamps[] = {{70, 320}, {385, 85}, {385, 55}, {415, 85}, {415, 55},
                                         {128, 70}, {236, 70}, {560, 70}, {668, 70}, {400, 40}};
    for (auto [x, y] : lamps) EXPECT_EQ(alpha_at(back, x, y), 0) << x << "," << y;
    // The cabinet body itself is opaque, under the reels and around the counters.
    EXPECT_EQ(alpha_at(back, 400, 300), 255);
    EXPECT_EQ(alpha_at(back, 40, 580), 255);
}

TEST_F(Pictures, MenuFrameRowNineIsTheWindowSides) {
    int frame = load("menu_frame.png");
    EXPECT_EQ(alpha_at(frame, 0, 9), 255);
    EXPECT_EQ(alpha_at(frame, 599, 9), 255);
    EXPECT_EQ(visible_pixels(frame, 10, 9, 590, 10), 0);
    EXPECT_EQ(alpha_at(frame, 300, 2), 255);  // the rail along the top
}

TEST_F(Pictures, ReelShadingIsDarkAtTheEdgesAndClearInTheMiddle) {
    int blind = load("real_blind.png");
    EXPECT_GT(alpha_at(blind, 88, 0), 150);
    EXPECT_GT(alpha_at(blind, 88, 293), 150);
    EXPECT_LT(alpha_at(blind, 88, 147), 30);
}

TEST_F(Pictures, LampIsAWhiteGlowFadingToTheEdge) {
    int lamp = load("lamp.png");
    uint32_t centre = 0;
    ASSERT_TRUE(kit::image_pixel(lamp, 20, 20, &centre));
    EXPECT_EQ(centre, 0xffffffffu);  // white, so the tint alone gives the colour
    EXPECT_EQ(alpha_at(lamp, 0, 0), 0);
    EXPECT_LT(alpha_at(lamp, 38, 20), 40);
}

TEST_F(Pictures, PayoutOverlayOnlyCoversItsTwoLabels) {
    int any = load("divvy_frame_any.png");
    // Panel origin (0, 180) on the screen; cells at (4 + c, 4 + 67 r) inside it.
    EXPECT_GT(visible_pixels(any, 44, 272, 224, 335), 0);   // "ANY SEVEN" over row 4
    EXPECT_GT(visible_pixels(any, 404, 205, 674, 268), 0);  // "ANY BAR" over row 9
    EXPECT_EQ(visible_pixels(any, 4, 4, 274, 267), 0);      // rows 0..3 untouched
    EXPECT_EQ(visible_pixels(any, 404, 4, 674, 200), 0);    // rows 6..8 untouched
}

// Sounds ------------------------------------------------------------------

class Sounds : public ::testing::Test {
protected:
    void TearDown() override {
        kit::release_all_sounds();
        kit::set_sound_creation_type(kit::SOUND_DECODE_AT_LOAD);
    }
};

struct Effect {
    const char* name;
    double min_s, max_s;
};

class Effects : public Sounds, public ::testing::WithParamInterface<Effect> {};

TEST_P(Effects, DecodesWithItsLength) {
    int h = kit::load_sound(data(GetParam().name).c_str());
    ASSERT_NE(h, -1);
    EXPECT_EQ(kit::sound_source_rate(h), 44100);
    double seconds = kit::sound_length_frames(h) / 44100.0;
    EXPECT_GE(seconds, GetParam().min_s);
    EXPECT_LE(seconds, GetParam().max_s);
}

// The tick repeats every 3 frames (50 ms); fanfares grow from half a second to five.
INSTANTIATE_TEST_SUITE_P(Catalogue, Effects,
                         ::testing::Values(Effect{"bet.mp3", 0.1, 0.8}, Effect{"stop.wav", 0.05, 0.3},
                                           Effect{"pay.wav", 0.01, 0.0499}, Effect{"win0.mp3", 0.4, 0.7},
                                           Effect{"win1.mp3", 0.8, 1.5}, Effect{"win2.mp3", 1.5, 2.5},
                                           Effect{"win3.mp3", 2.5, 4.0}, Effect{"win4.mp3", 4.5, 5.5},
                                           Effect{"bonus.mp3", 2.5, 3.5}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             return n.substr(0, n.find('.'));
                         });

TEST_F(Sounds, FanfaresGrowWithTheWin) {
    int64_t previous = 0;
    for (const char* name : {"win0.mp3", "win1.mp3", "win2.mp3", "win3.mp3", "win4.mp3"}) {
        int h = kit::load_sound(data(name).c_str());
        ASSERT_NE(h, -1) << name;
        EXPECT_GT(kit::sound_length_frames(h), previous) << name;
        previous = kit::sound_length_frames(h);
    }
}

struct Track {
    int level;
    int loop_ms;
    int bars_before_loop;  // 0: the whole track loops
    int loop_bars;
};

class Music : public Sounds, public ::testing::WithParamInterface<Track> {};

// The loop starts on a bar line and the looped part is a whole number of bars,
// so the end runs on into the loop start in time.
TEST_P(Music, LoopsOverWholeBars) {
    const Track& t = GetParam();
    kit::set_sound_creation_type(kit::SOUND_COMPRESSED);
    int h = kit::load_sound(data(std::to_string(t.level) + ".mp3").c_str());
    ASSERT_NE(h, -1);
    ASSERT_EQ(kit::sound_source_rate(h), 44100);
    const int64_t frames = kit::sound_length_frames(h);
    EXPECT_GE(frames, 35 * 44100);
    if (t.bars_before_loop == 0) return;
    const double loop_frames = t.loop_ms * 44.1;
    const double bar = loop_frames / t.bars_before_loop;
    EXPECT_NEAR(frames - loop_frames, t.loop_bars * bar, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Music,
                         ::testing::Values(Track{0, 20540, 12, 12}, Track{1, 0, 0, 0}, Track{2, 25297, 16, 8}));

// Played looped through the mixer, the seam from the end back to the loop start
// is no louder a step than the music's own steps around it: no click.
TEST_P(Music, SeamHasNoClick) {
    const Track& t = GetParam();
    kit::set_sound_creation_type(kit::SOUND_COMPRESSED);
    int h = kit::load_sound(data(std::to_string(t.level) + ".mp3").c_str());
    ASSERT_NE(h, -1);
    ASSERT_EQ(kit::mixer_rate(), 44100);
    kit::set_loop_start_ms(h, t.loop_ms);
    kit::set_volume(h, 255);
    kit::play_sound(h, kit::PLAY_LOOP, true);
    const int64_t frames = kit::sound_length_frames(h);
    std::vector<int16_t> out(2 * (frames + 4410));
    kit::mix(out.data(), static_cast<int>(frames + 4410));
    kit::stop_sound(h);
    auto step = [&](int64_t i) {
        return std::max(std::abs(out[2 * i] - out[2 * i - 2]), std::abs(out[2 * i + 1] - out[2 * i - 1]));
    };
    int around = 0;
    for (int64_t i = frames - 2205; i < frames + 2205; ++i)
        if (std::llabs(i - frames) > 2) around = std::max(around, step(i));
    int seam = 0;
    for (int64_t i = frames - 2; i <= frames + 2; ++i) seam = std::max(seam, step(i));
    EXPECT_LE(seam, std::max(around, 200)) << "around " << around;
    // And the music is there on both sides of the seam.
    int64_t loud = 0;
    for (int64_t i = frames; i < frames + 4410; ++i) loud = std::max<int64_t>(loud, std::abs(out[2 * i]));
    EXPECT_GT(loud, 3000);
}

// Fixtures for the mixer's own tests: exact lengths after gapless decoding.
TEST_F(Sounds, FixturesDecodeToTheirExactLength) {
    const std::string dir = std::string(KORVANE_BUILD_DIR) + "/fixtures/";
    int tone = kit::load_sound((dir + "tone.mp3").c_str());
    ASSERT_NE(tone, -1);
    EXPECT_EQ(kit::sound_length_frames(tone), 88200);
    EXPECT_EQ(kit::sound_source_rate(tone), 44100);
    int mono = kit::load_sound((dir + "tone_mono_22050.mp3").c_str());
    ASSERT_NE(mono, -1);
    EXPECT_EQ(kit::sound_length_frames(mono), 22050);
    EXPECT_EQ(kit::sound_source_rate(mono), 22050);
}

// Determinism -------------------------------------------------------------

std::vector<char> bytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(Generator, WritesTheSameBytesAgain) {
    TempDir temp("korvane-assets");
    const std::filesystem::path& dir = temp.path;
    ProgramRun r = run_program(shell_quoted(KORVANE_ASSETGEN) + " --out " + shell_quoted((dir / "data").string()) +
                               " --fixtures " + shell_quoted((dir / "fixtures").string()));
    ASSERT_EQ(r.code, 0) << r.out;
    int compared = 0;
    for (const char* sub : {"data", "fixtures"})
        for (const auto& e : std::filesystem::directory_iterator(dir / sub)) {
            auto mine = std::filesystem::path(KORVANE_BUILD_DIR) / sub / e.path().filename();
            EXPECT_TRUE(bytes(e.path()) == bytes(mine)) << e.path().filename();
            ++compared;
        }
    EXPECT_EQ(compared, 32);  // 30 data files and 2 fixtures
}

}  // namespace
