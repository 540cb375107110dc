// The settings file: what each line does, that garbage disturbs nothing else, the
// write-back that keeps the player's own lines, and the window surviving a restart
// in the real game under a virtual X server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/config.h"
#include "state/language.h"
#include "temp_dir.h"

using ::testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

korvane::Config parse(const std::string& text, size_t& problems) {
    std::vector<std::string> p;
    korvane::Config c = korvane::parse_config(text, p);
    problems = p.size();
    return c;
}

void write_text(const std::string& file, const std::string& text) {
    write_bytes(file, std::vector<uint8_t>(text.begin(), text.end()));
}

bool same(const korvane::Config& a, const korvane::Config& b) {
    return a.fullscreen == b.fullscreen && a.window_width == b.window_width && a.window_height == b.window_height &&
           a.scale == b.scale && a.language == b.language;
}

}  // namespace

TEST(Config, EachLineSetsItsKeyOrIsIgnoredWithOneProblem) {
    const korvane::Config d;
    struct Case {
        const char* line;
        size_t problems;
        korvane::Config want;
    };
    auto with = [&](auto change) {
        korvane::Config c = d;
        change(c);
        return c;
    };
    const Case cases[] = {
        {"fullscreen = yes", 0, with([](auto& c) { c.fullscreen = true; })},
        {"  fullscreen=true   # on the big screen", 0, with([](auto& c) { c.fullscreen = true; })},
        {"fullscreen = 1\r", 0, with([](auto& c) { c.fullscreen = true; })},
        {"fullscreen = no", 0, d},
        {"fullscreen = maybe", 1, d},
        {"window_width = 1024", 0, with([](auto& c) { c.window_width = 1024; })},
        {"window_height = 768", 0, with([](auto& c) { c.window_height = 768; })},
        {"window_width = 100", 1, d},
        {"window_width = 99999999999999999999", 1, d},
        {"window_height = -600", 1, d},
        {"window_height = 6OO", 1, d},
        {"scale = nearest", 0, with([](auto& c) { c.scale = "nearest"; })},
        {"scale=linear", 0, with([](auto& c) { c.scale = "linear"; })},
        {"scale = cubic", 1, d},
        {"language = en", 0, with([](auto& c) { c.language = "en"; })},
        {"language = fr", 1, d},
        {"colour = blue", 1, d},
        {"Fullscreen = yes", 1, d},
        {"just some words", 1, d},
        {"= yes", 1, d},
        {"# fullscreen = yes", 0, d},
        {"   ", 0, d},
        {"", 0, d},
    };
    for (const Case& c : cases) {
        size_t problems = 0;
        korvane::Config got = parse(c.line, problems);
        EXPECT_EQ(problems, c.problems) << c.line;
        EXPECT_TRUE(same(got, c.want)) << c.line;
    }
}

TEST(Config, TheCommandLinesLanguageWinsOverTheFilesAndJapaneseIsTheDefault) {
    struct Case {
        const char* option;
        const char* file;
        int32_t language;
    };
    const Case cases[] = {
        {"", "", korvane::LANGUAGE_JA},     {"", "en", korvane::LANGUAGE_EN},   {"en", "", korvane::LANGUAGE_EN},
        {"ja", "en", korvane::LANGUAGE_JA}, {"en", "ja", korvane::LANGUAGE_EN},
    };
    for (const Case& c : cases) {
        korvane::ConfigFile file;
        file.values.language = c.file;
        korvane::use_config(file);
        EXPECT_EQ(korvane::chosen_language(c.option), c.language)
            << "--lang '" << c.option << "', file '" << c.file << "'";
    }
    korvane::use_config({});
}

TEST(Config, GarbageBetweenTheLinesChangesNothingElse) {
    const std::string good =
        "fullscreen = yes\nwindow_width = 1280\nwindow_height = 720\nscale = nearest\nlanguage = en\n";
    std::string garbage = "\x01\x02\xff\xfe=\n";
    garbage += std::string("window_width") + '\0' + "= 9\n";
    garbage += std::string(5000, 'x') + "\n";
    garbage += "\x89PNG\r\n\x1a\n";
    garbage += "fullscreen = \xe3\x81\x82\n";
    size_t clean_problems = 0, problems = 0;
    korvane::Config clean = parse(good, clean_problems);
    std::string mixed;
    for (size_t i = 0, j; i < good.size(); i = j + 1) {
        j = good.find('\n', i);
        mixed += good.substr(i, j - i + 1) + garbage;
    }
    korvane::Config got = parse(mixed, problems);
    EXPECT_EQ(clean_problems, 0u);
    EXPECT_TRUE(same(got, clean));
    EXPECT_GT(problems, 0u);
}

