/*
 * Passes save bytes from the caller to one writing thread through a single slot guarded by a
 * mutex. post fills the slot and wakes run, which empties it and writes; the outcome is kept under
 * the same mutex for finish and take_failure. Once finish has joined the thread, nothing takes a
 * later post, so a new SaveWriter is needed.
 */
#include "shell/save_writer.h"

#include <utility>

namespace korvane {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool WRITER_THREAD = false;
#else
constexpr bool WRITER_THREAD = true;
#endif

}  // namespace

SaveWriter::SaveWriter(std::string path) : path_(std::move(path)) {
    if (WRITER_THREAD) thread_ = std::thread([this] { run(); });
}

SaveWriter::~SaveWriter() { (void)finish(); }

void SaveWriter::post(std::vector<uint8_t> bytes) {
    if (!WRITER_THREAD) {
        write(bytes);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = std::move(bytes);
    has_pending_ = true;
    wake_.notify_one();
}

void SaveWriter::write(const std::vector<uint8_t>& bytes) {
    SaveResult r = write_save_image(bytes, path_.c_str());
    std::lock_guard<std::mutex> lock(mutex_);
    // Follows the latest write alone, while a failure stays waiting through later successes until
    // take_failure collects it.
    last_ok_ = r.written;
    if (!r.written) {
        failure_ = std::move(r);
        failure_waiting_ = true;
    }
}

void SaveWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return has_pending_ || stopping_; });
        // Tested on the slot, not on stopping_, so bytes posted just before finish are still
        // written.
        if (!has_pending_) return;
        std::vector<uint8_t> bytes = std::move(pending_);
        has_pending_ = false;
        // write locks mutex_ itself and would deadlock if it were still held; post also need not
        // wait for the disk.
        lock.unlock();
        write(bytes);
        lock.lock();
    }
}

bool SaveWriter::finish() {
    // False after an earlier finish, so the destructor may call it again.
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            wake_.notify_one();
        }
        thread_.join();  // the thread writes what is pending before it ends
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return last_ok_;
}

bool SaveWriter::take_failure(SaveResult& failure) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!failure_waiting_) return false;
    failure = std::move(failure_);
    failure_waiting_ = false;
    return true;
}

}  // namespace korvane
