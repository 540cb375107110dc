// korvane-sim --report: one self-contained HTML page with inline SVG charts.
#pragma once

#include <string>
#include <vector>

#include "tools/sim/play/session.h"
#include "tools/sim/report/merge.h"

namespace korvane::sim {

// The player's sessions are shown when given.
std::string html_report(const std::vector<SettingTally>& settings, const std::vector<SessionFigures>& sessions = {});

}  // namespace korvane::sim
