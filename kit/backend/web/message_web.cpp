// The page shows the game's standard error where the player sees it; no dialog
// of its own is needed.
#include "kit/message_dialog.h"

namespace kit {

bool show_message_dialog(const std::string&) { return false; }

}  // namespace kit
