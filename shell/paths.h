// Where this run finds the game's data and keeps the player's files (save file,
// screenshots, settings). Decided once at start-up, before any window opens.
#pragma once

#include <string>
#include <vector>

namespace korvane {

enum class DataSource {
    GIVEN_FOLDER,    // -C DIR: the folder named on the command line, as given
    CURRENT_FOLDER,  // data.pet or data/ in the folder the game was started from
    INSTALL,         // <bin>/../share/korvane beside the installed program; on Windows beside the .exe
    PROGRAM_FOLDER,  // Windows, a portable copy started elsewhere: data beside the .exe
    NONE,            // nowhere: the game refuses to start
};

// What the decision depends on, so that tests can supply their own.
struct PlaceInputs {
    bool directory_given = false;  // -C
    std::string directory;
    std::string current_folder;
    std::string exe_path;  // this program's own file ("" when unknown)
    std::string xdg_data_home, xdg_config_home, home;
    bool windows = false;         // the Windows places below instead of the XDG ones
    std::string app_folder;       // Windows: %APPDATA%\KORVANE
    bool installed_copy = false;  // Windows: the installer's marker stands beside the .exe
};

struct Places {
    DataSource source = DataSource::NONE;
    std::string data_root;               // where "data/..." starts; "" is the current folder
    std::string player_dir;              // save file and screenshots; "" is the current folder
    std::string config_file;             // the window and language settings; "" when no home is known
    std::vector<std::string> looked_at;  // for the message when nothing holds the data
    std::string found_without_home;      // the data's place when it was found but no home folder is known
};

// The real inputs: the environment, the current folder and this program's own path.
PlaceInputs place_inputs_of_this_process(const std::string& directory, bool directory_given);
// Tries the places in order. Needs the file layer's archive settings already made,
// since a data.pet only counts when its pictures can be read.
Places find_places(const PlaceInputs& in);
// True when "data/back.png" opens below root (through data.pet or data/).
bool holds_game_pictures(const std::string& root);

// The message for DataSource::NONE (in English and in Japanese), and the lines
// --help prints for this run.
std::string no_data_message(const Places& p);
std::string no_data_message_japanese(const Places& p);
std::string places_text(const Places& p);

// Creates the player's folder when it is a folder of its own. False, with one line
// on standard error, when it cannot be made.
bool prepare_player_dir(const Places& p);

// The places this run uses, set once by the entry function; the file names of the
// player's files are formed here.
void use_places(const Places& p);
const Places& places();
std::string player_file(const std::string& name);

// The archive key string is a setting: KORVANE_ARCHIVE_KEY from the environment when
// it is set (an empty one is refused), else the build's default. The game and
// korvane-pet both take it from here.
std::string archive_key_string();

// The archive extension and key string of the file layer; false, with a message on
// standard error, for an empty key string.
bool configure_file_layer();

}  // namespace korvane
