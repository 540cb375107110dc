// Screenshots never replace the player's older pictures: a fresh save starts
// counting at 0 again, and the picture takes the next number free.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game_dir.h"

namespace {

TEST(ScreenshotFile, AnOlderPictureIsNotReplaced) {
    GameDir dir;
    dir.write("korvane0.bmp", "the player's own");
    dir.write("korvane1.bmp", "another");
    dir.write("keys.txt", "5\n1 P\n5\n");
    GameRun r = dir.run("--headless --seed 1 --keys keys.txt --max-frames 20");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(dir.text("korvane0.bmp"), "the player's own");
    EXPECT_EQ(dir.text("korvane1.bmp"), "another");
    EXPECT_TRUE(std::filesystem::exists(dir.file("korvane2.bmp")));
}

}  // namespace
