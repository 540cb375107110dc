// The player's settings file, korvane.conf: plain "key = value" lines, '#' starts a
// comment. The window's fullscreen state and size are written back at exit; the
// scaling and the language are the player's to set. A bad line is ignored with one
// line on standard error, and a damaged file never stops the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/platform.h"

namespace korvane {

// The largest side a settings file may ask for: an 8K display's width. The window
// is also held to the display it opens on.
constexpr int MIN_WINDOW_W = 320, MIN_WINDOW_H = 240, MAX_WINDOW_SIDE = 7680;

struct Config {
    bool fullscreen = false;
    int window_width = 800;
    int window_height = 600;
    std::string scale;     // "nearest" or "linear"; "" leaves the game's choice
    std::string language;  // "ja" or "en"; "" leaves the game's choice
};

// Reads the settings from text; each ignored line adds one message to problems.
Config parse_config(const std::string& text, std::vector<std::string>& problems);
// The text with the window lines set to the window's state: the last line of each
// key is replaced, missing keys are added, every other line stays as it was.
// Without a file (empty old_text and !exists) a commented file is begun.
std::string update_config_text(const std::string& old_text, bool exists, bool fullscreen, int width, int height);

// The file: read (problems on standard error, at most a handful), and written
// back atomically. A path that is not a readable regular file of sane size reads
// as defaults and is never overwritten.
struct ConfigFile {
    std::string path;
    std::string text;
    bool exists = false;
    bool writable = true;
    Config values;
};
ConfigFile read_config_file(const std::string& path);
bool write_config_file(const std::string& path, const std::string& text);

// The settings of this run, set once by the entry function.
void use_config(const ConfigFile& file);
// The window's start-up state: the file's, with --scale (when given) winning.
void apply_window_settings(kit::PlatformConfig& config, const std::string& scale_option);
// The language of the menu and the titles: --lang when given, else the file's,
// else Japanese.
int32_t chosen_language(const std::string& language_option);
// The settings file's language line as it stands ("" when it names none).
std::string settings_language();
// After a windowed run: stores the window's final state if it changed. Reads the
// file again first, so that edits made while the game ran are kept.
void remember_window_settings(const kit::WindowState& state);

}  // namespace korvane
