// The real game started in the background, so that a test can meet it while it
// runs: start a second copy beside it, or kill it at a moment of its choosing.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class RunningGame {
public:
    // args: the game's arguments; its standard error goes to err_file.
    RunningGame(const std::vector<std::string>& args, const std::string& err_file) {
        std::vector<std::string> words{KORVANE_GAME_BINARY};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;
    ~RunningGame() {
        if (pid_ > 0) kill_now();
    }
    bool started() const { return pid_ > 0; }
    void kill_now() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        wait_for_end();
    }
    // The exit status, or -1 when it did not exit by itself.
    int wait_for_end() {
        if (pid_ <= 0) return status_;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Without waiting: true once the game has ended (by itself or killed).
    bool ended() {
        if (pid_ <= 0) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// True once some process holds a flock on file; read from /proc/locks, so that
// looking never takes the lock itself (a minute bounds a hang; it times nothing).
inline bool wait_until_locked(const std::string& file) {
    for (int i = 0; i < 12000; ++i) {
        struct stat st;
        if (stat(file.c_str(), &st) == 0) {
            std::ifstream locks("/proc/locks");
            std::string line;
            const std::string inode = ":" + std::to_string(st.st_ino) + " ";
            while (std::getline(locks, line))
                if (line.find("FLOCK") != std::string::npos && line.find(inode) != std::string::npos) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}
