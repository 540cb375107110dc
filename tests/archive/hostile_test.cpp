// Hostile files where the game's data should be: a folder, a pipe, a huge sparse
// file, a decompression bomb. Each fails to load like a missing file, at once,
// without blocking or allocating its claimed size; the game plays on and names them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "file_layer_fixture.h"
#include "hostile_files.h"
#include "kit/file.h"
#include "run_program.h"

using ::testing::HasSubstr;

namespace {

constexpr uint64_t GIB = uint64_t{1} << 30;

class Hostile : public FileLayerTest {
protected:
    bool load(const std::string& name, Bytes& out) { return kit::read_resource(dir.file(name).c_str(), out); }
    // A file of `size` bytes that takes no room on disk; false where the file system cannot.
    bool sparse(const std::string& name, uint64_t size) {
        write_file(dir.file(name), {});
        std::error_code ec;
        std::filesystem::resize_file(dir.file(name), size, ec);
        return !ec;
    }
};

TEST_F(Hostile, APlainResourceMustBeARegularFileOfASaneSize) {
    write_file(dir.file("data/title.png"), bytes_of("fine"));
    std::filesystem::create_directories(dir.path / "data" / "folder.png");
    ASSERT_EQ(mkfifo(dir.file("data/pipe.png").c_str(), 0644), 0);
    bool huge = sparse("data/huge.png", 64 * GIB);
    Bytes out;
    EXPECT_FALSE(load("data/folder.png", out));
    EXPECT_FALSE(load("data/pipe.png", out));  // returns at once: nobody writes to it
    if (huge) {
        EXPECT_FALSE(load("data/huge.png", out));
    }
    ASSERT_TRUE(load("data/title.png", out));
    EXPECT_EQ(out, bytes_of("fine"));
}

TEST_F(Hostile, AnArchiveThatIsNotARegularFileCountsAsAbsent) {
    write_file(dir.file("data/title.png"), bytes_of("plain"));
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        std::filesystem::remove_all(dir.path / "data.pet");
        if (kind == 0) std::filesystem::create_directory(dir.path / "data.pet");
        if (kind == 1) {
            ASSERT_EQ(mkfifo(dir.file("data.pet").c_str(), 0644), 0);
        }
        if (kind == 2 && !sparse("data.pet", 64 * GIB)) {
            continue;
        }
        kit::close_archives();
        Bytes out;
        ASSERT_TRUE(load("data/title.png", out));
        EXPECT_EQ(out, bytes_of("plain"));
    }
}

// 27 entries sharing one block of 268 MB, and one stored entry of 1 GB: refused
// before anything is read or unpacked; the sound entries beside them still load.
TEST_F(Hostile, EntriesOverTheCapAreRefusedBeforeUnpacking) {
    std::vector<std::pair<std::string, Bytes>> files{{"fine.png", bytes_of("fine")}, {"huge.png", Bytes(8, 0)}};
    std::vector<std::string> shared;
    for (int i = 0; i < 27; ++i) {
        files.push_back({"bomb" + std::to_string(i) + ".png", {1}});
        shared.push_back(files.back().first);
    }
    const uint32_t refs = 32768;  // 268 MB from a block of 128 KB
    Bytes archive = sharing_one_block(files, shared, zero_bomb_block(refs), 1 + uint64_t{8195} * refs);
    // The stored entry claims 1 GB of a sparse tail.
    const size_t table = static_cast<size_t>(archive[16] | archive[17] << 8 | archive[18] << 16) +
                         static_cast<size_t>(archive[24] | archive[25] << 8 | archive[26] << 16);
    for (int i = 0; i < 8; ++i) archive[table + 64 * 2 + 48 + i] = static_cast<uint8_t>(GIB >> (8 * i));
    write_file(dir.file("data.pet"), archive);
    std::error_code ec;
    std::filesystem::resize_file(dir.file("data.pet"), archive.size() + GIB, ec);
    Bytes out;
    for (const std::string& name : shared) EXPECT_FALSE(load("data/" + name, out)) << name;
    if (!ec) {
        EXPECT_FALSE(load("data/huge.png", out));
    }
    ASSERT_TRUE(load("data/fine.png", out));
    EXPECT_EQ(out, bytes_of("fine"));
}

