// Key scripts: the keyboard of a scripted run, one entry per line:
//   <count> [KEY ...]   hold exactly these keys for <count> frames
// KEY is ESCAPE, P, LCTRL, RCTRL, A, J, K, F, UP, DOWN, LEFT, RIGHT, SPACE, Z or a
// decimal scan code; no key (or "-") holds nothing; '#' starts a comment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// A key script is small text: a line holds a count and at most every key (256
// scan codes of up to 3 digits, or names) in under 1,100 bytes, and a script of
// 1 MB changes the keys every frame for over an hour; each entry costs memory.
constexpr size_t MAX_KEY_SCRIPT_BYTES = size_t{1} << 20;
constexpr size_t MAX_KEY_SCRIPT_LINE = 4096;

class KeyScript {
public:
    // False with "line N: ..." in error for a malformed script.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error);
    // The keys of frame `frame` (1 = the loading frame); none after the last entry.
    void keys_for_frame(int64_t frame, uint8_t keys[256]) const;

private:
    struct Entry {
        int64_t first_frame;
        int64_t count;
        std::vector<int> keys;
    };
    std::vector<Entry> entries_;
    int64_t total_ = 0;
};

}  // namespace korvane
