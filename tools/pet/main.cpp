// korvane-pet: packs a folder into a resource archive, and lists, extracts or
// verifies one. The key string comes from --key, else KORVANE_ARCHIVE_KEY, else
// the build's default: the game's own rule (shell/paths.h).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "kit/file/archive.h"
#include "shell/paths.h"
#include "tools/pet/writer.h"

namespace {

const char* USAGE =
    "usage: korvane-pet pack DIR OUT.pet [--key K] [--store]\n"
    "       korvane-pet list ARCHIVE [--key K]\n"
    "       korvane-pet extract ARCHIVE DIR [--key K]\n"
    "       korvane-pet verify ARCHIVE DIR [--key K]\n"
    "       korvane-pet --help\n"
    "  --key K   archive key string (default: $KORVANE_ARCHIVE_KEY, else \"" KORVANE_DEFAULT_ARCHIVE_KEY
    "\")\n"
    "  --store   store every file unpacked\n";

// words holds the command first, then its paths. has_key is kept apart from key so that an
// explicit empty --key is refused instead of falling back to the default.
struct Args {
    std::vector<std::string> words;
    std::string key;
    bool has_key = false;
    bool store = false;
};

// Returns 1 so that callers can end with it; status 2 is kept for usage errors.
int fail(const std::string& message) {
    std::fprintf(stderr, "korvane-pet: %s\n", message.c_str());
    return 1;
}

// Options may stand anywhere among the words, and the last --key wins. A lone dash counts as a
// word. On false, error holds the message and a may be half filled.
bool parse(int argc, char** argv, Args& a, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string w = argv[i];
        if (w == "--key") {
            if (i + 1 >= argc) {
                error = "--key needs a value";
                return false;
            }
            a.key = argv[++i];
            a.has_key = true;
        } else if (w == "--store") {
            a.store = true;
        } else if (w.size() > 1 && w[0] == '-') {
            error = "unknown option " + w;
            return false;
        } else {
            a.words.push_back(w);
        }
    }
    if (!a.has_key) a.key = korvane::archive_key_string();
    if (a.key.empty()) {
        error = "the archive key string must not be empty";
        return false;
    }
    return true;
}

// Returns null with error set when the file cannot be opened or is not accepted as an archive. The
// key is derived from the string in the same way as in pack.
std::shared_ptr<kit::Archive> open_archive(const Args& a, const std::string& path, std::string& error) {
    auto source = kit::open_file_source(path);
    if (!source) {
        error = "cannot open '" + path + "'";
        return nullptr;
    }
    auto archive = kit::Archive::open(std::move(source), kit::derive_archive_key(a.key));
    if (!archive) error = "'" + path + "' is not an archive (or was packed with another key)";
    return archive;
}

