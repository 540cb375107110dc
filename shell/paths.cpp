/*
 * Works out where the game reads its data and where it keeps the player's files.
 * place_inputs_of_this_process gathers the facts, find_places tries folders in order and fills a
 * Places, and use_places stores the chosen one for places and player_file. Trying a folder changes
 * the data root of the kit file layer and leaves it empty, so use_places has to come after the
 * search. The message functions explain a finished Places, including one whose source stayed NONE.
 */
#include "shell/paths.h"

#include <cstdio>
#include <cstdlib>

#include "kit/file.h"
#include "kit/os.h"
#include "shell/player_message.h"

namespace korvane {

namespace {

// Until use_places runs, player_dir is empty here and player_file returns bare names, which lie in
// the current folder.
Places g_places;

std::string parent_of(const std::string& path) { return kit::os::folder_of(path); }

// A place in a message, written as the player's system writes paths.
std::string shown(const std::string& path) { return kit::os::shown_path(path); }

// XDG base folders must be absolute; a relative setting is ignored.
std::string xdg_home(const std::string& set, const std::string& home, const char* fallback) {
    // With nothing usable set, home "/home/u" and fallback ".config" give "/home/u/.config". An
    // empty result tells the caller that there is no base folder at all.
    if (!set.empty() && set[0] == '/') return set;
    if (home.empty()) return "";
    return home + "/" + fallback;
}

const char* describe(DataSource s) {
    switch (s) {
    case DataSource::GIVEN_FOLDER: return "the folder given with -C";
    case DataSource::CURRENT_FOLDER: return "the current folder";
    case DataSource::INSTALL: return "the installed game";
    case DataSource::PROGRAM_FOLDER: return "the game's own folder";
    case DataSource::NONE: break;
    }
    return "nowhere";
}

}  // namespace

PlaceInputs place_inputs_of_this_process(const std::string& directory, bool directory_given) {
    PlaceInputs in;
    in.directory_given = directory_given;
    in.directory = directory;
    in.current_folder = kit::os::current_folder();
    in.exe_path = kit::os::program_path();
    in.xdg_data_home = kit::os::environment("XDG_DATA_HOME");
    in.xdg_config_home = kit::os::environment("XDG_CONFIG_HOME");
    in.home = kit::os::home_folder();
    in.windows = kit::os::windows_places();
    in.app_folder = kit::os::player_app_folder();
    in.installed_copy = kit::os::installed_copy();
    return in;
}

// Tries root by making it the file layer's data root and opening one picture. The root is then set
// to "", not to what it was before, so a call after use_places would lose the chosen data root.
bool holds_game_pictures(const std::string& root) {
    kit::set_data_root(root);
    int fh = kit::file_open("data/back.png");
    // 0 counts as an open file; only a negative handle is a failure.
    if (fh >= 0) kit::file_close(fh);
    kit::close_archives();  // the game opens its archives afresh
    kit::set_data_root("");
    return fh >= 0;
}

namespace {

// Windows: the installed game (the installer's marker beside the .exe) keeps the
// player's files and korvane.conf in %APPDATA%\KORVANE; a portable copy keeps them
// in the folder it starts in, and takes its data from there or from beside the .exe.
Places find_windows_places(const PlaceInputs& in) {
    Places p;
    const std::string exe_folder = in.exe_path.empty() ? "" : parent_of(in.exe_path);
    // The marker counts only when the program's own folder is known, since the installed data is
    // looked for there.
    const bool installed = in.installed_copy && !exe_folder.empty();
    if (installed && in.app_folder.empty()) {
        p.looked_at.push_back("no folder for the player's files (%APPDATA% is not set)");
        return p;
    }
    // Set before the search, so the settings file has a place even when no data is found. A
    // portable copy gets a relative name.
    p.config_file = installed ? in.app_folder + "/korvane.conf" : "korvane.conf";
    if (in.directory_given) {
        p.source = DataSource::GIVEN_FOLDER;
        return p;
    }
    // An installed copy looks only beside its program; data in the current folder is not tried.
    if (installed) {
        p.looked_at.push_back("the installed game's data (" + shown(exe_folder) + ")");
        // Returning here leaves source at NONE, with looked_at saying what was tried; the later
        // early returns do the same.
        if (!holds_game_pictures(exe_folder)) return p;
        p.source = DataSource::INSTALL;
        p.data_root = exe_folder;
        p.player_dir = in.app_folder;
        return p;
    }
    p.looked_at.push_back("the current folder (" + shown(in.current_folder) + ")");
    if (holds_game_pictures(in.current_folder)) {
        p.source = DataSource::CURRENT_FOLDER;
        return p;
    }
    if (exe_folder.empty()) return p;
    p.looked_at.push_back("the game's own folder (" + shown(exe_folder) + ")");
    if (!holds_game_pictures(exe_folder)) return p;
    p.source = DataSource::PROGRAM_FOLDER;
    p.data_root = exe_folder;
    return p;
}

}  // namespace

Places find_places(const PlaceInputs& in) {
    if (in.windows) return find_windows_places(in);
    Places p;
    std::string config_home = xdg_home(in.xdg_config_home, in.home, ".config");
    if (!config_home.empty()) p.config_file = config_home + "/korvane/korvane.conf";
    // A folder named on the command line is taken as it stands, with or without
    // data, as always: scripts and tests run the game there.
    if (in.directory_given) {
        // data_root and player_dir stay empty, which stands for the current folder.
        p.source = DataSource::GIVEN_FOLDER;
        return p;
    }
    p.looked_at.push_back("the current folder (" + in.current_folder + ")");
    if (holds_game_pictures(in.current_folder)) {
        p.source = DataSource::CURRENT_FOLDER;
        return p;
    }
    if (in.exe_path.empty()) {
        p.looked_at.push_back("the installed game's data (this program's own path is unknown)");
        return p;
    }
    // "/usr/bin/korvane" gives "/usr/share/korvane".
    std::string share = parent_of(parent_of(in.exe_path)) + "/share/korvane";
    // When the second parent is "/", the joined path begins with two slashes, so one is dropped:
    // "//share/korvane" becomes "/share/korvane".
    if (share.compare(0, 2, "//") == 0) share.erase(0, 1);
    p.looked_at.push_back("the installed game's data (" + share + ")");
    if (!holds_game_pictures(share)) return p;
    std::string data_home = xdg_home(in.xdg_data_home, in.home, ".local/share");
    // The data is there but the save file would have no home, so source stays NONE and
    // found_without_home carries the folder to the message.
    if (data_home.empty()) {
        p.found_without_home = share;
        return p;
    }
    p.source = DataSource::INSTALL;
    p.data_root = share;
    p.player_dir = data_home + "/korvane";
    return p;
}

namespace {

// What the player can do about missing data, in the terms of the player's system:
// a Windows player has a zip or a setup program, not a source tree.
struct Advice {
    const char* japanese;
    const char* english;
};
// Asks the system itself which platform this is, not the PlaceInputs, so supplied inputs do not
// change the advice.
Advice no_data_advice() {
    if (kit::os::windows_places())
        return {
            "データ（data.pet）のあるフォルダで korvane.exe を起動するか（zip はすべて展開してから）、"
            "-C フォルダ でそのフォルダを指定するか、KORVANE をセットアップでインストールし直してください。",
            "Start korvane.exe in the folder that holds its data (data.pet; unpack the whole zip first),\n"
            "name that folder with -C DIR, or install KORVANE again with its setup program.\n"};
    return {"データのあるフォルダで korvane を起動するか、-C フォルダ でそのフォルダを指定してください。",
            "Start korvane in the folder that holds its data, name that folder with -C DIR,\n"
            "or install the game (make install) and start the installed korvane.\n"};
}

std::string looked_in_and_what_to_do(const Places& p) {
    std::string m = "Looked in:\n";
    for (const std::string& place : p.looked_at) m += "  " + place + "\n";
    return m + no_data_advice().english;
}

}  // namespace

std::string no_data_message(const Places& p) {
    if (!p.found_without_home.empty())
        return "the game's data is in " + p.found_without_home +
               ", but there is no home folder to keep the save file in: set HOME or XDG_DATA_HOME, or start "
               "korvane with -C DIR in a folder of your own.";
    return "cannot find the game's data (data.pet or a data folder with its pictures).\n" + looked_in_and_what_to_do(p);
}

std::string no_data_message_japanese(const Places& p) {
    if (!p.found_without_home.empty())
        return "ゲームのデータは " + p.found_without_home +
               " にありますが、保存ファイルを置くホームフォルダがありません。HOME か XDG_DATA_HOME "
               "を設定するか、-C フォルダ で自分のフォルダを指定してください。";
    std::string m = "ゲームのデータ（data.pet か、絵の入った data フォルダ）が見つかりません。\n探した場所:\n";
    for (const std::string& place : p.looked_at) m += "  " + place + "\n";
    return m + no_data_advice().japanese;
}

std::string places_text(const Places& p) {
    // Data found without a home folder also has source NONE, so it is told apart first; otherwise
    // the text would say that no data was found.
    if (p.source == DataSource::NONE && !p.found_without_home.empty()) return "This run: " + no_data_message(p) + "\n";
    if (p.source == DataSource::NONE)
        return "This run: no game data found, so the game would not start.\n" + looked_in_and_what_to_do(p);
    std::string data = p.data_root.empty() ? "" : " (" + shown(p.data_root) + ")";
    std::string keep = p.player_dir.empty() ? "the current folder" : shown(p.player_dir);
    std::string m = "This run: data from " + std::string(describe(p.source)) + data + ";\n" +
                    "  save file KORVANE_SCORE.dat and screenshots korvaneN.bmp in " + keep + "\n";
    if (!p.config_file.empty()) m += "  settings in " + shown(p.config_file) + "\n";
    return m;
}

bool prepare_player_dir(const Places& p) {
    // An empty player_dir is the current folder, so there is nothing to create.
    if (p.player_dir.empty() || kit::os::make_folders(p.player_dir)) return true;
    // Copied before the message is built, because building it makes further os calls.
    const std::string why = kit::os::last_error().text;
    tell_player(
        "フォルダ " + shown(p.player_dir) + " を作れません（" + why + "）。このゲームの進み具合は保存されません。",
        "cannot create " + shown(p.player_dir) + " (" + why + "); the game will not be saved");
    return false;
}

// Both steps belong together: g_places steers the player's files, and the data root steers where
// "data/..." is opened.
void use_places(const Places& p) {
    g_places = p;
    kit::set_data_root(p.data_root);
}

// Refers to the stored value itself, so a later use_places shows through a reference already held.
const Places& places() { return g_places; }

// With player_dir "/home/u/.local/share/korvane", the name "a.bmp" becomes
// "/home/u/.local/share/korvane/a.bmp".
std::string player_file(const std::string& name) {
    return g_places.player_dir.empty() ? name : g_places.player_dir + "/" + name;
}

std::string archive_key_string() {
    const char* key = std::getenv("KORVANE_ARCHIVE_KEY");
    return key ? key : KORVANE_DEFAULT_ARCHIVE_KEY;
}

bool configure_file_layer() {
    kit::set_archive_extension("pet");
    // The temporary string lives until the call returns, so the pointer is valid only during it.
    if (!kit::set_archive_key_string(archive_key_string().c_str())) {
        std::fprintf(stderr, "korvane: the archive key string (KORVANE_ARCHIVE_KEY) must not be empty\n");
        return false;
    }
    return true;
}

}  // namespace korvane
