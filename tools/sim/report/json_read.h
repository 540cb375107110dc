// A small strict JSON reader for the simulator's own files: it takes what korvane-sim
// writes (and any well-formed JSON) and refuses anything else with the place it broke.
// Numbers keep their text, so counts beyond 64 bits read back exactly.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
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
    // An object's members, names and values side by side: a vector may hold the
    // type it is a member of while that type is still incomplete, a pair may not.
    std::vector<std::string> names;
    std::vector<Json> values;

    const Json* find(const std::string& key) const;
};

Json parse_json(const std::string& text);

// A member that is missing or not what it should be; the message names the place.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Whole numbers of 0 or more, as korvane-sim writes its counts.
using WholeNumber = unsigned __int128;

// The members of one object; `where` names the object in messages.
class Members {
public:
    Members(const Json& object, std::string where);

    [[noreturn]] void fail(const std::string& what) const;
    const std::string& where() const { return where_; }
    const Json& get(const char* key) const;
    Members object(const char* key) const;
    // An array member; with size given, of exactly that many entries.
    const std::vector<Json>& array(const char* key, size_t size = 0) const;
    // `v` read as the value of `key` (named in messages).
    WholeNumber wide(const Json& v, const char* key) const;
    int64_t count(const Json& v, const char* key) const;
    WholeNumber wide(const char* key) const { return wide(get(key), key); }
    int64_t count(const char* key) const { return count(get(key), key); }

private:
    const Json& o_;
    std::string where_;
};

}  // namespace korvane::sim
