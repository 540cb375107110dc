// Where a resource path may have an archive standing in for one of its
// directories. A path is normalised twice over: the components as written (the
// file system is case-sensitive, so these form the archive file names that are
// opened) and an upper-case copy (for matching names and the lookup cache).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/file/archive.h"

namespace kit {

struct NormalPath {
    std::vector<std::string> real;
    std::vector<std::string> upper;
};

// Joins a relative path to cwd; "." is dropped and ".." removes the previous
// component. The path splits at "/" and "\" but never inside a Shift-JIS
// double-byte character; cwd, a path of this system, splits at "/" only.
NormalPath normalise_path(const std::string& path, const std::string& cwd);
std::string current_directory();

class ArchiveFinder {
public:
    static constexpr size_t MAX_OPEN_ARCHIVES = 4096;

    void set_extension(const std::string& ext) { extension_ = ext; }
    void set_key(const ArchiveKey& key) { key_ = key; }

    struct Found {
        std::shared_ptr<Archive> archive;
        std::vector<std::string> inner;  // components below the archive's directory, as written;
                                         // the archive upper-cases them by its own code page
    };
    // The archive for the shortest directory prefix that has one, trying the
    // most recently found archive's directory first.
    bool find_archive(const NormalPath& path, Found& out);
    // Forgets every archive; streams still open keep theirs alive.
    void clear();
    size_t open_count() const { return open_.size(); }

private:
    std::shared_ptr<Archive> open_candidate(const std::string& file);

    std::string extension_ = "DXA";
    ArchiveKey key_{};
    std::map<std::string, std::shared_ptr<Archive>> open_;  // by file path
    std::vector<std::string> cache_prefix_;                 // upper-case directory of the last archive found
    std::shared_ptr<Archive> cache_archive_;
};

}  // namespace kit
