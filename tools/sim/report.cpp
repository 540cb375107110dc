#include "tools/sim/report.h"

namespace korvane::sim {

std::string html_report(const std::vector<SettingTally>&) { return "<!DOCTYPE html>\n"; }

}  // namespace korvane::sim
