// The language a run speaks when neither --lang nor the settings file names one:
// the desktop's, read from the locale variables.
#pragma once

#include <cstdint>
#include <string>

#include "state/language.h"

namespace korvane {

// The rule alone, over the values of LC_ALL, LC_MESSAGES and LANG (null when
// unset). The first of them that is set and not empty decides: a value starting
// with "ja" is Japanese, and so is none at all, "C" or "POSIX" (the machine's own
// texts, which scripted runs rely on); any other language is English.
Language language_from_locale(const char* lc_all, const char* lc_messages, const char* lang);

// The rule over this process's environment.
Language desktop_language();

// The language name ("ja" or "en") of this run: the command line's, else the
// settings file's, else the desktop's.
std::string language_for_run(const std::string& option, const std::string& from_settings);

}  // namespace korvane
