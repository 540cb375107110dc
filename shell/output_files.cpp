/*
 * Judges each output name by what stands there now, creating nothing: links are followed to the
 * final target, then either that target or the folder that would hold it decides.
 */
#include "shell/output_files.h"

#include <cstdio>
#include <utility>

#include "kit/message.h"
#include "kit/os.h"

namespace korvane {

namespace os = kit::os;

bool output_file_allowed(const std::string& path, std::string& error) {
    const std::string target = os::final_target(path);
    const os::Info info = os::path_info(target, true);
    switch (info.kind) {
    case os::Kind::REGULAR: return true;
    case os::Kind::FOLDER: error = "it is a folder"; return false;
    case os::Kind::LINK:
    case os::Kind::OTHER: error = "it is not a regular file (a device, a pipe or a socket)"; return false;
    case os::Kind::MISSING: break;
    }
    // MISSING alone does not prove that the name is free: only NOT_FOUND does, and another fault
    // is reported in its own words. It is read before path_info is called again for the folder.
    if (os::last_error().fault != os::Fault::NOT_FOUND) {
        error = os::last_error().text;
        return false;
    }
    const std::string folder = os::folder_of(target);
    if (os::path_info(folder, true).kind == os::Kind::FOLDER) return true;
    error = "there is no folder '" + folder + "' to hold it";
    return false;
}

bool check_output_files(const Options& options) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--save-to", &options.save_to}, {"--record", &options.record_file}, {"--audio-out", &options.audio_out}};
    bool ok = true;
    // Goes on after a refusal, so one run reports every bad name. An empty path is an option that
    // was not given.
    for (const auto& [option, path] : outputs) {
        std::string error;
        if (path->empty() || output_file_allowed(*path, error)) continue;
        std::fprintf(stderr, "korvane: %s '%s': %s; the game writes only to a regular file or a new one\n", option,
                     kit::printable(*path).c_str(), kit::printable(error).c_str());
        ok = false;
    }
    return ok;
}

}  // namespace korvane
