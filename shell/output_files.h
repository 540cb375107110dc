// The files the game writes on request (--save-to, --record, --audio-out), checked
// before the run: each must be a regular file or a new one in a folder that exists
// (through symbolic links to such a file too). A device, a pipe, a socket or a
// folder at the name is never replaced or written to.
#pragma once

#include <string>

#include "shell/options.h"

namespace korvane {

// True when path may be written; else false with what is wrong in error.
bool output_file_allowed(const std::string& path, std::string& error);

// Checks every file the options name; false after one message on standard error
// per refused file (a bad command line: the caller exits 2).
bool check_output_files(const Options& options);

}  // namespace korvane
