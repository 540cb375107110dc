/*
 * Turns the settings text into a Config and writes the window's final state back into it.
 * read_config_file loads and parses the file and prints what was ignored; use_config then keeps
 * the result in g_config, which the window and language functions read, so it has to be called
 * before them. At the end remember_window_settings loads the file afresh, edits its text through
 * update_config_text and hands it to write_config_file.
 */
#include "shell/config.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "kit/message.h"
#include "kit/os.h"
#include "shell/save_file.h"
#include "state/language.h"

namespace korvane {

namespace {

constexpr size_t MAX_FILE_SIZE = 64 * 1024;  // a settings file is a few lines
constexpr size_t MAX_PROBLEMS_SHOWN = 8;     // a file of garbage is not echoed line by line

// Until use_config fills it, this holds the defaults and an empty path, with which
// remember_window_settings writes nothing.
ConfigFile g_config;

// Stripping '\r' lets files with Windows line ends parse the same. '\n' needs no place in the set,
// as split_lines has removed it.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\v\f");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\v\f");
    return s.substr(a, b - a + 1);
}

// A value quoted in a message: short, and only printable ASCII.
std::string shown(const std::string& s) {
    std::string out;
    // Works byte by byte, so a UTF-8 character of three bytes shows as three question marks.
    for (char c : s.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
    if (s.size() > 40) out += "...";
    return out;
}

// Blank lines are kept, so that an index plus one is the line number in messages and a rewrite
// loses nothing. "a\n\nb\n" gives "a", "" and "b": the final newline starts no further line.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Splits a "key = value" line; false for comments, blank and malformed lines.
bool split_setting(const std::string& line, std::string& key, std::string& value) {
    // Without a '#' find gives npos and substr takes the whole line. A '#' starts a comment
    // anywhere, so no value can contain one.
    std::string body = line.substr(0, line.find('#'));
    // The first '=' divides the line: "a = b = c" has the key "a" and the value "b = c".
    size_t eq = body.find('=');
    if (eq == std::string::npos) return false;
    key = trim(body.substr(0, eq));
    value = trim(body.substr(eq + 1));
    return !key.empty();
}

// Words match exactly, lower case only. An unknown word returns false and leaves out as it was, so
// the setting keeps its earlier value.
bool parse_bool(const std::string& v, bool& out) {
    for (const char* yes : {"yes", "true", "on", "1"})
        if (v == yes) return out = true, true;
    for (const char* no : {"no", "false", "off", "0"})
        if (v == no) return !(out = false);
    return false;
}

bool parse_side(const std::string& v, int low, int& out) {
    // Digits only, so signs, spaces and "800px" are refused, and six of them at most, which keeps
    // atoi within an int. "000800" still reads as 800.
    if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos) return false;
    int n = std::atoi(v.c_str());
    if (n < low || n > MAX_WINDOW_SIDE) return false;
    out = n;
    return true;
}

// Applies one setting; false with the reason when the key or value is not known.
bool apply(Config& c, const std::string& key, const std::string& value, std::string& why) {
    if (key == "fullscreen") {
        if (parse_bool(value, c.fullscreen)) return true;
        why = "fullscreen takes yes or no";
    } else if (key == "window_width") {
        if (parse_side(value, MIN_WINDOW_W, c.window_width)) return true;
        why = "window_width takes " + std::to_string(MIN_WINDOW_W) + " to " + std::to_string(MAX_WINDOW_SIDE);
    } else if (key == "window_height") {
        if (parse_side(value, MIN_WINDOW_H, c.window_height)) return true;
        why = "window_height takes " + std::to_string(MIN_WINDOW_H) + " to " + std::to_string(MAX_WINDOW_SIDE);
    } else if (key == "scale") {
        if (value == "nearest" || value == "linear") return c.scale = value, true;
        why = "scale takes nearest or linear";
    } else if (key == "language") {
        if (value == "ja" || value == "en") return c.language = value, true;
        why = "language takes ja or en";
    } else {
        why = "unknown key '" + shown(key) + "'";
        return false;
    }
    // Reached only by a known key with a bad value: each success has returned above, and so has an
    // unknown key.
    why += ", not '" + shown(value) + "'";
    return false;
}

}  // namespace

