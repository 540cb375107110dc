/*
 * Passes stop requests straight through to the kit's system layer.
 */
#include "shell/signals.h"

#include "kit/os.h"

namespace korvane {

void catch_stop_signals() { kit::os::catch_stop_requests(); }

bool stop_requested() { return kit::os::stop_requested(); }

}  // namespace korvane