// Overwrites an existing file but creates no folders. A failed open leaves the stream in a failed
// state, so the check at the end covers it too.
bool write_file(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

// Builds the whole archive in memory and opens the output only afterwards, so an unreadable input
// folder leaves an earlier output file as it was.
int pack(const Args& a) {
    pet::Node root;
    std::string error;
    if (!pet::read_tree(a.words[1], root, error)) return fail(error);
    pet::WriteOptions options;
    options.key = kit::derive_archive_key(a.key);
    options.store = a.store;
    pet::WriteStats st;
    std::vector<uint8_t> bytes = pet::write_archive(root, options, &st);
    if (!write_file(a.words[2], bytes)) return fail("cannot write '" + a.words[2] + "'");
    std::printf("%zu files (%zu packed), %zu folders: %llu bytes of data stored in %llu; archive %zu bytes\n", st.files,
                st.packed_files, st.directories, static_cast<unsigned long long>(st.data_bytes),
                static_cast<unsigned long long>(st.stored_bytes), bytes.size());
    return 0;
}

int list(const Args& a) {
    std::string error;
    auto archive = open_archive(a, a.words[1], error);
    if (!archive) return fail(error);
    bool sound = archive->walk([](const std::string& path, const kit::ArchiveEntry& e) {
        if (e.is_directory())
            std::printf("%12s %12s  %s/\n", "", "", path.c_str());
        else if (e.packed)
            std::printf("%12llu %12llu  %s\n", static_cast<unsigned long long>(e.data_size),
                        static_cast<unsigned long long>(e.packed_size), path.c_str());
        else
            std::printf("%12llu %12s  %s\n", static_cast<unsigned long long>(e.data_size), "stored", path.c_str());
    });
    return sound ? 0 : fail("the archive's directory records are damaged");
}

// Goes on past entries it cannot extract and counts them, so one bad file does not stop the rest;
// any such entry makes the status 1.
int extract(const Args& a) {
    std::string error;
    auto archive = open_archive(a, a.words[1], error);
    if (!archive) return fail(error);
    std::filesystem::path out = a.words[2];
    std::error_code ec;
    // An existing folder is no error, so extracting over an earlier result replaces files of the
    // same name and leaves others.
    std::filesystem::create_directories(out, ec);
    int bad = 0;
    bool sound = archive->walk([&](const std::string& path, const kit::ArchiveEntry& e) {
        std::filesystem::path target = out / path;
        // A damaged name could climb out of the target folder; refuse it.
        if (path.empty() || path.find("..") != std::string::npos || path[0] == '/') {
            std::fprintf(stderr, "korvane-pet: skipping the unsafe name '%s'\n", path.c_str());
            ++bad;
            return;
        }
        if (e.is_directory()) {
            // write_file makes no parent folders, so this has to happen before the folder's files
            // arrive.
            std::filesystem::create_directories(target, ec);
            return;
        }
        std::vector<uint8_t> bytes;
        if (!archive->read_entry(e, bytes) || !write_file(target, bytes)) {
            std::fprintf(stderr, "korvane-pet: cannot extract '%s'\n", path.c_str());
            ++bad;
        }
    });
    if (!sound) return fail("the archive's directory records are damaged");
    return bad ? 1 : 0;
}

// Flattens the tree into paths. A folder's key ends in a slash, so folder b inside a becomes a/b/
// and cannot match a file named b. The pointers lead into the tree, which must outlive the map and
// stay unchanged.
void collect(const pet::Node& n, const std::string& prefix, std::map<std::string, const pet::Node*>& out) {
    for (const pet::Node& c : n.children) {
        std::string path = prefix + c.name;
        out[c.directory ? path + "/" : path] = &c;
        if (c.directory) collect(c, path + "/", out);
    }
}

// Strikes each archive entry off the folder's map, so what is left after the walk exists only on
// disk. Times and attributes are not compared.
int verify(const Args& a) {
    std::string error;
    auto archive = open_archive(a, a.words[1], error);
    if (!archive) return fail(error);
    pet::Node root;
    if (!pet::read_tree(a.words[2], root, error)) return fail(error);
    std::map<std::string, const pet::Node*> folder;
    collect(root, "", folder);
    int differences = 0;
    auto differ = [&](const std::string& what) {
        std::printf("%s\n", what.c_str());
        ++differences;
    };
    bool sound = archive->walk([&](const std::string& path, const kit::ArchiveEntry& e) {
        std::string key = e.is_directory() ? path + "/" : path;
        auto it = folder.find(key);
        if (it == folder.end()) return differ("only in the archive: " + key);
        const pet::Node* n = it->second;
        // Only the map slot goes; n still points into root. A second entry with the same path
        // would now be reported as only in the archive.
        folder.erase(it);
        if (e.is_directory()) return;
        std::vector<uint8_t> bytes;
        if (!archive->read_entry(e, bytes)) return differ("unreadable in the archive: " + key);
        if (bytes != n->data) differ("contents differ: " + key);
    });
    for (const auto& [path, node] : folder) differ("only in the folder: " + path);
    if (!sound) differ("the archive's directory records are damaged");
    if (differences) return 1;
    std::printf("the archive holds exactly the folder\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Help is recognised only as the sole argument, and needs no key.
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    Args a;
    std::string error;
    if (!parse(argc, argv, a, error)) {
        std::fprintf(stderr, "korvane-pet: %s\n%s", error.c_str(), USAGE);
        return 2;
    }
    // The counts below include the command itself and guarantee the indexes the commands use:
    // three words mean a.words[1] and a.words[2] exist. A wrong count or an unknown command falls
    // through to the usage text.
    const std::string cmd = a.words.empty() ? "" : a.words[0];
    if (cmd == "pack" && a.words.size() == 3) return pack(a);
    if (cmd == "list" && a.words.size() == 2) return list(a);
    if (cmd == "extract" && a.words.size() == 3) return extract(a);
    if (cmd == "verify" && a.words.size() == 3) return verify(a);
    std::fputs(USAGE, stderr);
    return 2;
}
