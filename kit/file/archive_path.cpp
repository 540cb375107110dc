/*
 * Turns a path into a list of names and finds the archive that stands in for one of its folders.
 * normalise_path() gives the names as written and in upper case; ArchiveFinder opens files by the
 * first list and compares its cached prefix with the second. find_archive() hands back the archive
 * and the names left over, in the form Archive::lookup() takes. Opened archives are kept until
 * clear().
 */
#include "kit/file/archive_path.h"

#include "kit/os.h"

namespace kit {

namespace {

void push_component(std::vector<std::string>& real, std::vector<std::string>& upper, std::string part, std::string up) {
    if (part.empty() || part == ".") return;
    // Both lists must stay the same length, so ".." drops a name from each; at the root it does
    // nothing, and /a/../../b becomes b.
    if (part == "..") {
        if (!real.empty()) {
            real.pop_back();
            upper.pop_back();
        }
        return;
    }
    real.push_back(std::move(part));
    upper.push_back(std::move(up));
}

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A path of the game: both separators, Shift-JIS aware.
void split_game_path(const std::string& path, std::vector<std::string>& real, std::vector<std::string>& upper) {
    std::string part;
    std::string up;
    for (size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        // The second byte of a Shift-JIS pair can be 0x5C, the code of a backslash, so a pair is
        // taken whole and never split there.
        if (is_lead_byte(static_cast<uint8_t>(c), LeadBytes::SHIFT_JIS) && i + 1 < path.size()) {
            part += c;
            part += path[i + 1];
            up += c;
            up += path[i + 1];
            ++i;
        } else if (c == '/' || c == '\\') {
            push_component(real, upper, std::move(part), std::move(up));
            part.clear();
            up.clear();
        } else {
            part += c;
            up += ascii_upper(c);
        }
    }
    push_component(real, upper, std::move(part), std::move(up));
}

// A path of this system: "/" alone separates.
void split_system_path(const std::string& path, std::vector<std::string>& real, std::vector<std::string>& upper) {
    std::string part;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string up = part;
            for (char& c : up) c = ascii_upper(c);
            push_component(real, upper, std::move(part), std::move(up));
            part.clear();
        } else {
            part += path[i];
        }
    }
}

bool starts_with(const std::vector<std::string>& path, const std::vector<std::string>& prefix) {
    // The path must be longer than the prefix, so that a name is left to look up inside the
    // archive; an empty prefix, as after clear(), matches nothing.
    if (prefix.empty() || prefix.size() >= path.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (path[i] != prefix[i]) return false;
    return true;
}

}  // namespace

std::string current_directory() {
    std::string cwd = os::current_folder();
    return cwd.empty() ? "/" : cwd;
}

NormalPath normalise_path(const std::string& path, const std::string& cwd) {
    NormalPath n;
    bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\' || os::is_absolute(path));
    // The current folder goes in first, so that ".." in path can climb out of it: /home/me with
    // ../a.png gives home, a.png.
    if (!absolute) split_system_path(cwd, n.real, n.upper);
    split_game_path(path, n.real, n.upper);
    return n;
}

std::shared_ptr<Archive> ArchiveFinder::open_candidate(const std::string& file) {
    auto it = open_.find(file);
    if (it != open_.end()) return it->second;
    // At the limit new archives are refused, while those already open are still found above.
    if (open_.size() >= MAX_OPEN_ARCHIVES) return nullptr;
    std::shared_ptr<Archive> a = Archive::open(open_file_source(file), key_);
    // Only archives that opened are remembered; a candidate that failed is tried again the next
    // time.
    if (a) open_.emplace(file, a);
    return a;
}

bool ArchiveFinder::find_archive(const NormalPath& path, Found& out) {
    if (cache_archive_ && starts_with(path.upper, cache_prefix_)) {
        out.archive = cache_archive_;
        out.inner.assign(path.real.begin() + static_cast<std::ptrdiff_t>(cache_prefix_.size()), path.real.end());
        return true;
    }
    // From the shortest prefix to the file's own folder. The root has no name, so
    // the first candidate is the top folder's archive ("/home.pet"); a Windows
    // drive ("C:") is a root too, and its first candidate is "C:/Games.pet".
    std::string file;
    const bool drive = path.real.size() > 1 && os::is_absolute(path.real[0] + "/");
    // For /home/me/data/a.png this tries /home, /home/me and /home/me/data, each with the
    // extension added; the outermost archive that opens wins, and the last name is not tried.
    for (size_t k = drive ? 2 : 1; k < path.real.size(); ++k) {
        file += (k == 2 && drive ? path.real[0] + "/" : "/") + path.real[k - 1];
        std::shared_ptr<Archive> a = open_candidate(file + "." + extension_);
        if (!a) continue;
        cache_prefix_.assign(path.upper.begin(), path.upper.begin() + static_cast<std::ptrdiff_t>(k));
        cache_archive_ = a;
        out.archive = a;
        out.inner.assign(path.real.begin() + static_cast<std::ptrdiff_t>(k), path.real.end());
        return true;
    }
    return false;
}

void ArchiveFinder::clear() {
    open_.clear();
    cache_prefix_.clear();
    cache_archive_.reset();
}

}  // namespace kit