// The same kind of block under the cap is only large: it unpacks, and is handed
// over whole.
TEST_F(Hostile, ABlockUnderTheCapUnpacks) {
    const uint32_t refs = 1000;
    const uint64_t size = 1 + uint64_t{8195} * refs;
    write_file(dir.file("data.pet"),
               sharing_one_block({{"a.png", {1}}, {"b.png", {1}}}, {"a.png", "b.png"}, zero_bomb_block(refs), size));
    for (const char* name : {"data/a.png", "data/b.png"}) {
        Bytes out;
        ASSERT_TRUE(load(name, out)) << name;
        EXPECT_EQ(out.size(), size);
        EXPECT_EQ(std::count(out.begin(), out.end(), 0), static_cast<std::ptrdiff_t>(size));
    }
}

// The game itself with such files in its data: it starts, says once which files
// it could not load, plays on and saves.
TEST(HostileGame, PlaysOnAndNamesTheFilesItCouldNotLoad) {
    const std::filesystem::path data = std::filesystem::path(KORVANE_BUILD_DIR) / "data";
    std::error_code ec;
    if (!std::filesystem::is_directory(data, ec)) GTEST_SKIP() << "no generated data in " << data;
    TempDir folder;
    std::filesystem::copy(data, folder.path / "data", std::filesystem::copy_options::recursive);
    std::filesystem::remove(folder.path / "data" / "gauge.png");
    std::filesystem::remove(folder.path / "data" / "pay.wav");
    std::filesystem::create_directory(folder.path / "data" / "pay.wav");
    std::filesystem::remove(folder.path / "data" / "win0.mp3");
    ASSERT_EQ(mkfifo(folder.file("data/win0.mp3").c_str(), 0644), 0);
    std::filesystem::resize_file(folder.path / "data" / "back.png", 64 * GIB, ec);
    const bool huge = !ec;

    TempDir bombed;
    const uint32_t refs = 32768;
    write_file(bombed.file("data.pet"),
               sharing_one_block({{"back.png", {1}}, {"bet.mp3", {1}}}, {"back.png", "bet.mp3"}, zero_bomb_block(refs),
                                 1 + uint64_t{8195} * refs));

    for (const TempDir* f : {&folder, &bombed}) {
        ProgramRun r = run_program("timeout 60 " + shell_quoted(KORVANE_GAME_BINARY) + " -C " +
                                   shell_quoted(f->path.string()) + " --headless --seed 5 --max-frames 3");
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_TRUE(std::filesystem::exists(f->file("KORVANE_SCORE.dat")));
        const std::string says = "korvane: could not load ";
        ASSERT_THAT(r.out, HasSubstr(says));
        EXPECT_EQ(r.out.find(says), r.out.rfind(says)) << "said more than once: " << r.out;
        if (f == &folder) {
            EXPECT_THAT(r.out, HasSubstr("could not load data/win0.mp3, data/pay.wav, " +
                                         std::string(huge ? "data/back.png, " : "") + "data/gauge.png;"));
        } else {
            EXPECT_THAT(r.out, HasSubstr("data/bet.mp3"));
            EXPECT_THAT(r.out, HasSubstr("data/back.png"));
        }
    }
}

// Files over the limits of a picture or a sound: a 16384 x 16384 picture (a few
// KB), a sound effect of 137 s, a picture file of 9 MB. The game names each with
// its limit in its one "could not load" line and plays on.
TEST(HostileGame, FilesOverTheLimitsAreNamedWithTheirLimit) {
    const std::filesystem::path data = std::filesystem::path(KORVANE_BUILD_DIR) / "data";
    std::error_code ec;
    if (!std::filesystem::is_directory(data, ec)) GTEST_SKIP() << "no generated data in " << data;
    TempDir folder;
    std::filesystem::copy(data, folder.path / "data", std::filesystem::copy_options::recursive);
    write_file(folder.file("data/back.png"), png_claiming_size(read_bytes(folder.file("data/back.png")), 16384, 16384));
    write_file(folder.file("data/win4.mp3"), repeated(read_bytes(folder.file("data/bonus.mp3")), 45));
    std::filesystem::resize_file(folder.path / "data" / "gauge.png", 9 << 20);
    ProgramRun r = run_program("timeout 60 " + shell_quoted(KORVANE_GAME_BINARY) + " -C " +
                               shell_quoted(folder.path.string()) + " --headless --seed 5 --max-frames 3");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out,
                HasSubstr("korvane: could not load data/win4.mp3 (137 s of sound, over the 130 s limit), "
                          "data/back.png (16384 x 16384 pixels, over the 800 x 600 limit), data/gauge.png (over 8 MB); "
                          "the game plays on without them"));
}

}  // namespace
