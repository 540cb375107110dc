// The installed game: `cmake --install` into a scratch DESTDIR, then the desktop's
// own validators on what landed there, and the installed binaries themselves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "temp_dir.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace fs = std::filesystem;

namespace {

const std::string kAppId = "io.github.korvane.Korvane";
const std::string kPrefix = "/usr/local";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Every test starts from its own fresh install.
class Installed : public ::testing::Test {
protected:
    // Runs the build tree's install step with DESTDIR set for that one command. A failed install
    // stops here with the command's output, and GoogleTest then skips the test's body, so no test
    // looks into a half-filled tree.
    void SetUp() override {
        ProgramRun r = run_program("DESTDIR=" + shell_quoted(dest.path.string()) + " " + shell_quoted(KORVANE_CMAKE) +
                                   " --install " + shell_quoted(KORVANE_BUILD_DIR) + " --prefix " + kPrefix);
        ASSERT_EQ(r.code, 0) << r.out;
        // The leading slash has to go: joining a path with an absolute one throws the left side
        // away, which would leave /usr/local of the real system instead of usr/local under dest.
        prefix = dest.path / kPrefix.substr(1);
    }

    fs::path at(const std::string& relative) const { return prefix / relative; }

    // The first line that the installed korvane --version prints, less the name.
    std::string version() const {
        ProgramRun r = run_program(shell_quoted(at("bin/korvane").string()) + " --version");
        EXPECT_EQ(r.code, 0) << r.out;
        std::string v = r.out.substr(0, r.out.find('\n'));
        // Looking with rfind at position 0 tests for a prefix, and the 8 characters cut off are
        // the name with its space. Output without the prefix comes back unchanged.
        return v.rfind("korvane ", 0) == 0 ? v.substr(8) : v;
    }

    TempDir dest;
    fs::path prefix;
};

// A missing file and an unlisted one both fail. The list holds file paths relative to the prefix;
// directories are not compared.
TEST_F(Installed, EveryListedFileAndNothingElse) {
    std::vector<std::string> expected =
        lines_of(read_text((fs::path(KORVANE_SOURCE_DIR) / "desktop" / "installed-files").string()));
    std::vector<std::string> found;
    // The walk starts at dest, not at the prefix, so a file installed elsewhere is found too: its
    // relative path begins with ".." and shows up in the comparison.
    for (const auto& e : fs::recursive_directory_iterator(dest.path))
        if (!e.is_directory()) found.push_back(fs::relative(e.path(), prefix).string());
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
    for (const char* program : {"bin/korvane", "bin/korvane-sim", "bin/korvane-pet"})
        EXPECT_TRUE((fs::status(at(program)).permissions() & fs::perms::others_exec) != fs::perms::none) << program;
}

TEST_F(Installed, DesktopEntryPassesTheValidatorAndNamesTheInstalledIcon) {
    ASSERT_TRUE(have_program("desktop-file-validate")) << "install desktop-file-utils (scripts/install-deps.sh)";
    fs::path entry = at("share/applications/" + kAppId + ".desktop");
    ProgramRun r = run_program("desktop-file-validate " + shell_quoted(entry.string()));
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, "") << "the validator's hints count too";
    std::string text = read_text(entry.string());
    // The newlines on both sides make the first two match whole lines. Categories is left open at
    // the end, so further categories may follow Game.
    EXPECT_THAT(text, HasSubstr("\nIcon=" + kAppId + "\n"));
    EXPECT_THAT(text, HasSubstr("\nExec=korvane\n"));
    EXPECT_THAT(text, HasSubstr("\nCategories=Game;"));
}

TEST_F(Installed, MetainfoPassesTheValidator) {
    ASSERT_TRUE(have_program("appstreamcli")) << "install appstream (scripts/install-deps.sh)";
    // With --no-net the validator does not check web links, so the result does not depend on a
    // connection.
    ProgramRun r =
        run_program("appstreamcli validate --no-net " + shell_quoted(at("share/metainfo/" + kAppId + ".metainfo.xml")));
    EXPECT_EQ(r.code, 0) << r.out;
}

// The version the game prints heads every release list and names every manual page.
TEST_F(Installed, ReleaseNotesAndManualPagesCarryTheGamesVersion) {
    std::string v = version();
    ASSERT_FALSE(v.empty());
    std::string metainfo = read_text(at("share/metainfo/" + kAppId + ".metainfo.xml").string());
    // The space after the tag name keeps this from stopping at the enclosing "releases" element.
    size_t first_release = metainfo.find("<release ");
    ASSERT_NE(first_release, std::string::npos);
    // Both searches have to end at the same position, so the game's version must stand in the
    // first release element, as its first attribute. The closing quote rules out a longer version
    // that merely begins the same.
    EXPECT_EQ(metainfo.find("<release version=\"" + v + "\""), first_release) << "the newest release comes first";

    ProgramRun changelog = run_program("gzip -dc " + shell_quoted(at("share/doc/korvane/changelog.gz")));
    EXPECT_THAT(changelog.out, StartsWith("korvane (" + v + ") "));

    for (const char* page : {"man6/korvane.6.gz", "man1/korvane-sim.1.gz", "man1/korvane-pet.1.gz"}) {
        ProgramRun man =
            run_program("gzip -dc " + shell_quoted(at(std::string("share/man/") + page)) + " | grep '^\\.TH'");
        EXPECT_THAT(man.out, HasSubstr("\"KORVANE " + v + "\"")) << page << ": " << man.out;
    }
}

