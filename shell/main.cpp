// KORVANE: a three-reel video slot machine.
#include <cstdio>
#include <string>
#include <vector>

#include "kit/message.h"
#include "kit/os.h"
#include "kit/platform.h"
#include "shell/config.h"
#include "shell/desktop_language.h"
#include "shell/frame.h"
#include "shell/options.h"
#include "shell/output_files.h"
#include "shell/paths.h"
#include "shell/player_message.h"
#include "state/game.h"
#ifdef __EMSCRIPTEN__
#include "shell/web_page.h"
#endif

int main(int argc, char** argv) {
    kit::os::use_parent_console();
    std::vector<std::string> words = kit::os::arguments(argc, argv);
    std::vector<char*> args;
    for (std::string& w : words) args.push_back(w.data());
    args.push_back(nullptr);
    korvane::Options options;
    std::string error;
    if (!korvane::parse_options(static_cast<int>(words.size()), args.data(), options, error)) {
        std::fprintf(stderr, "korvane: %s\n%s", kit::printable(error).c_str(), korvane::usage_text());
        return 2;
    }
    if (options.version) {
        std::printf("korvane %s\n", KORVANE_VERSION);
        return 0;
    }
    bool layer_ready = korvane::configure_file_layer();
    bool given = !options.directory.empty();
    korvane::Places places = korvane::find_places(korvane::place_inputs_of_this_process(options.directory, given));
    if (options.help) {
        std::fputs(korvane::usage_text(), stdout);
        std::fputs(korvane::places_text(places).c_str(), stdout);
        return 0;
    }
    if (!layer_ready) return 2;
    korvane::ConfigFile settings = korvane::read_config_file(places.config_file);
    options.language = korvane::language_for_run(options.language, settings.values.language);
    korvane::use_message_language(korvane::chosen_language(options.language));
    kit::set_player_dialogs(!options.headless);
    // Decided before any window opens: without data the game would show a black cabinet.
    if (places.source == korvane::DataSource::NONE) {
        korvane::tell_player(korvane::no_data_message_japanese(places), korvane::no_data_message(places));
        return 1;
    }
    if (given && !kit::os::change_folder(options.directory)) {
        std::fprintf(stderr, "korvane: cannot change to '%s'\n", kit::printable(options.directory).c_str());
        return 2;
    }
    // Relative names start in the -C folder, so checked once the game is there.
    if (!korvane::check_output_files(options)) return 2;
    // A folder named with -C is taken as it stands; headless runs there check the rules
    // without any data, but a window would only show a black cabinet.
    if (given && !options.headless && !korvane::holds_game_pictures("")) {
        korvane::tell_player(
            "フォルダ '" + options.directory +
                "' にゲームのデータ（data.pet か、絵の入った data "
                "フォルダ）が見つかりません。\nデータのあるフォルダを -C で指定するか、-C なしで起動してください。",
            "cannot find the game's data (data.pet or a data folder with its pictures) in '" + options.directory +
                "'.\nName the folder that holds it with -C DIR, or start "
                "korvane without -C.");
        return 1;
    }
    korvane::prepare_player_dir(places);
    korvane::use_places(places);
    korvane::use_config(settings);
    static korvane::Game game;  // large: keep it off the stack
#ifdef __EMSCRIPTEN__
    korvane::show_to_page(game);
#endif
    int code = korvane::run_game(game, options);
    korvane::remember_window_settings(kit::window_state());
    return code;
}