TEST(Config, TheWriteBackKeepsThePlayersLinesAndReadsBackTheSame) {
    const std::string old =
        "# my settings\nscale = nearest   # sharp\nfullscreen = maybe\nwindow_width = 640\n"
        "colour = blue\nlanguage = en";
    std::string updated = korvane::update_config_text(old, true, true, 1024, 768);
    EXPECT_EQ(updated,
              "# my settings\nscale = nearest   # sharp\nfullscreen = yes\nwindow_width = 1024\n"
              "colour = blue\nlanguage = en\nwindow_height = 768\n");
    size_t problems = 0;
    korvane::Config back = parse(updated, problems);
    EXPECT_EQ(problems, 1u);  // the player's unknown key stays, and stays ignored
    EXPECT_TRUE(back.fullscreen);
    EXPECT_EQ(back.window_width, 1024);
    EXPECT_EQ(back.window_height, 768);
    EXPECT_EQ(back.scale, "nearest");
    EXPECT_EQ(back.language, "en");
    EXPECT_EQ(korvane::update_config_text(updated, true, true, 1024, 768), updated);

    // A first file explains itself and reads back without a problem.
    std::string fresh = korvane::update_config_text("", false, false, 900, 650);
    back = parse(fresh, problems);
    EXPECT_EQ(problems, 0u);
    EXPECT_FALSE(back.fullscreen);
    EXPECT_EQ(back.window_width, 900);
    EXPECT_EQ(back.window_height, 650);
    EXPECT_THAT(fresh, HasSubstr("# "));
}

// Inode numbers, links, FIFOs and an X server: the Linux side only.
#ifndef _WIN32
TEST(Config, TheFileIsReplacedWholeAndOnlyWhenTheWindowChanged) {
    TempDir home;
    const std::string path = home.file("config/korvane/korvane.conf");
    korvane::ConfigFile none = korvane::read_config_file(path);
    EXPECT_FALSE(none.exists);
    korvane::use_config(none);
    korvane::remember_window_settings({true, true, 1000, 700});
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ((fs::status(home.file("config/korvane")).permissions() & fs::perms::all), fs::perms::owner_all);

    korvane::ConfigFile kept = korvane::read_config_file(path);
    EXPECT_TRUE(kept.values.fullscreen);
    EXPECT_EQ(kept.values.window_width, 1000);
    EXPECT_EQ(kept.values.window_height, 700);
    struct stat before, after;
    stat(path.c_str(), &before);
    korvane::use_config(kept);
    korvane::remember_window_settings({true, true, 1000, 700});  // nothing changed: not rewritten
    korvane::remember_window_settings({false, false, 1, 1});     // no window was open
    stat(path.c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);

    // Through a link the player's own file is updated, and no temporary file is left.
    fs::rename(path, home.file("real.conf"));
    fs::create_symlink(home.file("real.conf"), path);
    korvane::remember_window_settings({true, false, 640, 480});
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_THAT(read_text(home.file("real.conf")), HasSubstr("window_width = 640"));
    auto entries = fs::directory_iterator(home.file("config/korvane"));
    EXPECT_EQ(std::distance(fs::begin(entries), fs::end(entries)), 1);
}

// A settings file the player made read-only is read and never replaced, as the save.
TEST(Config, AReadOnlyFileIsReadAndLeftAlone) {
    TempDir home;
    const std::string path = home.file("korvane.conf");
    write_text(path, "fullscreen = yes\n");
    fs::permissions(path, fs::perms::owner_read);
    korvane::ConfigFile f = korvane::read_config_file(path);
    EXPECT_TRUE(f.values.fullscreen);
    EXPECT_FALSE(f.writable);
    korvane::use_config(f);
    korvane::remember_window_settings({true, false, 640, 480});
    EXPECT_EQ(read_text(path), "fullscreen = yes\n");
}

// A link to a file not made yet is kept, like the save file's: the file appears
// where the link points.
TEST(Config, ADanglingLinkIsWrittenThrough) {
    TempDir home;
    const std::string path = home.file("korvane.conf"), real = home.file("elsewhere/real.conf");
    fs::create_directory(home.path / "elsewhere");
    fs::create_symlink("elsewhere/real.conf", path);
    korvane::use_config(korvane::read_config_file(path));
    korvane::remember_window_settings({true, false, 640, 480});
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_THAT(read_text(real), HasSubstr("window_width = 640"));
}

