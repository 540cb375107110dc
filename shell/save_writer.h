// Writing the save off the frame thread: the frame hands over a copy of the bytes
// and plays on; a thread of its own writes them (the latest copy wins, so a slow
// disk skips to the newest save and never queues old ones). The exit waits for the
// last write. In a browser build without threads the write happens at once.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shell/save.h"

namespace korvane {

class SaveWriter {
public:
    explicit SaveWriter(std::string path);
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;
    ~SaveWriter();

    // Takes the bytes and returns at once; they replace any not yet written.
    void post(std::vector<uint8_t> bytes);
    // Waits until nothing is left to write, and stops the thread. True when the last
    // write put the file in place (or nothing was ever posted).
    bool finish();
    // A write that failed since the last call (for the frame thread to tell); false
    // when none did.
    bool take_failure(SaveResult& failure);

private:
    void run();
    void write(const std::vector<uint8_t>& bytes);

    const std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<uint8_t> pending_;
    bool has_pending_ = false;
    bool stopping_ = false;
    bool last_ok_ = true;
    bool failure_waiting_ = false;
    SaveResult failure_;
    std::thread thread_;
};

}  // namespace korvane
