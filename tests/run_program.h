// Runs a shell command line to its end and keeps what it prints, with nothing
// written to disk on the way.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

struct ProgramRun {
    int code = -1;  // the exit code; -1 when the program did not exit by itself
    std::string out;
    std::string err;  // empty with Errors::WITH_OUTPUT
};

enum class Errors {
    WITH_OUTPUT,  // standard error goes into out, in the order it was printed
    APART,        // standard error into err
};

enum class User {
    SAME,      // this test's own
    ORDINARY,  // nobody, when the test is root: root ignores file permissions
};

// A word for the shell, taken as it stands.
inline std::string shell_quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

namespace run_program_detail {

// Reads both pipes until the program has closed them.
inline void drain(int out_fd, int err_fd, ProgramRun& r) {
    struct pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* into[2] = {&r.out, &r.err};
    int open_pipes = 2;
    while (open_pipes > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                into[i]->append(buf, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_pipes;
            }
        }
    }
}

}  // namespace run_program_detail

inline ProgramRun run_program(const std::string& command, Errors errors = Errors::WITH_OUTPUT, User user = User::SAME) {
    ProgramRun r;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return r;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return r;
    }
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(errors == Errors::APART ? err[1] : out[1], 2);
        if (user == User::ORDINARY && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    if (pid < 0) {
        close(out[0]);
        close(err[0]);
        return r;
    }
    run_program_detail::drain(out[0], err[0], r);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Whether the shell finds a program of this name.
inline bool have_program(const std::string& name) { return run_program("command -v " + shell_quoted(name)).code == 0; }
