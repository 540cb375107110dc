// korvane-sim merge: the counts of several runs (shards) summed into one.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/sim/play/tally.h"

namespace korvane::sim {

struct MergeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SettingTally {
    int setting = 0;
    int bet = 1;
    Tally tally;
};

struct Run {
    bool array = false;  // written by --all-settings (several settings)
    std::vector<SettingTally> settings;
};

// One file written by --json; throws MergeError naming the file and the fault.
Run read_run(const std::string& path);
// Sums runs of the same settings and bet, each stream at most once.
Run merge_runs(const std::vector<std::string>& paths);

}  // namespace korvane::sim
