// korvane-sim --report: one self-contained HTML page with inline SVG charts.
#pragma once

#include <string>
#include <vector>

#include "tools/sim/merge.h"

namespace korvane::sim {

std::string html_report(const std::vector<SettingTally>& settings);

}  // namespace korvane::sim
