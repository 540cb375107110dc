/*
 * Builds JSON text by plain concatenation; values and list items go in as given, so a string must
 * pass through json_string first.
 */
#include "tools/sim/report/json_write.h"

namespace korvane::sim {

JsonObject& JsonObject::add(const std::string& name, const std::string& value) {
    if (!body_.empty()) body_ += ", ";
    body_ += json_string(name) + ": " + value;
    return *this;
}

std::string json_list(const std::vector<std::string>& items) {
    std::string s = "[";
    for (size_t k = 0; k < items.size(); ++k) s += (k ? ", " : "") + items[k];
    return s + "]";
}

std::string json_string(const std::string& s) { return "\"" + s + "\""; }

std::string wide_text(unsigned __int128 v) {
    if (v == 0) return "0";
    std::string s;
    // Digits come out last first, hence the insert in front: 305 grows as 5, 05, 305.
    for (; v > 0; v /= 10) s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    return s;
}

}  // namespace korvane::sim
