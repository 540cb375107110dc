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

bool KeyScript::parse(const std::string& text, std::string& error) {
    entries_.clear();
    total_ = 0;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.size() > MAX_KEY_SCRIPT_LINE) {
            error = "line " + std::to_string(number) + ": longer than " + std::to_string(MAX_KEY_SCRIPT_LINE) +
                    " bytes";
            return false;
        }
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        char* end = nullptr;
        long long count = std::strtoll(word.c_str(), &end, 10);
        if (*end != '\0' || count < 1 || count > 1000000000LL)
            return fail("'" + shown(word) + "' is not a frame count (a positive number)");
        Entry e{total_ + 1, count, {}};
        while (words >> word) {
            if (word == "-") continue;
            int code = kit::scan_code_from_name(word.c_str());
            if (code < 0) {
                long v = std::strtol(word.c_str(), &end, 10);
                if (word.empty() || *end != '\0' || v < 0 || v > 255)
                    return fail("unknown key '" + shown(word) + "'");
                code = static_cast<int>(v);
            }
            e.keys.push_back(code);
        }
        total_ += count;
        entries_.push_back(std::move(e));
    }
    return true;
}

namespace {

// Reads at most limit bytes and one more, so that /dev/zero (which never ends) is
// found too large instead of read forever. Through the OS face, so that a UTF-8 path
// with a Japanese folder in it opens on Windows too.
bool read_bounded(const std::string& path, size_t limit, std::string& text) {
    kit::os::Handle h = kit::os::open_read(path);
    if (h == kit::os::NO_FILE) return false;
    text.assign(limit + 1, '\0');
    size_t got = 0;
    int64_t n = 0;
    while (got < text.size() && (n = kit::os::read_at(h, got, text.data() + got, text.size() - got)) > 0)
        got += static_cast<size_t>(n);
    kit::os::close(h);
    text.resize(got);
    return n >= 0;
}

}  // namespace

bool KeyScript::load(const std::string& path, std::string& error) {
    // A folder opens as a stream that reads nothing: it would run as an empty script.
    if (kit::os::path_info(path, true).kind == kit::os::Kind::FOLDER) {
        error = "the key script '" + shown(path) + "' is a folder, not a file";
        return false;
    }
    std::string text;
    if (!read_bounded(path, MAX_KEY_SCRIPT_BYTES, text)) {
        error = "cannot read key script '" + shown(path) + "'";
        return false;
    }
    if (text.size() > MAX_KEY_SCRIPT_BYTES) {
        error = "the key script '" + shown(path) + "' is larger than " + std::to_string(MAX_KEY_SCRIPT_BYTES >> 20) +
                " MB";
        return false;
    }
    if (!parse(text, error)) {
        error = shown(path) + ": " + error;
        return false;
    }
    return true;
}

void KeyScript::keys_for_frame(int64_t frame, uint8_t keys[256]) const {
    std::memset(keys, 0, 256);
    auto it = std::upper_bound(entries_.begin(), entries_.end(), frame,
                               [](int64_t f, const Entry& e) { return f < e.first_frame; });
    if (it == entries_.begin()) return;
    const Entry& e = *(it - 1);
    if (frame >= e.first_frame + e.count) return;
    for (int k : e.keys) keys[k] = 1;
}

}  // namespace korvane