TEST(Config, AFileThatIsNotASettingsFileReadsAsDefaultsAndIsLeftAlone) {
    TempDir home;
    const std::string fifo = home.file("fifo.conf"), dir = home.file("dir.conf"), big = home.file("big.conf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir);
    write_text(big, "fullscreen = yes\n" + std::string(100000, '#'));
    for (const std::string& path : {fifo, dir, big}) {
        korvane::ConfigFile f = korvane::read_config_file(path);  // a FIFO must not block
        EXPECT_FALSE(f.values.fullscreen) << path;
        EXPECT_FALSE(f.writable) << path;
        korvane::use_config(f);
        korvane::remember_window_settings({true, true, 1000, 700});
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(fs::file_size(big), 17u + 100000u);
}

// A file the game would grow past what a start reads is left as the player wrote
// it, so that it never turns itself into defaults.
TEST(Config, AWriteBackNeverMakesAFileTheNextStartRefuses) {
    TempDir home;
    const std::string path = home.file("korvane.conf");
    const std::string player = "fullscreen = yes\n#" + std::string(64 * 1024 - 30, '.') + "\n";
    write_text(path, player);
    korvane::ConfigFile f = korvane::read_config_file(path);
    ASSERT_TRUE(f.values.fullscreen);
    ASSERT_TRUE(f.writable);
    korvane::use_config(f);
    korvane::remember_window_settings({true, true, 1000, 700});
    EXPECT_EQ(read_text(path), player);
    EXPECT_TRUE(korvane::read_config_file(path).values.fullscreen);
}

// The real game in a window under a virtual X server, in a scratch home whose
// settings file is `settings`.
struct WindowedRun {
    TempDir play, home;
    std::string conf = home.file(".config/korvane/korvane.conf");
    std::string run;  // the command line: keys.txt for --max-frames frames
    WindowedRun(const std::string& settings, const std::string& keys, int frames, const std::string& server) {
        fs::create_directory_symlink(fs::path(KORVANE_BUILD_DIR) / "data", play.path / "data");
        write_text(play.file("keys.txt"), keys);
        fs::create_directories(fs::path(conf).parent_path());
        write_text(conf, settings);
        // The system's GL and D-Bus libraries keep allocations past exit (the GL driver is
        // even unloaded by then, so no suppression can name it): no leak check here. The
        // sound system's runtime files stay in the scratch home.
        run = "cd '" + play.path.string() + "' && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME='" + home.path.string() +
              "' XDG_RUNTIME_DIR='" + home.path.string() + "' ASAN_OPTIONS=detect_leaks=0 xvfb-run -a " + server +
              " '" + KORVANE_GAME_BINARY + "' --keys keys.txt --max-frames " + std::to_string(frames) + " >'" +
              home.file("log") + "' 2>&1";
    }
    static bool possible() {
        return std::system("command -v xvfb-run >/dev/null 2>&1") == 0 &&
               fs::is_directory(fs::path(KORVANE_BUILD_DIR) / "data");
    }
};

// A window asked for larger than the display opens at the display's size, and
// that is the size remembered.
TEST(Config, AWindowLargerThanTheDisplayIsHeldToIt) {
    if (!WindowedRun::possible()) GTEST_SKIP() << "no xvfb-run or no generated data";
    WindowedRun w("window_width = 7000\nwindow_height = 7000\n", "10\n", 5, "-s '-screen 0 1280x1024x24'");
    ASSERT_EQ(std::system(w.run.c_str()), 0) << read_text(w.home.file("log"));
    if (read_text(w.home.file("log")).find("no display") != std::string::npos)
        GTEST_SKIP() << "the virtual X server did not start";
    korvane::ConfigFile after = korvane::read_config_file(w.conf);
    EXPECT_LE(after.values.window_width, 1280) << read_text(w.conf);
    EXPECT_LE(after.values.window_height, 1024) << read_text(w.conf);
}

// The real game under a virtual X server: Alt+Enter from the key script switches
// fullscreen on; the next start opens fullscreen (switching it off again gives the
// window back its remembered size); a broken line in the file is ignored.
TEST(Config, FullscreenAndWindowSizeSurviveARestart) {
    if (!WindowedRun::possible()) GTEST_SKIP() << "no xvfb-run or no generated data";
    WindowedRun w("# mine\nwindow_width = 1000\nwindow_height = 700\nbogus line\n", "10\n1 LALT RETURN\n10\n", 25, "");
    const std::string& run = w.run;
    const std::string& conf = w.conf;
    const TempDir& home = w.home;
    ASSERT_EQ(std::system(run.c_str()), 0) << read_text(home.file("log"));
    std::string log = read_text(home.file("log"));
    if (log.find("no display") != std::string::npos) GTEST_SKIP() << "the virtual X server did not start";
    EXPECT_THAT(log, HasSubstr("line 4: not a 'key = value' line; ignored"));
    EXPECT_EQ(read_text(conf), "# mine\nwindow_width = 1000\nwindow_height = 700\nbogus line\nfullscreen = yes\n");

    ASSERT_EQ(std::system(run.c_str()), 0) << read_text(home.file("log"));
    EXPECT_EQ(read_text(conf), "# mine\nwindow_width = 1000\nwindow_height = 700\nbogus line\nfullscreen = no\n");
}
#endif
