// A small strict JSON reader for the simulator's own files: it takes what korvane-sim
// writes (and any well-formed JSON) and refuses anything else with the place it broke.
// Numbers keep their text, so counts beyond 64 bits read back exactly.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace korvane::sim {

struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Json {
    enum Kind { NUL, BOOL, NUMBER, STRING, ARRAY, OBJECT };
    Kind kind = NUL;
    bool boolean = false;
    std::string text;  // a number's digits or a string's characters
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;

    const Json* find(const std::string& key) const;
};

Json parse_json(const std::string& text);

}  // namespace korvane::sim
