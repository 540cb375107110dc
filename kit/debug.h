// Debug: the kit's debug line, the game's consistency messages. Drawn over the frame
// at present (not in the draw log); written to standard error in headless runs.
#pragma once

#include <string>

namespace kit {

void debug_print(const char* utf8);
const std::string& debug_text();  // everything printed so far this run (the overlay shows its last lines)
void debug_clear();

}  // namespace kit
