#include "kit/debug.h"

#include <cstdio>

#include "kit/platform.h"

namespace kit {

namespace {
std::string g_text;
}

void debug_print(const char* utf8) {
    g_text += utf8;
    if (headless()) {
        std::fputs(utf8, stderr);
        std::fflush(stderr);
    }
}

const std::string& debug_text() { return g_text; }
void debug_clear() { g_text.clear(); }

}  // namespace kit
