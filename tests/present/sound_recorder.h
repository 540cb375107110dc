// Puts a recorder in place of the kit's sound operations for one test.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "present/sound_ops.h"

namespace korvane {

// One recorded call. The defaulted comparison takes in all four fields, so an expected call must
// give the filler values too: -1 for no handle, 0 for no value, an empty path otherwise.
struct SoundCall {
    std::string op;  // "type", "load", "loop", "volume", "play", "stop", "playing", "delete"
    int handle = -1;
    int value = 0;  // type, buffers, loop ms, volume or play type
    std::string path;
    bool operator==(const SoundCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const SoundCall& c) {
    return os << c.op << "(" << c.handle << ", " << c.value << ", \"" << c.path << "\")";
}

inline std::vector<SoundCall>& sound_calls() {
    static std::vector<SoundCall> calls;
    return calls;
}

// Loads hand out handles 100, 101, ... so each load is told apart.
struct SoundRecorder {
    // Copied before the constructor's body replaces the operations, since member initialisers run
    // first; the destructor puts this copy back.
    SoundOps saved = sound_ops();
    static inline int next_handle = 100;
    // The constructor resets next_handle but leaves this as it was, so a test that depends on the
    // answer sets it first.
    static inline int playing = 1;

    SoundRecorder() {
        sound_calls().clear();
        next_handle = 100;
        sound_ops() = SoundOps{
            [](int type) {
                sound_calls().push_back({"type", -1, type, ""});
            },
            [](const char* path, int buffers) {
                sound_calls().push_back({"load", next_handle, buffers, path});
                return next_handle++;
            },
            [](int h, int ms) {
                sound_calls().push_back({"loop", h, ms, ""});
            },
            [](int h, int v) {
                sound_calls().push_back({"volume", h, v, ""});
            },
            [](int h, int type, bool from_start) {
                // A play has no path, so that field carries whether it starts over or resumes.
                sound_calls().push_back({"play", h, type, from_start ? "start" : "resume"});
            },
            [](int h) {
                sound_calls().push_back({"stop", h, 0, ""});
            },
            [](int h) {
                sound_calls().push_back({"playing", h, 0, ""});
                return playing;
            },
            [](int h) {
                sound_calls().push_back({"delete", h, 0, ""});
            },
        };
    }
    ~SoundRecorder() { sound_ops() = saved; }

    // Returns the calls named op, or all of them when op is empty, and clears the whole list
    // either way. Calls that the filter leaves out are dropped too, so a test that needs two kinds
    // takes everything once and sorts it itself.
    static std::vector<SoundCall> take(const std::string& op = "") {
        std::vector<SoundCall> out;
        for (const auto& call : sound_calls())
            if (op.empty() || call.op == op) out.push_back(call);
        sound_calls().clear();
        return out;
    }
};

}  // namespace korvane
