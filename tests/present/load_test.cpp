/*
 * Loads pictures, fonts and sounds and checks what ends up in the Game. The picture tests read the
 * generated data folder directly, with -1 as the handle of anything that failed to load. Sound
 * calls are read back from a SoundRecorder, which is created before the loading so that it sees
 * every call. The LoadingScene tests run the whole of load_game in a temporary working directory,
 * with or without a save file, to compare a first run with a restored one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "kit/draw.h"
#include "present/resources.h"
#include "present/sound.h"
#include "shell/load.h"
#include "sound_recorder.h"
#include "temp_dir.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
const std::string DATA = KORVANE_BUILD_DIR "/data";

TEST(Load, EveryPictureAndFontOfTheCatalogueLoads) {
    Game g;
    load_pictures(g, DATA.c_str());
    load_fonts(g);
    for (int h : g.symbol_images) EXPECT_NE(h, -1);
    for (int h : g.digit_images) EXPECT_NE(h, -1);
    for (int h : g.title_back_images) EXPECT_NE(h, -1);
    for (int h : g.line_images) EXPECT_NE(h, -1);
    const int singles[] = {g.back_image,  g.frame_image,      g.divvy_frame_image, g.divvy_frame_any_image,
                           g.title_image, g.wild_w_image,     g.sidelamp_image,    g.lamp_image,
                           g.light_image, g.menu_frame_image, g.real_blind_image,  g.gauge_image,
                           g.allow_image, g.menu_strip_image};
    for (int h : singles) EXPECT_NE(h, -1);
    for (int f : {g.font_20, g.font_20_edge, g.font_30_edge, g.font_40_edge}) EXPECT_NE(f, -1);

    // The size is asked for through the handle, which shows that it refers to a real picture and
    // not just to some number other than -1.
    int w = 0, h = 0;
    ASSERT_TRUE(kit::image_size(g.menu_strip_image, &w, &h));
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 1);
}

TEST(Load, SheetsAreCutLeftToRightThenTopToBottom) {
    Game g;
    load_pictures(g, DATA.c_str());
    // The whole sheets are loaded a second time, so that the cut cells can be compared with the
    // place they should have come from.
    const int symbols = kit::load_image((DATA + "/symbol.png").c_str());
    const int digits = kit::load_image((DATA + "/seg_all.png").c_str());
    // Symbol cells are 177 by 121, three to a row: index 4 is column 1 of row 1, at (177, 121),
    // and index 6 starts row 2 at (0, 242). Digits lie in one row 40 apart, so 7 is at 280.
    struct {
        int cell_handle, sheet, sx, sy;
    } cases[] = {
        {g.symbol_images[4], symbols, 177, 121},
        {g.symbol_images[5], symbols, 354, 121},
        {g.symbol_images[6], symbols, 0, 242},
        {g.digit_images[7], digits, 280, 0},
    };
    for (auto c : cases) {
        // A few pixels across each cell match the sheet at the cell's offset.
        for (int y = 5; y < 50; y += 11)
            for (int x = 3; x < 40; x += 9) {
                // Both start at 0, so the reads are asserted: two failed reads would otherwise
                // compare as equal.
                uint32_t cell = 0, sheet = 0;
                ASSERT_TRUE(kit::image_pixel(c.cell_handle, x, y, &cell));
                ASSERT_TRUE(kit::image_pixel(c.sheet, c.sx + x, c.sy + y, &sheet));
                EXPECT_EQ(cell, sheet) << c.sx << "," << c.sy << " +" << x << "," << y;
            }
    }
    int w = 0, h = 0;
    kit::image_size(g.title_back_images[3], &w, &h);
    EXPECT_EQ(w, 560);
    EXPECT_EQ(h, 30);
}

TEST(Load, EffectsLoadInSlotOrder) {
    SoundRecorder recorder;
    Game g;
    load_sound_effects(g, "data");
    auto loads = SoundRecorder::take("load");
    ASSERT_EQ(loads.size(), 9u);
    const char* files[] = {"bet.mp3",  "stop.wav", "win0.mp3", "win1.mp3", "win2.mp3",
                           "win3.mp3", "win4.mp3", "pay.wav",  "bonus.mp3"};
    // The recorded order is the slot order, so entry number and slot can share an index. The size
    // check above has to stop the test first, or a short list would be read past its end.
    for (int slot = 0; slot < SE_SLOTS; ++slot) {
        EXPECT_EQ(loads[slot].path, std::string("data/") + files[slot]);
        EXPECT_EQ(loads[slot].value, 3);
        EXPECT_EQ(g.se_handles[slot], loads[slot].handle);
    }
    EXPECT_TRUE(SoundRecorder::take("type").empty());  // effects decode in full at load
}

TEST(Load, AMissingPictureLeavesOnlyItsHandleEmpty) {
    TempDir dir;
    // The file is removed from a copy, because the other tests load from the shared data folder.
    fs::copy(DATA, dir.path / "data", fs::copy_options::recursive);
    fs::remove(dir.path / "data" / "gauge.png");
    Game g;
    load_pictures(g, (dir.path / "data").string().c_str());
    EXPECT_EQ(g.gauge_image, -1);
    EXPECT_NE(g.allow_image, -1);
    EXPECT_NE(g.real_blind_image, -1);
}

// Runs the loading scene in a folder of its own, holding a link to the generated data
// and, when given, a save file.
struct LoadingScene : ::testing::Test {
    TempDir dir;
    // Captured when the fixture is built, before SetUp changes directory, so TearDown can go back.
    fs::path old_cwd = fs::current_path();
    void SetUp() override {
        // load_game takes no folder and finds its files relative to the working directory, so the
        // link has to be named "data" and the process has to move beside it.
        fs::create_directory_symlink(DATA, dir.path / "data");
        fs::current_path(dir.path);
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time dir goes away.
    void TearDown() override { fs::current_path(old_cwd); }

    // A save is 256 binary bytes followed directly by the settings as text. Everything but credit,
    // at byte 168, and chance_time, at byte 180, stays zero.
    void write_save(int chance_time, const char* settings) {
        std::vector<uint8_t> bytes(256, 0);
        const int32_t credit = 500;
        std::memcpy(&bytes[168], &credit, 4);            // PlayState.credit
        std::memcpy(&bytes[168 + 12], &chance_time, 4);  // PlayState.chance_time
        std::ofstream f(dir.file("KORVANE_SCORE.dat"), std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        f << settings;
    }
};

TEST_F(LoadingScene, FirstRunLoadsEverythingWithTheLampsDark) {
    SoundRecorder recorder;
    Game g;
    g.bgm_loaded_level = -1;
    load_game(g);
    EXPECT_TRUE(g.loaded);
    EXPECT_EQ(g.play.credit, 1000);
    EXPECT_EQ(g.bgm_level, -1);
    EXPECT_NE(g.frame_image, -1);
    EXPECT_NE(g.font_20, -1);
    // Nine loads are the effects alone; with no chance time to restore, no music track is loaded.
    EXPECT_EQ(SoundRecorder::take("load").size(), 9u);
    for (const Lamp& l : g.lamps) EXPECT_EQ(l.on, 0);
    EXPECT_EQ(g.lamps[20].y, 11);
}

TEST_F(LoadingScene, ChanceTimeLeftInTheSaveFileComesBackWithItsMusicAndLamps) {
    write_save(1, "2,100,100,10000,0");
    SoundRecorder recorder;
    Game g;
    g.bgm_loaded_level = -1;
    load_game(g);
    EXPECT_EQ(g.play.credit, 500);
    EXPECT_EQ(g.bgm_level, 2);
    EXPECT_EQ(g.bgm_loaded_level, 2);
    EXPECT_EQ(g.bgm_switch, 1);
    EXPECT_EQ(g.banner_mode, 6);
    auto loads = SoundRecorder::take("load");
    // The nine effects come first and the restored track is the tenth, which is why the last entry
    // is taken as the music.
    ASSERT_EQ(loads.size(), 10u);
    EXPECT_EQ(loads.back().path, "data/2.mp3");
    EXPECT_EQ(g.bgm_handles[2], loads.back().handle);
    for (int n = 1; n <= 40; ++n) EXPECT_EQ(g.lamps[n].green, 0) << n;  // red for level 2

    // The first sound update starts the restored track, looped.
    update_sound(g);
    auto plays = SoundRecorder::take("play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].handle, g.bgm_handles[2]);
    EXPECT_EQ(plays[0].value, 3);
}

}  // namespace
}  // namespace korvane
