#include "shell/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/file.h"

namespace korvane {

namespace {

Places g_places;

std::string parent_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// XDG base folders must be absolute; a relative setting is ignored.
std::string xdg_home(const std::string& set, const std::string& home, const char* fallback) {
    if (!set.empty() && set[0] == '/') return set;
    if (home.empty()) return "";
    return home + "/" + fallback;
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string home_of_this_user() {
    std::string home = env("HOME");
    if (!home.empty()) return home;
    struct passwd pw, *found = nullptr;
    char buf[4096];
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) return found->pw_dir;
    return "";
}

// mkdir -p; the folders made are the player's alone.
bool make_folders(const std::string& dir) {
    std::string part;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        part = dir.substr(0, pos);
        if (part.empty()) continue;
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

const char* describe(DataSource s) {
    switch (s) {
    case DataSource::GIVEN_FOLDER: return "the folder given with -C";
    case DataSource::CURRENT_FOLDER: return "the current folder";
    case DataSource::INSTALL: return "the installed game";
    case DataSource::NONE: break;
    }
    return "nowhere";
}

}  // namespace

PlaceInputs place_inputs_of_this_process(const std::string& directory, bool directory_given) {
    PlaceInputs in;
    in.directory_given = directory_given;
    in.directory = directory;
    char buf[PATH_MAX + 1];
    if (getcwd(buf, sizeof buf)) in.current_folder = buf;
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n > 0) in.exe_path.assign(buf, static_cast<size_t>(n));
    in.xdg_data_home = env("XDG_DATA_HOME");
    in.xdg_config_home = env("XDG_CONFIG_HOME");
    in.home = home_of_this_user();
    return in;
}

bool holds_game_pictures(const std::string& root) {
    kit::set_data_root(root);
    int fh = kit::file_open("data/back.png");
    if (fh >= 0) kit::file_close(fh);
    kit::close_archives();  // the game opens its archives afresh
    kit::set_data_root("");
    return fh >= 0;
}

Places find_places(const PlaceInputs& in) {
    Places p;
    std::string config_home = xdg_home(in.xdg_config_home, in.home, ".config");
    if (!config_home.empty()) p.config_file = config_home + "/korvane/korvane.conf";
    // A folder named on the command line is taken as it stands, with or without
    // data, as always: scripts and tests run the game there.
    if (in.directory_given) {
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
    std::string share = parent_of(parent_of(in.exe_path)) + "/share/korvane";
    if (share.compare(0, 2, "//") == 0) share.erase(0, 1);
    p.looked_at.push_back("the installed game's data (" + share + ")");
    if (!holds_game_pictures(share)) return p;
    std::string data_home = xdg_home(in.xdg_data_home, in.home, ".local/share");
    if (data_home.empty()) {
        p.looked_at.push_back("no home folder to keep the player's files in (set HOME or XDG_DATA_HOME)");
        return p;
    }
    p.source = DataSource::INSTALL;
    p.data_root = share;
    p.player_dir = data_home + "/korvane";
    return p;
}

namespace {

std::string looked_in_and_what_to_do(const Places& p) {
    std::string m = "Looked in:\n";
    for (const std::string& place : p.looked_at) m += "  " + place + "\n";
    m += "Start korvane in the folder that holds its data, name that folder with -C DIR,\n"
         "or install the game (make install) and start the installed korvane.\n";
    return m;
}

}  // namespace

std::string no_data_message(const Places& p) {
    return "korvane: cannot find the game's data (data.pet or a data folder with its pictures).\n" +
           looked_in_and_what_to_do(p);
}

std::string places_text(const Places& p) {
    if (p.source == DataSource::NONE)
        return "This run: no game data found, so the game would not start.\n" + looked_in_and_what_to_do(p);
    std::string data = p.data_root.empty() ? "" : " (" + p.data_root + ")";
    std::string keep = p.player_dir.empty() ? "the current folder" : p.player_dir;
    std::string m = "This run: data from " + std::string(describe(p.source)) + data + ";\n" +
                    "  save file KORVANE_SCORE.dat and screenshots korvaneN.bmp in " + keep + "\n";
    if (!p.config_file.empty()) m += "  settings in " + p.config_file + "\n";
    return m;
}

bool prepare_player_dir(const Places& p) {
    if (p.player_dir.empty() || make_folders(p.player_dir)) return true;
    std::fprintf(stderr, "korvane: cannot create %s (%s); the game will not be saved\n", p.player_dir.c_str(),
                 std::strerror(errno));
    return false;
}

void use_places(const Places& p) {
    g_places = p;
    kit::set_data_root(p.data_root);
}

const Places& places() { return g_places; }

std::string player_file(const std::string& name) {
    return g_places.player_dir.empty() ? name : g_places.player_dir + "/" + name;
}

// The archive key string is a setting: the build's default, or the environment's.
bool configure_file_layer() {
    kit::set_archive_extension("pet");
    const char* key = std::getenv("KORVANE_ARCHIVE_KEY");
    if (!key) key = KORVANE_DEFAULT_ARCHIVE_KEY;
    if (!kit::set_archive_key_string(key)) {
        std::fprintf(stderr, "korvane: the archive key string (KORVANE_ARCHIVE_KEY) must not be empty\n");
        return false;
    }
    return true;
}

}  // namespace korvane
