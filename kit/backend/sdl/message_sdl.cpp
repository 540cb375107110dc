// The dialog of kit/message.h through SDL. It may be shown before the window opens
// or after it closed: SDL allows a message box without SDL_Init.
#include <SDL.h>

#include "kit/message_dialog.h"

namespace kit {

bool show_message_dialog(const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "KORVANE", text.c_str(), nullptr) == 0;
}

}  // namespace kit