TEST_F(Installed, ManualPagesRenderWithoutWarnings) {
    ASSERT_TRUE(have_program("groff")) << "install groff-base (scripts/install-deps.sh)";
    for (const char* page : {"man6/korvane.6.gz", "man1/korvane-sim.1.gz", "man1/korvane-pet.1.gz"}) {
        for (const char* macros : {"-man", "-mandoc"}) {
            // The option -ww turns on all of groff's warnings and -z suppresses the formatted
            // page, so a page without complaints leaves the output empty.
            ProgramRun r = run_program("gzip -dc " + shell_quoted(at(std::string("share/man/") + page)) + " | groff " +
                                       macros + " -ww -z");
            EXPECT_EQ(r.code, 0) << page << " " << macros;
            EXPECT_EQ(r.out, "") << page << " " << macros;
        }
    }
}

// True when the page's source holds the option (written "\-\-name") as a whole word.
bool names_option(const std::string& man, const std::string& escaped) {
    for (size_t at = man.find(escaped); at != std::string::npos; at = man.find(escaped, at + 1)) {
        size_t end = at + escaped.size();
        // A match belongs to a longer option when a lower-case letter or an escaped hyphen
        // follows. Looking for \-\-key, the text \-\-keys is passed over because of the s, and the
        // search resumes one character further on.
        bool longer =
            end < man.size() && (std::islower(static_cast<unsigned char>(man[end])) || man.compare(end, 2, "\\-") == 0);
        if (!longer) return true;
    }
    return false;
}

// Every option a program's --help lists has its place in that program's manual page.
TEST_F(Installed, ManualPagesNameEveryOptionOfTheirProgram) {
    const std::pair<const char*, const char*> pages[] = {{"bin/korvane", "man6/korvane.6.gz"},
                                                         {"bin/korvane-sim", "man1/korvane-sim.1.gz"},
                                                         {"bin/korvane-pet", "man1/korvane-pet.1.gz"}};
    for (const auto& [program, page] : pages) {
        std::string help = run_program(shell_quoted(at(program).string()) + " --help").out;
        std::string man = run_program("gzip -dc " + shell_quoted(at(std::string("share/man/") + page).string())).out;
        size_t options = 0;
        // Inside this loop, at is a position and hides the fixture's method of that name, so the
        // paths are built before it. Going on from at + 2 steps over the two hyphens just found.
        for (size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
            // An option ends at the first character that is neither a lower-case letter nor a
            // hyphen, so "--seed N" gives "--seed". When the text ends with the option, end is
            // npos and substr takes the rest.
            size_t end = help.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
            std::string option = help.substr(at, end - at);
            std::string escaped;
            for (char c : option) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
            EXPECT_TRUE(names_option(man, escaped)) << page << " does not describe " << option;
            ++options;
        }
        // Without this, a program that printed nothing would pass, as the loop above would never
        // run.
        EXPECT_GT(options, 0u) << program;
    }
}