// Lines are applied in order, so the last valid line of a key wins, and a bad line leaves whatever
// value the key had before it.
Config parse_config(const std::string& text, std::vector<std::string>& problems) {
    Config c;
    std::vector<std::string> lines = split_lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Blank and comment-only lines are dropped here without a message, so when split_setting
        // refuses a line below, it really is malformed.
        std::string content = trim(lines[i].substr(0, lines[i].find('#')));
        if (content.empty()) continue;
        std::string key, value, why;
        std::string where = "line " + std::to_string(i + 1) + ": ";
        if (!split_setting(lines[i], key, value))
            problems.push_back(where + "not a 'key = value' line; ignored");
        else if (!apply(c, key, value, why))
            problems.push_back(where + why + "; ignored");
    }
    return c;
}

std::string update_config_text(const std::string& old_text, bool exists, bool fullscreen, int width, int height) {
    const std::string values[3][2] = {{"fullscreen", fullscreen ? "yes" : "no"},
                                      {"window_width", std::to_string(width)},
                                      {"window_height", std::to_string(height)}};
    std::vector<std::string> lines = split_lines(old_text);
    if (!exists && old_text.empty())
        lines = {"# KORVANE settings: 'key = value' lines; '#' starts a comment.",
                 "# The game keeps fullscreen and the window size here when it ends.",
                 "# scale = nearest (sharp) or linear (smooth) scaling of the picture.",
                 "# language = ja or en for the menu and the titles.",
                 "#scale = linear",
                 "#language = ja"};
    for (const auto& kv : values) {
        std::string line = kv[0] + " = " + kv[1];
        // lines.size() stands for "not found". The last match is the one to replace, because
        // parse_config lets the last line win; changing an earlier one would have no effect. The
        // whole line is replaced, so "window_width = 800 # wide" loses its comment.
        size_t last = lines.size();
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string key, value;
            if (split_setting(lines[i], key, value) && key == kv[0]) last = i;
        }
        if (last < lines.size())
            lines[last] = line;
        else
            lines.push_back(line);
    }
    std::string text;
    // Each line gets its newline back, so a file without a final one gains it.
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

namespace {

// The file and its settings; problems gathers one line per thing ignored.
ConfigFile load_file(const std::string& path, std::vector<std::string>& problems) {
    ConfigFile f;
    f.path = path;
    if (path.empty()) {
        f.writable = false;
        return f;
    }
    // Never waits: a FIFO in the file's place must not hang the start.
    kit::os::Handle fd = kit::os::open_read(path);
    if (fd == kit::os::NO_FILE) {
        // A missing file is the normal first start: no message, defaults, and still writable so
        // that it can be created. After any other error the file may well exist, so it is marked
        // as not to be written.
        if (kit::os::last_error().fault != kit::os::Fault::NOT_FOUND) {
            problems.push_back("cannot be read (" + kit::os::last_error().text + "); using the defaults");
            f.writable = false;
        }
        return f;
    }
    f.exists = true;
    // Asked of the open handle, so the answer is about the very file that is read below, whatever
    // happens to the path meanwhile.
    kit::os::Info st = kit::os::info(fd);
    if (st.kind != kit::os::Kind::REGULAR || st.size > MAX_FILE_SIZE) {
        problems.push_back("is not a settings file of a few lines; using the defaults");
        f.writable = false;
        kit::os::close(fd);
        return f;
    }
    char buf[4096];
    int64_t n;
    // The length read so far is also the next offset. It is tested on each pass because a file can
    // grow after its size was taken.
    while (f.text.size() <= MAX_FILE_SIZE && (n = kit::os::read_at(fd, f.text.size(), buf, sizeof buf)) > 0)
        f.text.append(buf, static_cast<size_t>(n));
    kit::os::close(fd);
    f.values = parse_config(f.text, problems);
    // The player made it read-only: read, and kept as it is, as the save is.
    if (kit::os::read_only(path)) f.writable = false;
    return f;
}

}  // namespace

