#include "shell/key_script.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "kit/scancodes.h"

namespace korvane {

bool KeyScript::parse(const std::string& text, std::string& error) {
    entries_.clear();
    total_ = 0;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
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
            return fail("'" + word + "' is not a frame count (a positive number)");
        Entry e{total_ + 1, count, {}};
        while (words >> word) {
            if (word == "-") continue;
            int code = kit::scan_code_from_name(word.c_str());
            if (code < 0) {
                long v = std::strtol(word.c_str(), &end, 10);
                if (word.empty() || *end != '\0' || v < 0 || v > 255)
                    return fail("unknown key '" + word + "'");
                code = static_cast<int>(v);
            }
            e.keys.push_back(code);
        }
        total_ += count;
        entries_.push_back(std::move(e));
    }
    return true;
}

bool KeyScript::load(const std::string& path, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read key script '" + path + "'";
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    if (!parse(ss.str(), error)) {
        error = path + ": " + error;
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
