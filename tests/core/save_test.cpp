/*
 * Checks how a Game is written to its save file and read back: 256 bytes of four-byte records
 * followed by one line of text settings. Reading tests typically build a SaveImage, put it in a
 * temporary folder and let read_save fill the fixture's Game, whose fields are then compared.
 * Others start from a missing, cut-off or read-only file, or from a Game that save_game writes
 * itself. The tests of refused and failing saves run in a child process on POSIX systems, then
 * compare the file left on disk with the original bytes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#endif

#include <csignal>
#include <cstring>
#include <string>

#include "shell/save.h"
#include "shell/saved_fields.h"
#include "state/game.h"
#include "temp_dir.h"

using namespace korvane;

namespace {

// A save file image: 256 bytes of records, then the settings line.
struct SaveImage {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(256, 0);
    // The order is bgm_level, se_volume, bgm_volume, lottery_number, screenshot_count; tests that
    // replace the line must keep it.
    std::string line = "-1,100,100,10000,0";
    // Copies in the machine's own byte order and without a bounds check, so the offset may be at
    // most 252.
    void set(size_t offset, int32_t v) { std::memcpy(&bytes[offset], &v, 4); }
    std::vector<uint8_t> file() const {
        std::vector<uint8_t> out = bytes;
        out.insert(out.end(), line.begin(), line.end());
        return out;
    }
};

// Where the fields' bytes are, from the save's own table of fields.
size_t byte_of(const char* name) { return static_cast<size_t>(save_offset(name)); }
// Only names of records belong here: save_offset gives -1 for a settings-line field or an unknown
// name, and the cast in byte_of would turn that into a huge index.
const size_t CREDIT = byte_of("credit"), BET = byte_of("bet"), SETTING = byte_of("machine_setting"),
             CHANCE_TIME = byte_of("chance_time"), WIN = byte_of("win"), PAY_REST = byte_of("pay_rest"),
             GAME_SPEED = byte_of("game_speed"), AUTO_PLAY = byte_of("auto_play"), AUTO_BET = byte_of("auto_bet"),
             TITLES = byte_of("title_flags[0]");

// Each test gets its own folder and its own Game. load() does not reset g first, so whatever the
// reader leaves alone keeps the value the test gave it.
struct SaveTest : ::testing::Test {
    TempDir dir;
    std::string path = dir.file("KORVANE_SCORE.dat");
    Game g;
    void load(const SaveImage& image) {
        write_bytes(path, image.file());
        read_save(g, path.c_str());
    }
};

}  // namespace

TEST_F(SaveTest, FirstRunDefaults) {
    g.play.machine_setting = 4;  // the start-up draw
    // Nothing has been written to the fresh folder, so this takes the missing-file path. It fills
    // in defaults but must leave the machine_setting chosen above.
    read_save(g, path.c_str());
    EXPECT_EQ(g.play.credit, 1000);
    EXPECT_EQ(g.se_volume, 100);
    EXPECT_EQ(g.bgm_volume, 100);
    EXPECT_EQ(g.play.game_speed, 1);
    EXPECT_EQ(g.lottery_number, 10000);
    EXPECT_EQ(g.screenshot_count, 0);
    EXPECT_EQ(g.bgm_level, -1);
    EXPECT_EQ(g.play.auto_bet, 1);
    EXPECT_EQ(g.play.machine_setting, 4);
    EXPECT_EQ(g.stats_total.plays, 0);
    for (int f : g.title_flags) EXPECT_EQ(f, 0);
}

TEST_F(SaveTest, CreditAndAutoFixUps) {
    struct Case {
        int credit, auto_bet, auto_play, want_credit, want_auto_play;
    };
    // An empty credit becomes 1000 while 5 stays 5; auto_bet comes back as 1 from both 7 and 1,
    // and auto_play is kept as stored.
    for (const Case& c : {Case{0, 7, 1, 1000, 1}, Case{5, 1, 0, 5, 0}}) {
        Game fresh;
        // Without a fresh Game the second case could pass on values left over from the first.
        g = fresh;
        SaveImage image;
        image.set(CREDIT, c.credit);
        image.set(AUTO_BET, c.auto_bet);
        image.set(AUTO_PLAY, c.auto_play);
        load(image);
        EXPECT_EQ(g.play.credit, c.want_credit);
        EXPECT_EQ(g.play.auto_bet, 1);
        EXPECT_EQ(g.play.auto_play, c.want_auto_play);
    }
}

TEST_F(SaveTest, SettingsLineOutsideChanceTime) {
    SaveImage image;
    image.set(CREDIT, 20);
    // The image leaves chance_time at 0, so the stored level 2 must come back as -1 while the
    // other four settings are taken as written.
    image.line = "2,50,50,10000,3";
    load(image);
    EXPECT_EQ(g.bgm_level, -1);
    EXPECT_EQ(g.se_volume, 50);
    EXPECT_EQ(g.bgm_volume, 50);
    EXPECT_EQ(g.lottery_number, 10000);
    EXPECT_EQ(g.screenshot_count, 3);
}

// The music and lamps come back in the loading scene (tests/present/load_test.cpp);
// the reader only keeps the level.
TEST_F(SaveTest, ChanceTimeKeepsItsMusicLevel) {
    SaveImage image;
    image.set(CREDIT, 20);
    image.set(CHANCE_TIME, 1);
    image.line = "2,100,100,1500,0";
    load(image);
    EXPECT_EQ(g.play.chance_time, 1);
    EXPECT_EQ(g.bgm_level, 2);
    EXPECT_EQ(g.bgm_switch, 0);
}

// The table of saved fields covers the 256 bytes of records once, in order, and
// the demo's state check names the same fields.
TEST(SavedFields, CoverTheRecordsByteForByte) {
    int next = 0, line = 0;
    for (const SavedField& f : saved_fields()) {
        if (f.part == SavedPart::SETTINGS_LINE) {
            ++line;
            continue;
        }
        // Starting at 0 and stepping by 4, any gap, overlap or reordering in the table shows up at
        // the first field out of place. Ending at 256 means 64 records.
        EXPECT_EQ(f.offset, next) << f.name;
        next += 4;
    }
    EXPECT_EQ(next, 256);
    EXPECT_EQ(line, 5);
    EXPECT_EQ(save_offset("credit"), 168);
    EXPECT_EQ(save_offset("chance_time"), 180);
    EXPECT_EQ(save_offset("stats_total.max_chance_games"), 24);
    // A settings-line field has no byte offset and so gives the same -1 as a name that is not in
    // the table.
    EXPECT_EQ(save_offset("bgm_level"), -1);
    EXPECT_EQ(save_offset("no such field"), -1);
}

TEST_F(SaveTest, ValuesThatIndexTablesAreClampedIntoRange) {
    SaveImage image;
    image.set(CREDIT, -50);
    image.set(BET, 40);
    image.set(SETTING, 9);
    // Needed for the bgm_level check: outside chance time the level would be reset to -1, and the
    // clamp from 5 to 2 would not be seen.
    image.set(CHANCE_TIME, 1);
    image.set(GAME_SPEED, -3);
    // Flags are four bytes each, so this is title_flags[3]; any value above 1 is brought down to
    // 1.
    image.set(TITLES + 4 * 3, 7);
    image.line = "5,130,-5,10000,2";
    load(image);
    EXPECT_EQ(g.play.credit, 1000);  // clamped to 0, then the empty-credit rule
    EXPECT_EQ(g.play.bet, 9);
    EXPECT_EQ(g.play.machine_setting, 6);
    EXPECT_EQ(g.play.game_speed, 0);
    EXPECT_EQ(g.title_flags[3], 1);
    EXPECT_EQ(g.bgm_level, 2);
    EXPECT_EQ(g.se_volume, 100);
    EXPECT_EQ(g.bgm_volume, 0);
}

TEST_F(SaveTest, ShortFileKeepsWhatItDoesNotSupply) {
    SaveImage image;
    image.set(CREDIT, 77);
    // Credit occupies bytes 168 to 171, so 172 bytes hold it in full and nothing of the fields
    // after it, nor the settings line.
    std::vector<uint8_t> bytes(image.bytes.begin(), image.bytes.begin() + 172);  // ends after credit
    write_bytes(path, bytes);
    g.play.machine_setting = 5;
    read_save(g, path.c_str());
    EXPECT_EQ(g.play.credit, 77);
    EXPECT_EQ(g.play.machine_setting, 5);
    EXPECT_EQ(g.se_volume, 0);  // no defaults for what a damaged file lacks
    EXPECT_EQ(g.play.auto_bet, 1);
}

TEST_F(SaveTest, InterruptedPayoutIsFinishedAtTheNextStart) {
    SaveImage image;
    image.set(CREDIT, 300);
    image.set(WIN, 500);
    image.set(PAY_REST, 120);
    load(image);
    // Only the unpaid rest is added, 300 + 120 = 420. The full win of 500 is not, since that would
    // pay part of it twice.
    EXPECT_EQ(g.play.credit, 420);
    EXPECT_EQ(g.play.pay_rest, 0);
    EXPECT_EQ(g.play.win, 0);
}

TEST_F(SaveTest, WritesExactBytesAndReadsThemBack) {
    g.stats_total.plays = 12;
    g.stats_total.coins_in = 99;
    g.title_flags[34] = 1;
    g.play.credit = 1234;
    g.play.reserved[2] = -7;
    g.play.loss_streak = 3;
    g.bgm_level = MUSIC_NONE;
    g.se_volume = 85;
    g.bgm_volume = 40;
    g.lottery_number = 7777;
    g.screenshot_count = 1;
    ASSERT_TRUE(save_game(g, path.c_str()));
    std::vector<uint8_t> bytes = read_bytes(path);
    // 256 bytes of records plus 15 characters, with no newline or terminator after the line.
    ASSERT_EQ(bytes.size(), 256u + std::strlen("-1,85,40,7777,1"));
    EXPECT_EQ(std::string(bytes.begin() + 256, bytes.end()), "-1,85,40,7777,1");
    int32_t v;
    std::memcpy(&v, &bytes[4], 4);
    EXPECT_EQ(v, 99);
    // The flags start at byte 28, so number 34 sits at 164, directly before credit at 168.
    std::memcpy(&v, &bytes[28 + 4 * 34], 4);
    EXPECT_EQ(v, 1);
    std::memcpy(&v, &bytes[CREDIT], 4);
    EXPECT_EQ(v, 1234);
    std::memcpy(&v, &bytes[200], 4);  // reserved fields are carried through
    EXPECT_EQ(v, -7);
    std::memcpy(&v, &bytes[252], 4);
    EXPECT_EQ(v, 3);

    // A second, untouched Game, so that matching values can only have come from the file.
    Game back;
    read_save(back, path.c_str());
    EXPECT_EQ(back.play.credit, 1234);
    EXPECT_EQ(back.play.reserved[2], -7);
    EXPECT_EQ(back.lottery_number, 7777);
    EXPECT_EQ(back.title_flags[34], 1);
}

TEST_F(SaveTest, ReadOnlyFileLoadsAsFirstRunAndIsNeverReplaced) {
    SaveImage image;
    image.set(CREDIT, 5);
    write_bytes(path, image.file());
    chmod(path.c_str(), 0444);
    // The child may run as another user, who must be able to create files here. With the folder
    // open, the refusal to save has to come from the file's own read-only mode.
    chmod(dir.path.string().c_str(), 0777);
    int code = run_unprivileged([&] {
        read_save(g, path.c_str());
        // The stored credit is 5, so 1000 shows that the defaults were used instead. Exit codes
        // tell the failures apart: 1 for a wrong load, 2 for a save that claimed success.
        if (g.play.credit != 1000) return 1;
        return save_game(g, path.c_str()) ? 2 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read_bytes(path), image.file());
}

#ifndef _WIN32  // a file size limit needs setrlimit and a child process
TEST_F(SaveTest, AnInterruptedSaveLeavesTheOldFileWhole) {
    SaveImage image;
    image.set(CREDIT, 4321);
    write_bytes(path, image.file());
    g.play.credit = 1;
    // The child may write only 100 bytes, as on a full disk.
    pid_t pid = fork();
    if (pid == 0) {
        // Ignored, the signal no longer kills the child at the limit; the write fails with an
        // error that save_game can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{100, 100};
        setrlimit(RLIMIT_FSIZE, &lim);
        // _exit skips destructors and exit handlers, so the child does not remove the folder the
        // parent is still using.
        _exit(save_game(g, path.c_str()) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);  // the save reports its failure
    EXPECT_EQ(read_bytes(path), image.file());
    // A failed save must clean up its temporary file as well as leave the old save alone.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}
#endif
