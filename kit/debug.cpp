/*
 * Printed text gathers in one string until debug_clear empties it, whether or not it is also
 * echoed to standard error.
 */
#include "kit/debug.h"

#include <cstdio>

namespace kit {

namespace {
std::string g_text;
bool g_echo = true;
}  // namespace

void debug_echo(bool on) { g_echo = on; }

void debug_print(const char* utf8) {
    g_text += utf8;
    if (g_echo) {
        std::fputs(utf8, stderr);
        std::fflush(stderr);
    }
}

const std::string& debug_text() { return g_text; }
void debug_clear() { g_text.clear(); }

}  // namespace kit
