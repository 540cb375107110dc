// SIGINT, SIGTERM and SIGHUP (on Windows Ctrl+C, closing the console, logging off
// and shutting down) end a run the way closing the window does: the loop stops at
// the next frame boundary and the game saves. A second one ends the process at once.
#pragma once

namespace korvane {

void catch_stop_signals();
bool stop_requested();

}  // namespace korvane
