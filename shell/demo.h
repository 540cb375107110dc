// Demos: a recorded session (its starting save, seed and keyboard, frame by frame)
// that replays exactly. The format is described in docs/demo-format.md.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "kit/os.h"
#include "shell/save.h"
#include "shell/state_hash.h"

namespace korvane {

constexpr char DEMO_MAGIC[8] = {'K', 'O', 'R', 'V', 'D', 'E', 'M', 'O'};
constexpr uint16_t DEMO_FORMAT = 1;
constexpr int DEMO_CHECK_EVERY = 60;  // frames between two state checks

// How the recorded session ended.
enum DemoEnd : uint8_t {
    END_QUIT = 1,     // the game quit by its own rule (Escape, then a bet or a free game)
    END_STOPPED = 2,  // ended from outside: window closed, frame limit or signal
};

struct DemoHeader {
    std::string game_version;
    uint32_t seed = 0;
    SaveFileBytes save;  // the save file the session started from
    // Options that change play, as name and value. This version of the game has
    // none; a replay refuses a demo that names one it does not know.
    std::vector<std::pair<std::string, std::string>> options;
};

struct DemoRecord {
    enum Kind { KEYS, CHECK, END } kind = KEYS;
    int64_t frame = 0;
    // KEYS: the keys that went down or up at the start of this frame.
    std::vector<uint8_t> toggled;
    // CHECK: the state after this frame, and its checksum.
    StateSnapshot state;
    uint32_t checksum = 0;
    // END: the last frame and how it ended.
    DemoEnd end = END_STOPPED;
};

// Reads a demo held in memory. Never trusts a length or a count it has not checked
// against the bytes that are left.
class DemoReader {
public:
    enum Next { RECORD, FINISHED, CUT_SHORT, DAMAGED };
    // False with a message for a foreign, damaged or unsupported file.
    bool open(const uint8_t* data, size_t size, std::string& error);
    const DemoHeader& header() const { return header_; }
    // RECORD: r holds the next record. FINISHED: the end record came and nothing
    // follows it. CUT_SHORT: the bytes stop before the end record (a recording
    // that was killed); everything read so far is whole. DAMAGED: error says why.
    Next next(DemoRecord& r, std::string& error);
    int64_t frame() const { return frame_; }  // frame of the last record read

private:
    bool fail(std::string& error, const std::string& what);
    const uint8_t* data_ = nullptr;
    size_t size_ = 0, pos_ = 0;
    size_t segment_ = 0;  // where the bytes the next check record covers begin
    bool finished_ = false;
    int64_t frame_ = 0;
    int64_t last_check_ = 0;
    StateSnapshot state_;
    DemoHeader header_;
};

// What a whole demo holds, found by reading it once through.
struct DemoSummary {
    DemoReader::Next status = DemoReader::DAMAGED;  // FINISHED, CUT_SHORT or DAMAGED
    std::string error;
    int64_t last_frame = 0;  // the last frame a record covers
    DemoEnd end = END_STOPPED;
};
DemoSummary summarise_demo(const uint8_t* data, size_t size);

// The largest demo a replay reads: an hour of ordinary play records about 150 KB
// (a state check a second, a key record per change), so 32 MB is over 200 hours
// of it and keeps a replay's memory small. The recorder stops at the same size.
constexpr uint64_t MAX_DEMO_BYTES = uint64_t{32} << 20;

// Writes a demo as the session goes: a record when the keys change, a state check
// every 60th frame, flushed to the file about once a second. A frame whose records
// and an end record after them would not fit in `limit` bytes is not recorded: the
// demo ends at the frame before it, so whatever is recorded can be replayed.
class DemoWriter {
public:
    explicit DemoWriter(uint64_t limit = MAX_DEMO_BYTES) : limit_(limit) {}
    ~DemoWriter();
    bool open(const std::string& path, const DemoHeader& header, std::string& error);
    // After frame `frame` has run: its keys (from key_hold) and, every 60th frame,
    // the state. now_ms: a clock, only for flushing once a second. True on the one
    // frame that did not fit: the demo has ended at the frame before it.
    bool frame(const Game& g, int64_t frame, uint64_t rng_position, uint32_t now_ms);
    // The same from the keys (256 bytes, non-zero: down) and the state to check
    // (null unless the frame is a 60th).
    bool put_frame(int64_t frame, const uint8_t keys[256], const StateSnapshot* state, uint32_t now_ms);
    // The end record; closes the file. False (with error) if anything failed to write.
    // After the limit ended the demo, the answer of that ending.
    bool finish(int64_t last_frame, DemoEnd end, std::string& error);
    bool is_open() const { return file_ != kit::os::NO_FILE; }
    bool ended_at_limit() const { return ended_at_limit_; }
    int64_t last_frame() const { return last_put_; }  // the last frame recorded

private:
    bool close_with_end(int64_t last_frame, DemoEnd end, std::string& error);
    bool fits(size_t record_bytes, int64_t end_gap) const;
    void append(const std::vector<uint8_t>& bytes);
    void seal();
    void flush();
    kit::os::Handle file_ = kit::os::NO_FILE;
    uint64_t written_ = 0;  // bytes in the file
    std::string path_;
    std::vector<uint8_t> out_;  // bytes not yet written
    std::vector<uint8_t> record_;
    uint32_t crc_ = 0;  // over the bytes since the last check record
    bool failed_ = false;
    uint8_t keys_[256] = {};
    int64_t last_frame_ = 0;  // the frame of the last record
    int64_t last_put_ = 0;    // the last frame recorded
    StateSnapshot state_;
    uint32_t last_flush_ms_ = 0;
    uint64_t limit_;
    bool ended_at_limit_ = false;
    bool limit_end_ok_ = false;
    std::string limit_end_error_;
};

// Reads a demo file: its first bytes must be a demo's, and it must be a regular
// file of at most MAX_DEMO_BYTES, before the rest is read. False with why.
bool read_demo_file(const std::string& path, std::vector<uint8_t>& out, std::string& error);

// Encodes a header (shared by the writer and the tests).
std::vector<uint8_t> encode_demo_header(const DemoHeader& header);

}  // namespace korvane
