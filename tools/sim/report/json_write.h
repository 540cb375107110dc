// korvane-sim's JSON as its files have it: members "name": value and items joined
// by ", ", all on one line. Values arrive as their JSON text.
#pragma once

#include <string>
#include <vector>

namespace korvane::sim {

class JsonObject {
public:
    JsonObject& add(const std::string& name, const std::string& value);
    std::string text() const { return "{" + body_ + "}"; }

private:
    std::string body_;
};

std::string json_list(const std::vector<std::string>& items);
std::string json_string(const std::string& s);  // quoted; the simulator's texts need no escapes
// A 128-bit count in all its digits (JSON numbers have no size limit).
std::string wide_text(unsigned __int128 v);

}  // namespace korvane::sim
