#include "shell/signals.h"

#include <csignal>

namespace korvane {

namespace {

volatile std::sig_atomic_t g_stop = 0;

const int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void on_stop_signal(int sig) {
    if (g_stop) {
        // The player insists: no save, the signal's own default ending.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_stop = 1;
}

}  // namespace

void catch_stop_signals() {
    struct sigaction sa = {};
    sa.sa_handler = on_stop_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : stop_signals) {
        // A signal the caller chose to ignore (nohup, a background job) stays ignored.
        struct sigaction old = {};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &sa, nullptr);
    }
}

bool stop_requested() { return g_stop != 0; }

}  // namespace korvane
