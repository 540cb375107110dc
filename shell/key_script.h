// Key scripts: the keyboard of a scripted run, one entry per line:
//   <count> [KEY ...]   hold exactly these keys for <count> frames
// KEY is ESCAPE, P, LCTRL, RCTRL, A, J, K, F, UP, DOWN, LEFT, RIGHT, SPACE, Z or a
// decimal scan code; no key (or "-") holds nothing; '#' starts a comment.
//
// A script is read as it is played, one line at a time, so it may be as long as
// a session: memory holds one line. A line holds a count and at most every key
// (256 scan codes of up to 3 digits, or names) in under 1,100 bytes; a longer one
// is refused, which also ends /dev/zero at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/os.h"

namespace korvane {

constexpr size_t MAX_KEY_SCRIPT_LINE = 4096;

class KeyScript {
public:
    KeyScript() = default;
    KeyScript(const KeyScript&) = delete;
    KeyScript& operator=(const KeyScript&) = delete;
    ~KeyScript();

    // A script given whole; false with "line N: ..." in error for a malformed one.
    bool parse(const std::string& text, std::string& error);
    // Checks the whole file line by line first (a malformed script is refused
    // before anything runs), then plays it from its start.
    bool load(const std::string& path, std::string& error);
    // The keys of frame `frame` (1 = the loading frame), asked for in frame order;
    // none after the last entry.
    void keys_for_frame(int64_t frame, uint8_t keys[256]);

private:
    struct Entry {
        int64_t first_frame = 1;
        int64_t count = 0;
        std::vector<int> keys;
    };
    // The next line of the text or the file; false at the end.
    bool next_line(std::string& line, std::string& error);
    // The next entry; false at the end or at an error.
    bool next_entry(Entry& e, std::string& error);
    void rewind();
    void close_file();

    std::string text_;                         // a script given whole
    kit::os::Handle file_ = kit::os::NO_FILE;  // or a file read as it is played
    uint64_t file_offset_ = 0;
    std::string buffer_;  // read from the file, not yet split into lines
    size_t text_pos_ = 0;
    int line_number_ = 0;
    int64_t total_ = 0;  // frames of the entries read so far
    bool ended_ = false;
    Entry current_;
};

}  // namespace korvane
