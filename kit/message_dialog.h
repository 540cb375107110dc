// The backend's half of kit/message.h: a dialog with the game's caption and an OK
// button that returns once the player closed it. False when none can be shown.
#pragma once

#include <string>

namespace kit {

bool show_message_dialog(const std::string& text);

}  // namespace kit
