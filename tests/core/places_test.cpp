// Where the game finds its data and keeps the player's files: the decision on its
// own, and the real binary started as an installed game from an empty folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kit/file.h"
#include "run_program.h"
#include "shell/paths.h"
#include "temp_dir.h"

using ::testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

// Generated by the build; the tests only link to this folder, so what lies behind their data/
// links is the build's own data and must not be written to.
const fs::path BUILD_DATA = fs::path(KORVANE_BUILD_DIR) / "data";

// A prefix like an installed one: bin/korvane and share/korvane/data.
struct FakeInstall {
    TempDir root;
    std::string bin() const { return root.file("bin/korvane"); }
    std::string share() const { return root.file("share/korvane"); }
    // Without data the share/korvane folder still exists but stays empty, so the search has a real
    // install folder to look into and name in its message.
    explicit FakeInstall(bool with_data = true) {
        fs::create_directories(root.path / "bin");
        fs::create_directories(root.path / "share/korvane");
        fs::copy_file(KORVANE_GAME_BINARY, bin());
        // A link instead of a copy keeps each test cheap; the binary, in contrast, is copied, so
        // that its own path lies inside this prefix.
        if (with_data) fs::create_directory_symlink(BUILD_DATA, root.path / "share/korvane/data");
    }
};

// find_places takes its surroundings as plain values, so a test can describe a system without
// touching the environment of the test process. Fields not set here keep their defaults until a
// test fills them in.
korvane::PlaceInputs inputs(const std::string& cwd, const std::string& exe, const std::string& home) {
    korvane::PlaceInputs in;
    in.current_folder = cwd;
    in.exe_path = exe;
    in.home = home;
    return in;
}

using GameRun = ProgramRun;

// Runs a shell command line in dir with a clean set of XDG variables; env adds more.
GameRun run_in(const TempDir& dir, const std::string& command, const std::string& env) {
    // The -u options come before env's additions, so the machine's own XDG folders cannot leak in,
    // yet a test can still set XDG_DATA_HOME itself. Both command and env are pasted in unquoted:
    // callers must quote the paths inside them.
    return run_program("cd " + shell_quoted(dir.path.string()) + " && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME " + env +
                       " " + command);
}

// Hidden entries count too, so a stray .local or .config in a home folder makes this false.
bool is_empty(const TempDir& dir) { return fs::is_empty(dir.path); }

class Places : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and the test body does not run; without the generated data
        // the links would point nowhere and the tests would fail for a reason that is not the
        // game's.
        if (!fs::is_directory(BUILD_DATA)) GTEST_SKIP() << "no generated data in " << BUILD_DATA;
        korvane::configure_file_layer();
    }
};

}  // namespace

