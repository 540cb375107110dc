// The game plays from data.pet exactly as from the data folder: the same run
// leaves the same screenshot.
#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "run_program.h"

namespace {

const std::filesystem::path DATA = std::filesystem::path(KORVANE_BUILD_DIR) / "data";

// A short headless run that presses P once; returns the screenshot.
Bytes screenshot_of(const TempDir& dir) {
    // Ninety frames without a key, one with P and three more make 94, so the script ends inside
    // the 95-frame limit.
    write_file(dir.file("keys.txt"), bytes_of("# settle, then one screenshot\n90\n1 P\n3\n"));
    // The fixed seed and script make the runs comparable; the key has to match the one given to
    // pack below.
    ProgramRun r =
        run_program("KORVANE_ARCHIVE_KEY=PLAYKEY " + shell_quoted(KORVANE_GAME_BINARY) + " -C " +
                    shell_quoted(dir.path.string()) + " --headless --seed 4242 --keys keys.txt --max-frames 95");
    // ASSERT_EQ cannot be used here, since it needs a function that returns void.
    EXPECT_EQ(r.code, 0) << r.out;
    return read_bytes(dir.file("korvane0.bmp"));
}

TEST(PlayFromArchive, TheScreenIsTheSameAsWithTheDataFolder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(DATA, ec) || std::filesystem::is_empty(DATA, ec))
        GTEST_SKIP() << "no generated data in " << DATA;
    TempDir folder;
    std::filesystem::copy(DATA, folder.path / "data", std::filesystem::copy_options::recursive);
    TempDir archive;
    ProgramRun pack = run_program(shell_quoted(KORVANE_PET_BINARY) + " pack " + shell_quoted(DATA.string()) + " " +
                                  shell_quoted(archive.file("data.pet")) + " --key PLAYKEY");
    ASSERT_EQ(pack.code, 0) << pack.out;
    // A loose data folder here would leave it open where the pictures came from.
    ASSERT_FALSE(std::filesystem::exists(archive.path / "data"));
    TempDir nothing;

    Bytes from_folder = screenshot_of(folder);
    Bytes from_archive = screenshot_of(archive);
    Bytes without_data = screenshot_of(nothing);
    // A BMP's two usual headers take 14 + 40 = 54 bytes, so a larger file has pixels too; two
    // empty results would also compare equal.
    ASSERT_GT(from_folder.size(), 54u);
    EXPECT_TRUE(from_folder == from_archive) << "the archive run drew a different screen";
    // The run in an empty folder is the control: if it matched, the equality above would prove
    // nothing.
    EXPECT_FALSE(from_folder == without_data) << "the screen does not show the data at all";
}

}  // namespace
