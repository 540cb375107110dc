#include "shell/desktop_language.h"

#include <cstring>

#include "kit/os.h"
#include "state/language.h"

namespace korvane {

namespace {

bool set(const char* value) { return value && *value; }

// "C" and "POSIX" name the portable locale, also with a codeset ("C.UTF-8").
bool portable_locale(const char* value) {
    size_t n = std::strcspn(value, ".@");
    return (n == 1 && value[0] == 'C') || (n == 5 && std::strncmp(value, "POSIX", 5) == 0);
}

}  // namespace

int32_t language_from_locale(const char* lc_all, const char* lc_messages, const char* lang) {
    const char* value = set(lc_all) ? lc_all : set(lc_messages) ? lc_messages : set(lang) ? lang : nullptr;
    if (!value || portable_locale(value) || std::strncmp(value, "ja", 2) == 0) return LANGUAGE_JA;
    return LANGUAGE_EN;
}

int32_t desktop_language() {
    // The OS face gives the first of the three that is set (and on Windows, where they are
    // rarely set, the user's own locale, such as "ja-JP").
    const std::string locale = kit::os::locale_name();
    return language_from_locale(nullptr, nullptr, locale.empty() ? nullptr : locale.c_str());
}

std::string language_for_run(const std::string& option, const std::string& from_settings) {
    int32_t language = LANGUAGE_JA;
    if (language_from_name(option, language)) return option;
    if (language_from_name(from_settings, language)) return from_settings;
    return desktop_language() == LANGUAGE_EN ? "en" : "ja";
}

}  // namespace korvane
