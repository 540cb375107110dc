#include "kit/message.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/message_dialog.h"
#include "kit/os.h"

namespace kit {

namespace {

bool g_dialogs = true;

// Standard error's lines say who speaks, as the game's other lines do.
void to_standard_error(std::string_view text) {
    std::fprintf(stderr, "korvane: %.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
}

bool append_to_log(const std::string& path, std::string_view text) {
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fputc('\n', f) != EOF;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

void set_player_dialogs(bool shown) { g_dialogs = shown; }

void tell_player(std::string_view text) {
    to_standard_error(text);
    if (os::error_is_terminal() || !g_dialogs) return;
    const std::string log = os::environment("KORVANE_MESSAGE_LOG");
    if (!log.empty()) {
        (void)append_to_log(log, text);
        return;
    }
    (void)show_message_dialog(std::string(text));
}

}  // namespace kit