TEST_F(Installed, IconsHaveTheSizeOfTheirFolder) {
    for (int size : {16, 32, 48, 64, 128, 256, 512}) {
        std::string folder = std::to_string(size) + "x" + std::to_string(size);
        std::vector<uint8_t> png = read_bytes(at("share/icons/hicolor/" + folder + "/apps/" + kAppId + ".png"));
        ASSERT_GE(png.size(), 24u) << folder;
        // A PNG opens with 8 signature bytes and a 4-byte chunk length, which puts the type of the
        // first chunk at 12, the width at 16 and the height at 20, both big-endian.
        ASSERT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR") << folder;
        auto be32 = [&](size_t at) { return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
        EXPECT_EQ(be32(16), size) << folder;
        EXPECT_EQ(be32(20), size) << folder;
    }
    std::string svg = read_text(at("share/icons/hicolor/scalable/apps/" + kAppId + ".svg").string());
    EXPECT_THAT(svg, HasSubstr("<svg"));
    EXPECT_THAT(svg, HasSubstr("viewBox=\"0 0 256 256\""));
}

TEST_F(Installed, DataArchiveHoldsExactlyTheGeneratedData) {
    ProgramRun r = run_program(shell_quoted(at("bin/korvane-pet").string()) + " verify " +
                               shell_quoted(at("share/korvane/data.pet").string()) + " " +
                               shell_quoted(std::string(KORVANE_BUILD_DIR) + "/data"));
    EXPECT_EQ(r.code, 0) << r.out;
}

// A headless run of the installed game with a fresh home, from an empty folder; P
// at frame 232 (a game that WILD doubles, the reels stopped).
struct PlayerRun {
    TempDir home, folder;
    ProgramRun run(const fs::path& game, const std::string& args) const {
        // Both XDG variables are unset so that a value from the tester's session cannot lead the
        // game away from the scratch home.
        return run_program("cd " + shell_quoted(folder.path.string()) +
                           " && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME=" + shell_quoted(home.path.string()) +
                           " " + shell_quoted(game.string()) + " --headless " + args);
    }
    fs::path player_file(const std::string& name) const { return home.path / ".local/share/korvane" / name; }
};

// The counts before P add up to 1 + 30 + 1 + 200 = 232, and the limit of 240 frames lies beyond
// that, so the key is reached.
const char* const kScreenshotKeys = "1\n30 -\n1 LEFT\n200 -\n1 P\n";
const char* const kScreenshotArgs = " --seed 8 --max-frames 240";

// Share of the 800 x 600 BMP's pixels brighter than a dark grey.
double lit_share(const std::vector<uint8_t>& bmp) {
    // There are 54 header bytes and 3 bytes a pixel; a row of 2400 bytes is a multiple of 4 and
    // needs no padding. A file of another size, an empty one included, counts as 0 lit.
    if (bmp.size() != 54u + 800u * 600u * 3u) return 0;
    size_t lit = 0;
    for (size_t i = 54; i + 2 < bmp.size(); i += 3) lit += bmp[i] + bmp[i + 1] + bmp[i + 2] > 96;
    return double(lit) / (800.0 * 600.0);
}

// Reads a little-endian 32-bit number, so the bytes 18, 0, 0, 0 give 18. A save too short for the
// field gives -1, which none of the expected counts equals.
int32_t save_field(const std::vector<uint8_t>& save, size_t offset) {
    return save.size() < offset + 4 ? -1
                                    : int32_t(save[offset] | save[offset + 1] << 8 | save[offset + 2] << 16 |
                                              uint32_t(save[offset + 3]) << 24);
}

TEST_F(Installed, GameLoadsTheInstalledDataAndKeepsThePlayersFilesInTheDataHome) {
    PlayerRun player;
    std::string keys = player.home.file("keys");
    write_bytes(keys, std::vector<uint8_t>(kScreenshotKeys, kScreenshotKeys + std::strlen(kScreenshotKeys)));
    ProgramRun first = player.run(at("bin/korvane"), "--keys " + shell_quoted(keys) + kScreenshotArgs);
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_TRUE(fs::is_empty(player.folder.path)) << "nothing is written into the current folder";

    std::vector<uint8_t> shot = read_bytes(player.player_file("korvane0.bmp").string());
    // That is more than 288,000 of 480,000 pixels. As lit_share gives 0 for a wrong size, two
    // empty files cannot get through the comparison below unnoticed.
    EXPECT_GT(lit_share(shot), 0.6) << "the cabinet fills the screenshot";
    // The same run on the build's loose data folder draws the same picture.
    TempDir loose;
    // The folder loose serves as home and, through -C, as the game's folder, so the reference run
    // also starts without a save, finds data there and leaves its screenshot beside the link.
    fs::create_directory_symlink(fs::path(KORVANE_BUILD_DIR) / "data", loose.path / "data");
    ProgramRun reference = run_program("env -u XDG_DATA_HOME HOME=" + shell_quoted(loose.path.string()) + " " +
                                       shell_quoted(KORVANE_GAME_BINARY) + " -C " + shell_quoted(loose.path.string()) +
                                       " --headless --keys " + shell_quoted(keys) + kScreenshotArgs);
    ASSERT_EQ(reference.code, 0) << reference.out;
    EXPECT_TRUE(shot == read_bytes(loose.file("korvane0.bmp"))) << "the installed data.pet draws as data/ does";

    std::vector<uint8_t> save = read_bytes(player.player_file("KORVANE_SCORE.dat").string());
    ASSERT_GE(save.size(), 256u);
    EXPECT_EQ(save_field(save, 0), 1) << "one game played";
    EXPECT_EQ(save_field(save, 4), 9) << "nine coins bet";

    // The second run starts from that save: one more game adds to its statistics.
    ProgramRun second = player.run(at("bin/korvane"), "--keys " + shell_quoted(keys) + " --seed 1 --max-frames 240");
    ASSERT_EQ(second.code, 0) << second.out;
    std::vector<uint8_t> again = read_bytes(player.player_file("KORVANE_SCORE.dat").string());
    EXPECT_EQ(save_field(again, 0), 2) << "two games played";
    EXPECT_EQ(save_field(again, 4), 18) << "eighteen coins bet";
    EXPECT_TRUE(fs::exists(player.player_file("korvane1.bmp"))) << "the screenshot count came from the save";
    EXPECT_TRUE(fs::is_empty(player.folder.path));
}

TEST_F(Installed, ToolsAnswerHelp) {
    for (const char* program : {"bin/korvane", "bin/korvane-sim", "bin/korvane-pet"}) {
        ProgramRun r = run_program(shell_quoted(at(program).string()) + " --help");
        EXPECT_EQ(r.code, 0) << program << ": " << r.out;
        EXPECT_THAT(r.out, HasSubstr("usage:")) << program;
    }
}

}  // namespace
