// The saved fields, once: the save file's records and settings line are written and
// read from this table, the demo's state check takes them from it, and messages and
// tests name them and find their bytes through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "state/saved_state.h"

namespace korvane {

// The records before the settings line.
constexpr size_t SAVE_RECORD_BYTES = 256;

enum class SavedPart { STATS, TITLE_FLAGS, PLAY, SETTINGS_LINE };

struct SavedField {
    std::string name;  // "stats_total.plays", "title_flags[3]", "credit", "bgm_level"
    SavedPart part;
    int offset;  // its four bytes in the records; -1 on the settings line
    size_t at;   // where it lives in SavedState
};

// In file order: the statistics, the title flags, PlayState (22 fields), then the
// five values of the settings line.
const std::vector<SavedField>& saved_fields();

// Copied as bytes: some of the fields are modes, enums over int32_t, which an
// int32_t lvalue may not alias.
inline int32_t saved_value(const SavedState& s, const SavedField& f) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const char*>(&s) + f.at, sizeof v);
    return v;
}
inline void set_saved_value(SavedState& s, const SavedField& f, int32_t v) {
    std::memcpy(reinterpret_cast<char*>(&s) + f.at, &v, sizeof v);
}
// The statistics field of the run's own record beside a stats_total one.
int32_t since_start_value(const SavedState& s, const SavedField& total);
std::string since_start_name(const SavedField& total);

// The field by name, or null.
const SavedField* saved_field(const std::string& name);
// Its byte offset in the records; -1 for a name that is not there.
int save_offset(const std::string& name);

}  // namespace korvane
