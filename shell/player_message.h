// The messages that matter to the player (no data, a save that cannot be read or
// written, a second copy), in the run's language, through kit/message.h. A Japanese
// run gives the Japanese text followed by the English one, which logs, scripts and
// bug reports read.
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

void use_message_language(int32_t language);
void tell_player(const std::string& japanese, const std::string& english);

}  // namespace korvane
