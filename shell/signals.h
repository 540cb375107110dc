// SIGINT, SIGTERM and SIGHUP end a run the way closing the window does: the loop
// stops at the next frame boundary and the game saves. A second signal ends the
// process at once.
#pragma once

namespace korvane {

void catch_stop_signals();
bool stop_requested();

}  // namespace korvane
