// The files the game writes: only regular files or new ones, never a device, a
// pipe or a folder standing at the name; a temporary file nothing can stand in
// for; and a save in place that writes before it cuts, and says what is true.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "run_program.h"
#include "temp_dir.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

namespace {

const char* const SAVE = "KORVANE_SCORE.dat";

using GameRun = ProgramRun;

// The game, headless for one frame in dir, under `timeout` so that a hang fails
// the test instead of stopping it; prefix goes before the binary (strace ...).
GameRun run_game(const TempDir& dir, const std::string& args, const std::string& prefix = "",
                 const std::string& binary = KORVANE_GAME_BINARY) {
    return run_program("timeout -s KILL 60 " + prefix + " " + shell_quoted(binary) + " -C " +
                           shell_quoted(dir.path.string()) + " --headless --seed 5 --max-frames 1 " + args +
                           " >/dev/null </dev/null",
                       Errors::APART);
}

}  // namespace

// Each file named on the command line must be a regular file or a new one; any
// other is refused before the run (exit 2) and stays as it was.
TEST(OutputFiles, OnlyARegularFileOrANewOneIsWritten) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0644), 0);
    fs::create_directory(dir.path / "folder");
    fs::create_symlink("pipe", dir.path / "link-to-pipe");
    // A device node of our own, like /dev/null; only root may make one.
    const bool device = mknod(dir.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    struct Case {
        std::string args;
        std::string says;
    };
    std::vector<Case> cases = {
        {"--save-to pipe", "--save-to 'pipe': it is not a regular file"},
        {"--save-to link-to-pipe", "--save-to 'link-to-pipe': it is not a regular file"},
        {"--save-to folder", "--save-to 'folder': it is a folder"},
        {"--record pipe", "--record 'pipe': it is not a regular file"},
        {"--audio-out pipe", "--audio-out 'pipe': it is not a regular file"},
        {"--audio-out folder", "--audio-out 'folder': it is a folder"},
        {"--save-to missing/end.dat", "--save-to 'missing/end.dat': there is no folder"},
    };
    if (device) {
        cases.push_back({"--save-to null", "--save-to 'null': it is not a regular file"});
        cases.push_back({"--record null", "--record 'null': it is not a regular file"});
    }
    for (const Case& c : cases) {
        GameRun r = run_game(dir, c.args);
        EXPECT_EQ(r.code, 2) << c.args << ": " << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.says)) << c.args << ": " << r.err;
    }
    EXPECT_TRUE(fs::is_fifo(dir.file("pipe")));
    EXPECT_TRUE(fs::is_symlink(dir.file("link-to-pipe")));
    EXPECT_TRUE(fs::is_empty(dir.path / "folder"));
    EXPECT_FALSE(fs::exists(dir.file("missing")));
    if (device) {
        EXPECT_TRUE(fs::is_character_file(dir.file("null")));
    }
    EXPECT_FALSE(fs::exists(dir.file(SAVE)));  // refused before the run: nothing played, nothing saved
}

TEST(OutputFiles, ANewFileAndALinkToARegularFileAreWritten) {
    TempDir dir;
    fs::create_directory(dir.path / "real");
    write_bytes(dir.file("real/end.dat"), {'o', 'l', 'd'});
    fs::create_symlink("real/end.dat", dir.path / "link.dat");
    fs::create_symlink("real/new.dat", dir.path / "dangling.dat");
    for (const char* to : {"fresh.dat", "link.dat", "dangling.dat"}) {
        GameRun r = run_game(dir, std::string("--save-to ") + to);
        EXPECT_EQ(r.code, 0) << to << ": " << r.err;
    }
    EXPECT_EQ(fs::file_size(dir.file("fresh.dat")), 256u + 18u);
    EXPECT_TRUE(fs::is_symlink(dir.file("link.dat")));
    EXPECT_TRUE(fs::is_symlink(dir.file("dangling.dat")));
    EXPECT_EQ(read_bytes(dir.file("real/end.dat")), read_bytes(dir.file("fresh.dat")));
    EXPECT_EQ(read_bytes(dir.file("real/new.dat")), read_bytes(dir.file("fresh.dat")));
}

// Nothing standing at the temporary file's name is opened: a pipe there once
// hung the exit for good, waiting for a reader.
TEST(OutputFiles, APipeAtTheTemporaryNameNeitherHangsNorStopsTheSave) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file(std::string(SAVE) + ".tmp").c_str(), 0644), 0);
    GameRun r = run_game(dir, "");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(fs::file_size(dir.file(SAVE)), 256u + 18u);
    EXPECT_TRUE(fs::is_fifo(dir.file(std::string(SAVE) + ".tmp")));
    EXPECT_FALSE(fs::exists(dir.file(std::string(SAVE) + ".tmp1")));
}

// Saving in place (a folder that takes no new file), watched with strace, as an
// ordinary user: the file grows by the write itself, never by a zero extension
// first, and a failed flush after the write says that the state is written.
class InPlace : public ::testing::Test {
protected:
    TempDir dir;
    std::string binary, folder, prefix;
    void SetUp() override {
        if (!have_program("strace")) GTEST_SKIP() << "strace is not installed";
        // The build folder may be out of an ordinary user's reach.
        binary = dir.file("korvane");
        fs::copy_file(KORVANE_GAME_BINARY, binary);
        chmod(dir.path.c_str(), 0755);
        folder = dir.file("ro");
        fs::create_directory(folder);
        // The old file: the block alone, shorter than what the game writes back.
        write_bytes(folder + "/" + SAVE, std::vector<uint8_t>(256, 0));
        chmod((folder + "/" + SAVE).c_str(), 0666);
        chmod(folder.c_str(), 0555);
        prefix = "strace -f -o '" + dir.file("trace.txt") + "'" + (geteuid() == 0 ? " -u nobody" : "");
    }
    GameRun run(const std::string& strace_args) {
        // LeakSanitizer cannot work under ptrace; the player's settings are not the test's.
        return run_program("ASAN_OPTIONS=detect_leaks=0 HOME=" + shell_quoted(dir.path.string()) +
                               " timeout -s KILL 60 " + prefix + " " + strace_args + " " + shell_quoted(binary) +
                               " -C " + shell_quoted(folder) + " --headless --seed 5 --max-frames 1 >/dev/null",
                           Errors::APART);
    }
};

TEST_F(InPlace, TheWriteComesBeforeAnyChangeOfLength) {
    GameRun r = run("-e trace=fallocate,pwrite64,ftruncate");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string trace = read_text(dir.file("trace.txt"));
    EXPECT_THAT(trace, HasSubstr("pwrite64("));
    // fallocate with mode 0 would fill the new length with zeros before the write.
    EXPECT_FALSE(std::regex_search(trace, std::regex(R"(fallocate\(\d+, 0,)"))) << trace;
    EXPECT_LT(trace.find("pwrite64("), trace.find("ftruncate(")) << trace;
    EXPECT_GT(fs::file_size(folder + "/" + SAVE), 256u);  // the settings line added
}

TEST_F(InPlace, AFailedFlushAfterTheWriteSaysTheStateIsWritten) {
    GameRun r = run("-e trace=fsync -e inject=fsync:error=EIO");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.err, Not(HasSubstr("was not saved")));
    EXPECT_THAT(r.err, HasSubstr("progress is written"));
    EXPECT_GT(fs::file_size(folder + "/" + SAVE), 256u);  // the settings line added
}
