// A Tally's counts as the JSON files carry them under "counts", and back.
#pragma once

#include <string>

#include "tools/sim/play/tally.h"
#include "tools/sim/report/json_read.h"

namespace korvane::sim {

std::string counts_json(const Tally& t);
// Throws FieldError naming the place and the fault.
Tally read_counts(const Members& counts);

}  // namespace korvane::sim
