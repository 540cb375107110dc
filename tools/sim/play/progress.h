// Progress of a long run on the terminal: games done, rate and time left. Silent
// when stderr is not a terminal (a batch job's log stays clean).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace korvane::sim {

class Progress {
public:
    // done: the games the workers have finished (null: no progress wanted).
    Progress(std::atomic<int64_t>* done, int64_t games, int setting);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

private:
    void show();

    std::atomic<int64_t>* done_;
    int64_t games_;
    int setting_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool shown_ = false;
    std::thread thread_;
};

}  // namespace korvane::sim
