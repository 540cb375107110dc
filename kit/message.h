// Messages the player must see: a save that cannot be kept, data that is not there,
// a second copy of the game. Started from a terminal, the player reads standard
// error; started from a desktop menu or a file manager nobody reads it, so the text
// also goes to a dialog. KORVANE_MESSAGE_LOG names a file that takes the dialog's
// place (the text is appended), so that a run under test never waits for a click.
#pragma once

#include <string>
#include <string_view>

namespace kit {

// One message, one or more lines, without the "korvane: " that standard error puts
// before it. Always written to standard error.
void tell_player(std::string_view text);

// Text fit for a terminal: control bytes (an escape sequence, a newline inside a
// path) shown as \xNN; every other byte, UTF-8 included, as it is.
std::string printable(std::string_view text);

// Runs that nobody watches (headless) show no dialog: standard error only.
void set_player_dialogs(bool shown);

}  // namespace kit