ConfigFile read_config_file(const std::string& path) {
    std::vector<std::string> problems;
    ConfigFile f = load_file(path, problems);
    // With 11 problems, eight are printed and the line after the loop says "3 more lines ignored".
    for (size_t i = 0; i < problems.size() && i < MAX_PROBLEMS_SHOWN; ++i)
        std::fprintf(stderr, "korvane: %s: %s\n", kit::printable(path).c_str(), kit::printable(problems[i]).c_str());
    if (problems.size() > MAX_PROBLEMS_SHOWN)
        std::fprintf(stderr, "korvane: %s: %zu more lines ignored\n", kit::printable(path).c_str(),
                     problems.size() - MAX_PROBLEMS_SHOWN);
    return f;
}

bool write_config_file(const std::string& path, const std::string& text) {
    // Replaced the way the save file is, so that a crash or a full disk leaves the
    // old settings rather than half of the new ones, and a link (dangling or not)
    // keeps pointing at the player's file.
    std::string target = save_target(path);
    std::string error;
    bool ok = kit::os::make_folders(kit::os::folder_of(target));
    if (!ok) error = kit::os::last_error().text;
    // Every result but NOT_WRITTEN counts as success. The folder must exist first, and if making
    // it failed, error already holds the reason.
    if (ok) ok = replace_save_file(target, text.data(), text.size(), error) != SaveWrite::NOT_WRITTEN;
    if (!ok) std::fprintf(stderr, "korvane: cannot write %s (%s)\n", kit::printable(path).c_str(), error.c_str());
    return ok;
}

void use_config(const ConfigFile& file) { g_config = file; }

void apply_window_settings(kit::PlatformConfig& config, const std::string& scale_option) {
    const Config& c = g_config.values;
    config.fullscreen = c.fullscreen;
    config.window_width = c.window_width;
    config.window_height = c.window_height;
    // With neither an option nor a line in the file, smooth_scaling keeps the value the caller put
    // in config.
    const std::string& scale = scale_option.empty() ? c.scale : scale_option;
    if (!scale.empty()) config.smooth_scaling = scale == "linear";
}

Language chosen_language(const std::string& language_option) {
    Language language = LANGUAGE_JA;
    // The file's language is looked up only when the option names none.
    if (!language_from_name(language_option, language)) language_from_name(g_config.values.language, language);
    return language;
}

std::string settings_language() { return g_config.values.language; }

void remember_window_settings(const kit::WindowState& state) {
    // This tests what was found at start-up; the test after the reload catches a file that has
    // become unwritable or unreadable since.
    if (!state.valid || g_config.path.empty() || !g_config.writable) return;
    std::vector<std::string> ignored;  // said once at start-up
    ConfigFile now = load_file(g_config.path, ignored);
    if (!now.writable) return;
    // Clamped to the range parse_side accepts, so the next start does not refuse the game's own
    // lines. A width of 200 is stored as 320.
    int w = std::clamp(state.width, MIN_WINDOW_W, MAX_WINDOW_SIDE);
    int h = std::clamp(state.height, MIN_WINDOW_H, MAX_WINDOW_SIDE);
    const Config& c = now.values;
    // Compared with the file as it is now, not as it was at start-up. A missing file is written
    // even when the window still has the default state.
    if (now.exists && c.fullscreen == state.fullscreen && c.window_width == w && c.window_height == h) return;
    const std::string text = update_config_text(now.text, now.exists, state.fullscreen, w, h);
    // A file the next start would refuse is not written: the player's stays as it is.
    if (text.size() > MAX_FILE_SIZE) return;
    write_config_file(g_config.path, text);
}

}  // namespace korvane
