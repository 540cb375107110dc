// Key scripts: the keyboard of a scripted run, one entry per line:
//   <count> [KEY ...]   hold exactly these keys for <count> frames
// KEY is ESCAPE, P, LCTRL, RCTRL, A, J, K, F, UP, DOWN, LEFT, RIGHT, SPACE, Z or a
// decimal scan code; no key (or "-") holds nothing; '#' starts a comment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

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
