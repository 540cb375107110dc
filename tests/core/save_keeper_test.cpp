// The save written off the frame thread: nothing is written when nothing changed,
// and the exit leaves the file at the last save point however fast they came.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/save_keeper.h"
#include "shell/save_points.h"
#include "shell/save_writer.h"
#include "state/game.h"
#include "temp_dir.h"

using namespace korvane;

#ifndef _WIN32
// Every write replaces the file with a new one, so an unchanged inode and time
// mean nothing was written.
TEST(SaveKeeper, ASavePointWithNothingChangedWritesNothing) {
    TempDir dir;
    const std::string path = dir.file("KORVANE_SCORE.dat");
    auto g = std::make_unique<Game>();
    g->loaded = true;
    g->play.credit = 1500;
    SaveKeeper keeper(path, false);
    ASSERT_TRUE(keeper.save_now(*g));
    struct stat first = {}, again = {}, changed = {};
    ASSERT_EQ(stat(path.c_str(), &first), 0);
    const std::vector<uint8_t> bytes = read_bytes(path);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(keeper.save_now(*g));
    ASSERT_EQ(stat(path.c_str(), &again), 0);
    EXPECT_EQ(again.st_ino, first.st_ino);
    EXPECT_EQ(again.st_mtim.tv_sec, first.st_mtim.tv_sec);
    EXPECT_EQ(again.st_mtim.tv_nsec, first.st_mtim.tv_nsec);

    g->play.credit = 1600;  // the same keeper does write a change
    ASSERT_TRUE(keeper.save_now(*g));
    ASSERT_EQ(stat(path.c_str(), &changed), 0);
    EXPECT_NE(changed.st_ino, first.st_ino);
    EXPECT_NE(read_bytes(path), bytes);
}
#endif

// Save points faster than the disk: the latest copy wins, and the exit waits for it.
TEST(SaveWriter, TheExitWaitsForTheLastWrite) {
    TempDir dir;
    const std::string path = dir.file("KORVANE_SCORE.dat");
    auto g = std::make_unique<Game>(), scratch = std::make_unique<Game>();
    g->loaded = true;
    std::vector<uint8_t> last;
    SaveWriter writer(path);
    for (int32_t credit = 1; credit <= 300; ++credit) {
        g->play.credit = credit;
        last = settled_save_image(*g, *scratch);
        writer.post(last);
    }
    EXPECT_TRUE(writer.finish());
    EXPECT_EQ(read_bytes(path), last);
}
