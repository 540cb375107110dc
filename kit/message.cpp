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

std::string printable(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // C1 controls as UTF-8 (U+0080..U+009F) act as escapes on some terminals too.
        const bool c1 = c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0 &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80;
        if (c >= 0x20 && c != 0x7f && !c1) {
            out += static_cast<char>(c);
            continue;
        }
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", c);
        out += buf;
    }
    return out;
}

void tell_player(std::string_view raw) {
    // A message's own lines stay lines; what it quotes is made printable.
    std::string text;
    size_t start = 0;
    while (start <= raw.size()) {
        size_t end = raw.find('\n', start);
        if (end == std::string_view::npos) end = raw.size();
        text += (start ? "\n" : "") + printable(raw.substr(start, end - start));
        start = end + 1;
    }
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
