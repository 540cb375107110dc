// A full disk: the save's own room still takes the new bytes in place, and a save
// that cannot be written at all ends the run with a failure status. Needs root to
// mount a small tmpfs; skipped otherwise.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game_dir.h"

namespace {

const char* const ONE_GAME = "60\n1 LEFT\n400\n1 ESCAPE\n";

struct SmallDisk {
    TempDir dir;
    bool mounted = false;
    SmallDisk() { mounted = geteuid() == 0 && mount("tmpfs", dir.path.c_str(), "tmpfs", 0, "size=64k") == 0; }
    ~SmallDisk() {
        if (mounted) umount(dir.path.c_str());
    }
    // Takes every byte left.
    void fill() const {
        std::FILE* f = std::fopen(dir.file("filler").c_str(), "ab");
        std::vector<char> block(1024, 'x');
        while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        if (f) std::fclose(f);
        // The last write may have fitted in part: what is left is less than a block.
    }
};

int32_t plays(const std::vector<uint8_t>& save) {
    return save.size() < 4 ? -1 : int32_t(save[0] | save[1] << 8 | save[2] << 16 | uint32_t(save[3]) << 24);
}

TEST(FullDisk, TheSaveIsWrittenInPlaceOrTheRunFails) {
    SmallDisk disk;
    if (!disk.mounted) GTEST_SKIP() << "needs root to mount a tmpfs";
    GameDir game;  // keeps the keys and the messages off the small disk
    game.write("keys.txt", ONE_GAME);
    std::filesystem::create_directory_symlink(std::string(KORVANE_BUILD_DIR) + "/data", disk.dir.path / "data");
    const std::string save = disk.dir.file("KORVANE_SCORE.dat");
    auto play = [&] {
        return game.run("--headless --seed 3 --keys '" + game.file("keys.txt") + "' -C '" + disk.dir.path.string() +
                        "'");
    };
    GameRun first = play();
    ASSERT_EQ(first.code, 0) << first.err;
    ASSERT_EQ(plays(read_bytes(save)), 1);

    disk.fill();
    GameRun full = play();
    EXPECT_EQ(full.code, 0) << full.err;
    EXPECT_EQ(full.err.find("not saved"), std::string::npos) << full.err;
    EXPECT_EQ(plays(read_bytes(save)), 2) << "the new save went over the old one";

    // A screenshot that does not fit is said, not lost silently.
    game.write("shot.txt", "5\n1 P\n5\n");
    GameRun shot = game.run("--headless --seed 3 --keys '" + game.file("shot.txt") + "' --max-frames 20 -C '" +
                            disk.dir.path.string() + "'");
    EXPECT_NE(shot.err.find("cannot save the screenshot"), std::string::npos) << shot.err;

    std::remove(save.c_str());
    disk.fill();
    GameRun none = play();
    EXPECT_EQ(none.code, 1) << none.err;
    EXPECT_NE(none.err.find("not saved"), std::string::npos) << none.err;
}

}  // namespace