// Each row takes away the reason the row before it won: first -C, then data in the current folder,
// until only the install is left. The last row shows that a file with the right name is not
// enough.
TEST_F(Places, TheOrderIsGivenFolderThenCurrentFolderThenInstall) {
    FakeInstall install;
    TempDir with_data, with_pet_name_only, empty, home;
    fs::create_directory_symlink(BUILD_DATA, with_data.path / "data");
    // The name is right but the bytes are plain text, so a search that only asked whether data.pet
    // exists would stop here instead of going on to the install.
    write_bytes(with_pet_name_only.file("data.pet"), {'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'r', 'c'});
    const std::string h = home.path.string();

    struct Case {
        const char* name;
        std::string cwd;
        bool given;
        korvane::DataSource source;
        std::string data_root, player_dir;
    };
    const Case cases[] = {
        {"-C wins even over an installed game", empty.path.string(), true, korvane::DataSource::GIVEN_FOLDER, "", ""},
        {"data/ here", with_data.path.string(), false, korvane::DataSource::CURRENT_FOLDER, "", ""},
        {"nothing here: the install", empty.path.string(), false, korvane::DataSource::INSTALL, install.share(),
         h + "/.local/share/korvane"},
        {"a broken data.pet here is passed over", with_pet_name_only.path.string(), false, korvane::DataSource::INSTALL,
         install.share(), h + "/.local/share/korvane"},
    };
    for (const Case& c : cases) {
        korvane::PlaceInputs in = inputs(c.cwd, install.bin(), h);
        in.directory_given = c.given;
        korvane::Places p = korvane::find_places(in);
        EXPECT_EQ(p.source, c.source) << c.name;
        EXPECT_EQ(p.data_root, c.data_root) << c.name;
        EXPECT_EQ(p.player_dir, c.player_dir) << c.name;
        // The same path is expected in every row: the settings file follows the home folder,
        // wherever the data was found.
        EXPECT_EQ(p.config_file, h + "/.config/korvane/korvane.conf") << c.name;
    }
}

// Home is set in both calls, so the first shows that an absolute XDG folder wins over it and the
// second that a relative one falls back to it. Only the two XDG fields change in between.
TEST_F(Places, XdgFoldersAreHonouredWhenAbsolute) {
    FakeInstall install;
    TempDir empty, home;
    korvane::PlaceInputs in = inputs(empty.path.string(), install.bin(), home.path.string());
    in.xdg_data_home = "/somewhere/data";
    in.xdg_config_home = "/somewhere/config";
    korvane::Places p = korvane::find_places(in);
    EXPECT_EQ(p.player_dir, "/somewhere/data/korvane");
    EXPECT_EQ(p.config_file, "/somewhere/config/korvane/korvane.conf");
    in.xdg_data_home = "relative/data";  // not absolute: ignored
    in.xdg_config_home = "relative";
    p = korvane::find_places(in);
    EXPECT_EQ(p.player_dir, home.path.string() + "/.local/share/korvane");
    EXPECT_EQ(p.config_file, home.path.string() + "/.config/korvane/korvane.conf");
}

// The install folder exists but holds no data, so the message has to list it beside the current
// folder and offer -C as the way out.
TEST_F(Places, NoDataAnywhereNamesEveryPlaceLookedAt) {
    FakeInstall install(false);
    TempDir empty, home;
    korvane::Places p = korvane::find_places(inputs(empty.path.string(), install.bin(), home.path.string()));
    EXPECT_EQ(p.source, korvane::DataSource::NONE);
    std::string m = korvane::no_data_message(p);
    EXPECT_THAT(m, HasSubstr(empty.path.string()));
    EXPECT_THAT(m, HasSubstr(install.share()));
    EXPECT_THAT(m, HasSubstr("-C DIR"));
}

TEST_F(Places, TheInstalledGameKeepsThePlayersFilesInTheDataHome) {
    FakeInstall install;
    TempDir cwd, home;
    const std::string env = "HOME='" + home.path.string() + "'";
    // The script is 90 frames without a key, one frame of P and 3 more without: 94 frames, which
    // fit in the 95 of --max-frames. The P is what leaves korvane0.bmp.
    write_bytes(home.file("keys.txt"), {'9', '0', '\n', '1', ' ', 'P', '\n', '3', '\n'});
    const std::string run =
        "'" + install.bin() + "' --headless --seed 5 --keys '" + home.file("keys.txt") + "' --max-frames 95";

    GameRun first = run_in(cwd, run, env);
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_TRUE(is_empty(cwd)) << "the installed game wrote into the current folder";
    const fs::path kept = home.path / ".local/share/korvane";
    EXPECT_TRUE(fs::exists(kept / "korvane0.bmp"));
    auto save = read_bytes((kept / "KORVANE_SCORE.dat").string());
    // The settings line starts right after the 256-byte block; a shorter file must stop the test
    // here, because begin() + 256 would then point past its end.
    ASSERT_GE(save.size(), 256u);
    // The last number is 1 after one screenshot, and the second run goes on with korvane1.bmp.
    EXPECT_EQ(std::string(save.begin() + 256, save.end()), "-1,100,100,10000,1");

    // The second run reads that save: its screenshot numbering goes on.
    GameRun second = run_in(cwd, run, env);
    ASSERT_EQ(second.code, 0) << second.out;
    EXPECT_TRUE(fs::exists(kept / "korvane1.bmp"));
    EXPECT_TRUE(is_empty(cwd));

    // The folder xdg does not exist yet, so the game has to make it and korvane inside it. This
    // run fills cwd, so the checks that cwd is empty must come before it.
    GameRun elsewhere = run_in(cwd, run, env + " XDG_DATA_HOME='" + cwd.file("xdg") + "'");
    ASSERT_EQ(elsewhere.code, 0) << elsewhere.out;
    EXPECT_TRUE(fs::exists(cwd.path / "xdg/korvane/KORVANE_SCORE.dat"));

    // XDG_DATA_HOME is unset again for this run, so the help must name the folder under the home.
    GameRun help = run_in(cwd, "'" + install.bin() + "' --help", env);
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, HasSubstr(kept.string()));
}

// The install has data as well, so the save landing in cwd shows that the current folder is
// preferred, and the empty home shows that nothing was split between the two.
TEST_F(Places, DataInTheCurrentFolderKeepsThePlayersFilesThere) {
    FakeInstall install;
    TempDir cwd, home;
    fs::create_directory_symlink(BUILD_DATA, cwd.path / "data");
    GameRun r = run_in(cwd, "'" + install.bin() + "' --headless --max-frames 2", "HOME='" + home.path.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(fs::exists(cwd.path / "KORVANE_SCORE.dat"));
    EXPECT_TRUE(is_empty(home));
}

TEST_F(Places, NoDataAnywhereStopsWithTheMessageAndWritesNothing) {
    FakeInstall install(false);
    TempDir cwd, home;
    // Both modes must refuse; --max-frames is there so that a run which started after all would
    // end by itself.
    for (const char* mode : {"--headless --max-frames 5", "--max-frames 5"}) {
        GameRun r = run_in(cwd, "'" + install.bin() + "' " + mode, "HOME='" + home.path.string() + "'");
        EXPECT_EQ(r.code, 1) << mode;
        EXPECT_THAT(r.out, HasSubstr("cannot find the game's data"));
        EXPECT_THAT(r.out, HasSubstr(install.share()));
        EXPECT_TRUE(is_empty(cwd)) << mode;
        EXPECT_TRUE(is_empty(home)) << mode;
    }
}

// A folder named with -C is taken as it stands: headless runs check the rules there
// without data, but a window without data would show only a black cabinet.
TEST_F(Places, AGivenFolderWithoutDataStopsAWindowedRunOnly) {
    // The install has no data either, so the game cannot make up for the bare folder by falling
    // back to it.
    FakeInstall install(false);
    TempDir cwd, home, given;
    std::string env = "HOME='" + home.path.string() + "'";
    std::string c = " -C '" + given.path.string() + "' --max-frames 2";
    GameRun windowed = run_in(cwd, "'" + install.bin() + "'" + c, env);
    EXPECT_EQ(windowed.code, 1) << windowed.out;
    EXPECT_THAT(windowed.out, HasSubstr("cannot find the game's data"));
    EXPECT_THAT(windowed.out, HasSubstr(given.path.string()));
    // This has to be checked before the headless run below, which writes its save into the same
    // folder.
    EXPECT_TRUE(is_empty(given));
    EXPECT_TRUE(is_empty(home));

    GameRun headless = run_in(cwd, "'" + install.bin() + "' --headless" + c, env);
    EXPECT_EQ(headless.code, 0) << headless.out;
    EXPECT_TRUE(fs::exists(given.path / "KORVANE_SCORE.dat"));
}

// The Windows places, decided on any system: the installed game (the installer's
// marker beside the .exe) keeps the player's files and korvane.conf in
// %APPDATA%\KORVANE; a portable copy keeps them in the folder it starts in.
TEST_F(Places, OnWindowsTheInstalledGameUsesAppDataAndAPortableCopyItsFolder) {
    TempDir exe_folder, with_data, empty;
    fs::create_directory_symlink(BUILD_DATA, exe_folder.path / "data");
    fs::create_directory_symlink(BUILD_DATA, with_data.path / "data");
    // No korvane.exe is ever created: the decision needs only the path, whose folder holds data
    // directly beside the program and not under share/korvane.
    const std::string exe = exe_folder.file("korvane.exe"), app = "C:/Users/p/AppData/Roaming/KORVANE";
    const std::string exe_dir = exe_folder.path.string();
    struct Case {
        const char* name;
        std::string cwd;
        bool installed, given;
        std::string app_folder;
        korvane::DataSource source;
        std::string data_root, player_dir, config_file;
    };
    using korvane::DataSource;
    // The same folders give different answers by the installed flag alone: started in with_data,
    // the installed copy still takes its data from exe_dir and its files from AppData, while the
    // portable one uses with_data for both. The row without an app folder ends in NONE although
    // data lies beside the program, since the player's files would have no place.
    const Case cases[] = {
        {"installed: data beside the .exe, files in AppData", empty.path.string(), true, false, app,
         DataSource::INSTALL, exe_dir, app, app + "/korvane.conf"},
        {"installed, started where data lies: still AppData", with_data.path.string(), true, false, app,
         DataSource::INSTALL, exe_dir, app, app + "/korvane.conf"},
        {"installed with -C: the folder, settings in AppData", empty.path.string(), true, true, app,
         DataSource::GIVEN_FOLDER, "", "", app + "/korvane.conf"},
        {"installed, no %APPDATA%: refused", empty.path.string(), true, false, "", DataSource::NONE, "", "", ""},
        {"portable, started in its folder", with_data.path.string(), false, false, app, DataSource::CURRENT_FOLDER, "",
         "", "korvane.conf"},
        {"portable, started elsewhere: data beside the .exe, files here", empty.path.string(), false, false, app,
         DataSource::PROGRAM_FOLDER, exe_dir, "", "korvane.conf"},
    };
    for (const Case& c : cases) {
        korvane::PlaceInputs in = inputs(c.cwd, exe, "");
        // The windows flag is an input like the others, so these rows run the Windows decision on
        // whatever system builds the tests.
        in.windows = true;
        in.installed_copy = c.installed;
        in.app_folder = c.app_folder;
        in.directory_given = c.given;
        korvane::Places p = korvane::find_places(in);
        EXPECT_EQ(p.source, c.source) << c.name;
        EXPECT_EQ(p.data_root, c.data_root) << c.name;
        EXPECT_EQ(p.player_dir, c.player_dir) << c.name;
        EXPECT_EQ(p.config_file, c.config_file) << c.name;
    }
    korvane::PlaceInputs in = inputs(empty.path.string(), exe, "");
    in.windows = in.installed_copy = true;
    in.app_folder = app;
    EXPECT_THAT(korvane::places_text(korvane::find_places(in)), HasSubstr("screenshots korvaneN.bmp in " + app));
}

// Started from a desktop menu nobody reads standard error: the no-data message goes
// to the dialog (here its stand-in, the message log), in the run's language. A
// headless run, which nobody watches, shows none.
TEST_F(Places, NoDataWithoutATerminalIsShownInTheDialog) {
    FakeInstall install(false);
    // The log gets a folder of its own, so that writing it cannot upset the check at the end that
    // cwd stayed empty.
    TempDir cwd, home, logs;
    const std::string log = logs.file("dialog.txt");
    const std::string env = "HOME='" + home.path.string() + "' KORVANE_MESSAGE_LOG='" + log + "'";
    struct Case {
        const char* args;
        const char* expected;  // "" for no dialog
    } cases[] = {
        {"--max-frames 5 --lang en", "cannot find the game's data"},
        {"--max-frames 5 --lang ja", "ゲームのデータ"},
        {"--headless --max-frames 5 --lang en", ""},
    };
    for (const Case& c : cases) {
        // The log of the case before must go first: the headless case comes last and would
        // otherwise find the Japanese text and take it for a dialog of its own.
        fs::remove(log);
        GameRun r = run_in(cwd, "'" + install.bin() + "' " + c.args, env);
        EXPECT_EQ(r.code, 1) << c.args;
        auto bytes = read_bytes(log);
        std::string shown(bytes.begin(), bytes.end());
        if (*c.expected == 0) {
            EXPECT_TRUE(shown.empty()) << c.args << ": " << shown;
            continue;
        }
        EXPECT_NE(shown.find(c.expected), std::string::npos) << c.args << ": " << shown;
        EXPECT_NE(shown.find(install.share()), std::string::npos) << c.args << ": " << shown;
        // Looked for in English in the Japanese run too: --lang changes the dialog's text, while
        // the printed message still carries the English words.
        EXPECT_NE(r.out.find("cannot find the game's data"), std::string::npos) << r.out;
    }
    fs::remove(log);
    EXPECT_TRUE(is_empty(cwd));
}

// Data found but no home folder for the player's files: the message says so, and
// does not call the data missing.
TEST_F(Places, DataWithoutAHomeFolderIsNotCalledMissing) {
    // NONE covers this case as well as missing data, so no_data_message has to tell the two apart
    // from what the Places value holds.
    FakeInstall install;
    TempDir empty;
    korvane::Places p = korvane::find_places(inputs(empty.path.string(), install.bin(), ""));
    EXPECT_EQ(p.source, korvane::DataSource::NONE);
    const std::string m = korvane::no_data_message(p);
    EXPECT_NE(m.find(install.share()), std::string::npos) << m;
    EXPECT_NE(m.find("no home folder"), std::string::npos) << m;
    EXPECT_EQ(m.find("cannot find"), std::string::npos) << m;
}
