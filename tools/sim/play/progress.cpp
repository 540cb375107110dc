/*
 * Prints a progress line to stderr from a thread of its own while games are being played. The
 * constructor starts that thread only when there is a counter and a terminal; show redraws the
 * line about twice a second from the counter, and the destructor stops the thread, waits for it
 * and wipes the line.
 */
#include "tools/sim/play/progress.h"

#include <chrono>
#include <cstdio>

#include "kit/os.h"

namespace korvane::sim {

namespace {

constexpr auto EVERY = std::chrono::milliseconds(500);

}  // namespace

Progress::Progress(std::atomic<int64_t>* done, int64_t games, int setting)
    : done_(done), games_(games), setting_(setting) {
    if (!done_ || !kit::os::error_is_terminal()) return;
    thread_ = std::thread([this] { show(); });
}

Progress::~Progress() {
    if (!thread_.joinable()) return;
    {
        // Set under the mutex so that show cannot test stop_ just before it changes and then sleep
        // through the wake-up.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    if (shown_) std::fputs("\r\033[K", stderr);  // the figures follow on a clean line
}

void Progress::show() {
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    // A first line at once, so that even a short run shows it is going.
    do {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double done = static_cast<double>(done_->load(std::memory_order_relaxed));
        const double rate = seconds > 0 ? done / seconds : 0;
        const double left = rate > 0 ? (static_cast<double>(games_) - done) / rate : 0;
        std::fprintf(stderr, "\r\033[Ksetting %d: %.0f of %lld games (%.1f%%), %.1fM games/s, %.0f s left", setting_,
                     done, static_cast<long long>(games_), games_ > 0 ? 100.0 * done / games_ : 0.0, rate / 1e6,
                     left > 0 ? left : 0.0);
        std::fflush(stderr);
        // The wait ends early once stop_ is set, so the destructor need not sit out the half
        // second.
        shown_ = true;
    } while (!wake_.wait_for(lock, EVERY, [this] { return stop_; }));
}

}  // namespace korvane::sim
