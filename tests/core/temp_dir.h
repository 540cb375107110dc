// A fresh folder for a test, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <functional>

#include "fresh_folder.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

struct TempDir {
    std::filesystem::path path;
    TempDir() : path(fresh_temp_folder("korvane-test")) {}
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

#ifndef _WIN32
// Runs fn in a child process as an ordinary user (root ignores file permissions)
// and returns its exit code; the folder must let that user in.
inline int run_unprivileged(const std::function<int()>& fn) {
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        _exit(fn());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#else
// The read-only attribute binds every user alike: nothing to give up.
inline int run_unprivileged(const std::function<int()>& fn) { return fn(); }
#endif

inline std::vector<uint8_t> read_bytes(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

inline void write_bytes(const std::string& file, const std::vector<uint8_t>& bytes) {
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
