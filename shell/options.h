// The command line: korvane [-C DIR] [--headless] [--seed N] [--keys FILE]
//                           [--max-frames N] [--paced] [--audio-out FILE] [--scale nearest|linear]
//                           [--lang ja|en] [--draw] [--record FILE | --play FILE | --timedemo FILE]
//                           [--save-to FILE] [--help] [--version]
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

struct Options {
    std::string directory;  // -C
    bool headless = false;
    bool has_seed = false;
    uint32_t seed = 0;
    std::string keys_file;
    int64_t max_frames = 0;  // 0: no limit
    bool paced = false;
    std::string audio_out;
    bool draw = false;        // headless: draw every frame's pixels all the same
    std::string record_file;  // --record
    std::string play_file;    // --play or --timedemo
    bool timedemo = false;
    std::string save_to;   // the end state goes here instead of the save file
    std::string scale;     // --scale: "nearest" or "linear"; empty when not given
    std::string language;  // --lang: "ja" or "en"; empty when not given
    bool help = false;
    bool version = false;
};

// False with a message in error for a bad command line.
bool parse_options(int argc, char** argv, Options& out, std::string& error);
const char* usage_text();

}  // namespace korvane
