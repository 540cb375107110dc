#include "shell/key_script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "kit/keys.h"
#include "kit/os.h"

namespace korvane {

namespace {

// Text from the script or the command line, fit for a message: bytes that are not
// printable ASCII are shown as \xNN instead of reaching the terminal raw.
std::string shown(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace

KeyScript::~KeyScript() { close_file(); }

void KeyScript::close_file() {
    if (file_ != kit::os::NO_FILE) (void)kit::os::close(file_);
    file_ = kit::os::NO_FILE;
}

void KeyScript::rewind() {
    file_offset_ = 0;
    buffer_.clear();
    text_pos_ = 0;
    line_number_ = 0;
    total_ = 0;
    ended_ = false;
    current_ = Entry{};
}

bool KeyScript::next_line(std::string& line, std::string& error) {
    ++line_number_;
    auto too_long = [&] {
        error =
            "line " + std::to_string(line_number_) + ": longer than " + std::to_string(MAX_KEY_SCRIPT_LINE) + " bytes";
        return false;
    };
    if (file_ == kit::os::NO_FILE) {
        if (text_pos_ >= text_.size()) return false;
        size_t end = text_.find('\n', text_pos_);
        if (end == std::string::npos) end = text_.size();
        line = text_.substr(text_pos_, end - text_pos_);
        text_pos_ = end + 1;
        return line.size() <= MAX_KEY_SCRIPT_LINE || too_long();
    }
    // Never more than one line and a block in memory: a file with no line end
    // (/dev/zero) is refused once the line is too long.
    size_t end;
    while ((end = buffer_.find('\n')) == std::string::npos) {
        if (buffer_.size() > MAX_KEY_SCRIPT_LINE) return too_long();
        char block[4096];
        int64_t n = kit::os::read_at(file_, file_offset_, block, sizeof block);
        if (n < 0) {
            error = "line " + std::to_string(line_number_) + ": " + kit::os::last_error().text;
            return false;
        }
        if (n == 0) {
            if (buffer_.empty()) return false;
            end = buffer_.size();
            break;
        }
        file_offset_ += static_cast<uint64_t>(n);
        buffer_.append(block, static_cast<size_t>(n));
    }
    if (end > MAX_KEY_SCRIPT_LINE) return too_long();
    line = buffer_.substr(0, end);
    buffer_.erase(0, std::min(end + 1, buffer_.size()));
    return true;
}

bool KeyScript::next_entry(Entry& e, std::string& error) {
    std::string line;
    while (next_line(line, error)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(line_number_) + ": " + what;
            return false;
        };
        char* end = nullptr;
        long long count = std::strtoll(word.c_str(), &end, 10);
        if (*end != '\0' || count < 1 || count > 1000000000LL)
            return fail("'" + shown(word) + "' is not a frame count (a positive number)");
        e = Entry{total_ + 1, count, {}};
        while (words >> word) {
            if (word == "-") continue;
            int code = kit::scan_code_from_name(word.c_str());
            if (code < 0) {
                long v = std::strtol(word.c_str(), &end, 10);
                if (word.empty() || *end != '\0' || v < 0 || v > 255) return fail("unknown key '" + shown(word) + "'");
                code = static_cast<int>(v);
            }
            e.keys.push_back(code);
        }
        total_ += count;
        return true;
    }
    return false;
}

bool KeyScript::parse(const std::string& text, std::string& error) {
    close_file();
    text_ = text;
    rewind();
    error.clear();
    Entry e;
    while (next_entry(e, error)) {
    }
    rewind();
    return error.empty();
}

bool KeyScript::load(const std::string& path, std::string& error) {
    close_file();
    text_.clear();
    rewind();
    // A folder opens as a stream that reads nothing: it would run as an empty script.
    // Through the OS face, so that a UTF-8 path with a Japanese folder in it opens
    // on Windows too.
    if (kit::os::path_info(path, true).kind == kit::os::Kind::FOLDER) {
        error = "the key script '" + shown(path) + "' is a folder, not a file";
        return false;
    }
    file_ = kit::os::open_read(path);
    if (file_ == kit::os::NO_FILE) {
        error = "cannot read key script '" + shown(path) + "'";
        return false;
    }
    error.clear();
    Entry e;
    while (next_entry(e, error)) {
    }
    rewind();
    if (!error.empty()) {
        close_file();
        error = shown(path) + ": " + error;
        return false;
    }
    return true;
}

void KeyScript::keys_for_frame(int64_t frame, uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    std::string error;
    // A line that fails now (the file changed since it was checked) ends the keys.
    while (!ended_ && frame >= current_.first_frame + current_.count)
        if (!next_entry(current_, error)) ended_ = true;
    if (ended_ || frame < current_.first_frame) return;
    for (int k : current_.keys) keys[k] = 1;
}

}  // namespace korvane
