// Debug: the kit's debug line, the game's consistency messages. Drawn over the frame
// at present (not in the draw log); written to standard error in headless runs.
#pragma once

#include <string>

namespace kit {

void debug_print(const char* utf8);
// Whether the lines also go to standard error: the platform turns it on for headless
// runs and off in a window. On until a platform says otherwise, so that programs
// without one (korvane-sim, the tests) show them.
void debug_echo(bool on);
const std::string& debug_text();  // everything printed so far this run (the overlay shows its last lines)
void debug_clear();

}  // namespace kit
