/*
 * Records a session as a compact byte stream and reads it back. After the header come records of
 * changed keys, a state check at each multiple of DEMO_CHECK_EVERY, and one end record, each dated
 * by its distance from the record before. DemoWriter and DemoReader keep matching running values
 * (last frame, last checked state, start of the checksummed segment), so a change to the layout on
 * one side needs the same change on the other. The writer goes open, frame or put_frame with
 * rising frames, finish; the reader goes open, then next until it returns something other than
 * RECORD.
 */
#include "shell/demo.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "kit/file.h"
#include "kit/os.h"

namespace korvane {

namespace {

constexpr uint8_t TAG_KEYS = 'K', TAG_CHECK = 'C', TAG_END = 'E';
constexpr size_t MAX_SAVE_BYTES = 1 << 20;
constexpr int64_t MAX_FRAME = int64_t{1} << 40;  // about 580 years at 60 frames a second

void put_u8(std::vector<uint8_t>& o, uint8_t v) { o.push_back(v); }
void put_u16(std::vector<uint8_t>& o, uint16_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}
void put_u32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> (8 * i)));
}
// Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02 in
// hex, and anything below 128 takes one byte.
void put_varint(std::vector<uint8_t>& o, uint64_t v) {
    while (v >= 0x80) {
        o.push_back(uint8_t(v | 0x80));
        v >>= 7;
    }
    o.push_back(uint8_t(v));
}
// Folds the sign into the lowest bit, so that small changes either way stay short as varints: 0,
// -1, 1, -2 become 0, 1, 2, 3.
uint64_t zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t unzigzag(uint64_t u) { return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1); }
void put_text(std::vector<uint8_t>& o, const std::string& s) {
    // The length has a single byte, so longer text is cut to its first 255 bytes.
    size_t n = std::min<size_t>(s.size(), 255);
    put_u8(o, uint8_t(n));
    o.insert(o.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

// Reads fields from bytes; any read past the end sets `short_` and returns zeros.
struct Cursor {
    const uint8_t* data;
    size_t size, pos;
    bool short_ = false;
    bool bad = false;  // a number too long to be one
    bool has(size_t n) {
        // pos never passes size, so the subtraction cannot wrap. short_ is never cleared: after
        // one failed read the later ones fail too, which lets a caller read several fields and
        // test once.
        if (size - pos < n) short_ = true;
        return !short_;
    }
    uint8_t u8() { return has(1) ? data[pos++] : 0; }
    uint16_t u16() {
        if (!has(2)) return 0;
        uint16_t v = uint16_t(data[pos] | (data[pos + 1] << 8));
        pos += 2;
        return v;
    }
    uint32_t u32() {
        if (!has(4)) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(data[pos + i]) << (8 * i);
        pos += 4;
        return v;
    }
    uint64_t varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (!has(1)) return 0;
            uint8_t b = data[pos++];
            // The tenth byte has room for bit 63 alone; more than 1 there would not fit in 64
            // bits.
            if (shift == 63 && b > 1) break;
            v |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        bad = true;
        return 0;
    }
    std::string text() {
        uint8_t n = u8();
        // If the length byte itself was missing, n is 0 but short_ is already set, so this still
        // returns empty.
        if (!has(n)) return {};
        std::string s(reinterpret_cast<const char*>(data + pos), n);
        pos += n;
        return s;
    }
};

}  // namespace

// DemoReader::open takes these fields in the same order. Mark and counts come before what they
// describe, so it knows how much to read.
std::vector<uint8_t> encode_demo_header(const DemoHeader& h) {
    std::vector<uint8_t> o(DEMO_MAGIC, DEMO_MAGIC + 8);
    put_u16(o, DEMO_FORMAT);
    put_text(o, h.game_version);
    put_u32(o, h.seed);
    put_u8(o, h.save.present ? 1 : 0);
    if (h.save.present) {
        put_u32(o, static_cast<uint32_t>(h.save.bytes.size()));
        o.insert(o.end(), h.save.bytes.begin(), h.save.bytes.end());
    }
    put_u8(o, static_cast<uint8_t>(std::min<size_t>(h.options.size(), 255)));
    // Stops at the same 255 as the count byte above; otherwise the reader would take further
    // options for the field count.
    for (size_t i = 0; i < h.options.size() && i < 255; ++i) {
        put_text(o, h.options[i].first);
        put_text(o, h.options[i].second);
    }
    // Checks name state fields by position, so the reader refuses a demo whose number of fields
    // differs from its own.
    put_u16(o, STATE_FIELDS);
    return o;
}

// ---- reading ----

bool DemoReader::fail(std::string& error, const std::string& what) {
    error = what;
    return false;
}

bool DemoReader::open(const uint8_t* data, size_t size, std::string& error) {
    *this = DemoReader{};
    // Only the pointer is kept, so the caller's bytes must outlive the reader.
    data_ = data;
    size_ = size;
    if (size == 0) return fail(error, "an empty file");
    if (size < 8 || std::memcmp(data, DEMO_MAGIC, 8) != 0)
        return fail(error, size < 8 && std::memcmp(data, DEMO_MAGIC, size) == 0 ? "cut short in its header"
                                                                                : "not a KORVANE demo");
    Cursor c{data, size, 8};
    uint16_t format = c.u16();
    // A field read past the end is zero, so short_ is tested before a value is judged. A cut
    // header is then reported as cut, not as damaged.
    if (!c.short_ && format != DEMO_FORMAT)
        return fail(error, "demo format version " + std::to_string(format) + "; this game reads version " +
                               std::to_string(DEMO_FORMAT));
    header_.game_version = c.text();
    header_.seed = c.u32();
    uint8_t has_save = c.u8();
    if (!c.short_ && has_save > 1) return fail(error, "damaged header (save mark)");
    if (has_save == 1) {
        uint32_t n = c.u32();
        if (!c.short_ && n > MAX_SAVE_BYTES) return fail(error, "damaged header (save length)");
        // The save is marked present only when all its bytes are there; if not, short_ carries the
        // failure to the test after the last field.
        if (c.has(n)) {
            header_.save.present = true;
            header_.save.bytes.assign(data + c.pos, data + c.pos + n);
            c.pos += n;
        }
    }
    uint8_t options = c.u8();
    for (int i = 0; i < options && !c.short_; ++i) {
        std::string name = c.text();
        std::string value = c.text();
        header_.options.emplace_back(name, value);
    }
    uint16_t fields = c.u16();
    if (c.short_) return fail(error, "cut short in its header");
    if (fields != STATE_FIELDS) return fail(error, "damaged header (state field count)");
    pos_ = c.pos;
    // The first segment starts at byte 0, not at pos_: the writer's first checksum covers the
    // header as well.
    segment_ = 0;
    return true;
}

// Position, frame and state move on only at the very end, so after CUT_SHORT or DAMAGED the reader
// still stands at the last good record. r may be partly filled by then.
DemoReader::Next DemoReader::next(DemoRecord& r, std::string& error) {
    auto damaged = [&](const std::string& what) {
        error = what;
        return DAMAGED;
    };
    if (finished_) return pos_ == size_ ? FINISHED : damaged("bytes after the end record");
    if (pos_ == size_) return CUT_SHORT;
    Cursor c{data_, size_, pos_};
    uint8_t tag = c.u8();
    if (tag != TAG_KEYS && tag != TAG_CHECK && tag != TAG_END)
        return damaged("damaged after frame " + std::to_string(frame_) + " (unknown record)");
    uint64_t gap = c.varint();
    if (c.short_) return CUT_SHORT;
    // The gap is limited by itself before it is cast and added, so the sum of two numbers up to
    // MAX_FRAME cannot overflow.
    if (c.bad || gap > uint64_t(MAX_FRAME) || frame_ + int64_t(gap) > MAX_FRAME)
        return damaged("damaged after frame " + std::to_string(frame_) + " (frame number)");
    const int64_t frame = frame_ + int64_t(gap);
    const std::string where = " at frame " + std::to_string(frame);
    r.kind = tag == TAG_KEYS ? DemoRecord::KEYS : tag == TAG_CHECK ? DemoRecord::CHECK : DemoRecord::END;
    r.frame = frame;
    // The changes go into a copy; state_ takes them only when the whole record has proved right.
    StateSnapshot state = state_;
    if (tag == TAG_KEYS) {
        uint64_t n = c.varint();
        if (c.short_) return CUT_SHORT;
        if (c.bad || n == 0 || n > 256) return damaged("damaged key record" + where);
        if (!c.has(n)) return CUT_SHORT;
        r.toggled.assign(data_ + c.pos, data_ + c.pos + n);
        c.pos += n;
        // All keys that change in one frame share one record, so a gap of 0 is wrong. Keys may
        // fall on the frame of the next check, where they stand before it, but not beyond.
        if (gap == 0 || frame > last_check_ + DEMO_CHECK_EVERY)
            return damaged("damaged key record" + where + " (out of order)");
    } else if (tag == TAG_CHECK) {
        r.checksum = c.u32();
        uint64_t count = c.varint();
        if (c.short_) return CUT_SHORT;
        if (c.bad || count > STATE_FIELDS) return damaged("damaged state check" + where);
        // Starting at -1 lets a step of 1 name field 0. Changed fields 0 and 3 are stored as steps
        // 1 and 3; as a step of 0 is refused, no field comes twice.
        int64_t index = -1;
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t step = c.varint();
            uint64_t delta = c.varint();
            if (c.short_) return CUT_SHORT;
            if (c.bad || step == 0 || step > STATE_FIELDS || index + int64_t(step) >= STATE_FIELDS)
                return damaged("damaged state check" + where);
            index += int64_t(step);
            // Added as unsigned numbers, which wrap, to undo the writer's unsigned subtraction
            // exactly; signed overflow would be undefined.
            state.value[index] = int64_t(uint64_t(state.value[index]) + uint64_t(unzigzag(delta)));
        }
        if (frame != last_check_ + DEMO_CHECK_EVERY)
            return damaged("damaged state check" + where + " (expected at frame " +
                           std::to_string(last_check_ + DEMO_CHECK_EVERY) + ")");
        // The checksum is of the full state after the changes, so it also shows an error in fields
        // this record does not mention.
        if (state_checksum(state) != r.checksum) return damaged("damaged state check" + where + " (checksum)");
        r.state = state;
    } else {
        uint8_t end = c.u8();
        if (c.short_) return CUT_SHORT;
        if (end != END_QUIT && end != END_STOPPED) return damaged("damaged end record" + where);
        // An end on the frame of a due check must follow that check, which has by then moved
        // last_check_ up to the same frame.
        if (frame >= last_check_ + DEMO_CHECK_EVERY)
            return damaged("damaged end record" + where + " (a state check is missing)");
        r.end = static_cast<DemoEnd>(end);
    }
    if (tag != TAG_KEYS) {
        // The sum covers everything from segment_ to here, but not its own four bytes. Key records
        // carry none, so next returns them before the check or end record that vouches for their
        // bytes.
        size_t covered = c.pos;
        uint32_t crc = c.u32();
        if (c.short_) return CUT_SHORT;
        if (crc != kit::crc32(0, data_ + segment_, covered - segment_))
            return damaged("damaged before frame " + std::to_string(frame) + " (its bytes do not add up)");
        segment_ = c.pos;
    }
    pos_ = c.pos;
    frame_ = frame;
    if (tag == TAG_CHECK) {
        last_check_ = frame;
        state_ = state;
    }
    if (tag == TAG_END) finished_ = true;
    return RECORD;
}

// When the stream breaks off or is damaged, last_frame is still that of the last good record and
// status tells how reading stopped.
DemoSummary summarise_demo(const uint8_t* data, size_t size) {
    DemoSummary s;
    DemoReader reader;
    if (!reader.open(data, size, s.error)) return s;
    DemoRecord r;
    for (;;) {
        DemoReader::Next n = reader.next(r, s.error);
        if (n == DemoReader::RECORD) {
            s.last_frame = r.frame;
            if (r.kind == DemoRecord::END) s.end = r.end;
            continue;
        }
        s.status = n;
        return s;
    }
}

namespace {

// The header first: a file of another kind is refused after eight bytes, and a demo's
// size is known before anything more is read.
bool read_demo_bytes(kit::os::Handle h, std::vector<uint8_t>& out, std::string& error) {
    const kit::os::Info info = kit::os::info(h);
    if (info.kind != kit::os::Kind::REGULAR) return error = "not a regular file", false;
    char magic[sizeof DEMO_MAGIC] = {};
    const int64_t got = kit::os::read_at(h, 0, magic, sizeof magic);
    if (got < 0) return error = "cannot read it", false;
    if (got == 0) return error = "an empty file", false;
    // Only the bytes obtained are compared. A file cut inside its first eight bytes passes, and
    // DemoReader::open then reports it as cut short.
    if (std::memcmp(magic, DEMO_MAGIC, static_cast<size_t>(got)) != 0) return error = "not a KORVANE demo", false;
    if (info.size > MAX_DEMO_BYTES)
        return error = std::to_string(info.size >> 20) + " MB, over the " + std::to_string(MAX_DEMO_BYTES >> 20) +
                       " MB limit of a demo",
               false;
    out.resize(static_cast<size_t>(info.size));
    // A read may return fewer bytes than asked, so it goes on until the measured size is reached.
    // Nothing more before that, as when the file has shrunk, is a failure.
    for (size_t done = 0; done < out.size();) {
        const int64_t n = kit::os::read_at(h, done, out.data() + done, out.size() - done);
        if (n <= 0) return error = "cannot read it", false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool read_demo_file(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
    // Opened without waiting: a pipe or a device would block or never end.
    if (kit::os::path_info(path, true).kind == kit::os::Kind::MISSING) return error = "cannot read it", false;
    kit::os::Handle h = kit::os::open_read(path);
    if (h == kit::os::NO_FILE) return error = "cannot read it", false;
    const bool read = read_demo_bytes(h, out, error);
    kit::os::close(h);
    return read;
}

// ---- writing ----

DemoWriter::~DemoWriter() {
    // Nothing is flushed or ended here: without finish, the file stops at the last flush and has
    // no end record.
    if (file_ != kit::os::NO_FILE) kit::os::close(file_);
}

bool DemoWriter::open(const std::string& path, const DemoHeader& header, std::string& error) {
    // Through the OS face: a UTF-8 path with a Japanese folder opens on Windows too.
    file_ = kit::os::open_write(path);
    if (file_ == kit::os::NO_FILE) {
        error = "cannot write demo '" + path + "': " + kit::os::last_error().text;
        return false;
    }
    path_ = path;
    // Goes through append so that the first checksum includes the header, as the reader expects.
    append(encode_demo_header(header));
    // Written at once, so that a file that cannot be written is reported by open and not in the
    // middle of play.
    flush();
    if (failed_) error = "cannot write demo '" + path + "': " + kit::os::last_error().text;
    return !failed_;
}

void DemoWriter::append(const std::vector<uint8_t>& bytes) {
    crc_ = kit::crc32(crc_, bytes.data(), bytes.size());
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

// Closes a segment: the check sum of every byte since the last one.
void DemoWriter::seal() {
    // Put straight into out_, because append would count the checksum's own bytes into the next
    // segment.
    put_u32(out_, crc_);
    crc_ = 0;
}

bool DemoWriter::frame(const Game& g, int64_t frame, uint64_t rng_position, uint32_t now_ms) {
    uint8_t keys[256];
    for (int i = 0; i < 256; ++i) keys[i] = g.key_hold[i] > 0 ? 1 : 0;
    StateSnapshot state;
    // The reader expects a check at every multiple, so the caller must not skip such a frame.
    bool check = frame % DEMO_CHECK_EVERY == 0;
    if (check) take_snapshot(g, rng_position, state);
    return put_frame(frame, keys, check ? &state : nullptr, now_ms);
}

namespace {

// Has to agree with put_varint byte for byte, as fits relies on it: 127 takes one byte, 128 two.
size_t varint_size(uint64_t v) {
    size_t n = 1;
    for (; v >= 0x80; v >>= 7) ++n;
    return n;
}

// Tag, frame gap, how it ended, and the check sum that seals it.
size_t end_record_size(int64_t gap) { return 1 + varint_size(uint64_t(gap)) + 1 + 4; }

}  // namespace

bool DemoWriter::fits(size_t record_bytes, int64_t end_gap) const {
    // Counts what is on disk, what is buffered, the new record and the end record after it, so
    // there is always room left to end the demo properly.
    return written_ + out_.size() + record_bytes + end_record_size(end_gap) <= limit_;
}

// Returns true once the size limit has ended the recording. Until the record is known to fit,
// everything is built aside and keys_, state_ and the frame counters stay untouched.
bool DemoWriter::put_frame(int64_t frame, const uint8_t keys[256], const StateSnapshot* state, uint32_t now_ms) {
    if (file_ == kit::os::NO_FILE) return false;
    std::vector<uint8_t>& rec = record_;
    rec.clear();
    uint8_t toggled[256];
    int n = 0;
    for (int i = 0; i < 256; ++i)
        if ((keys[i] ? 1 : 0) != keys_[i]) toggled[n++] = uint8_t(i);
    int64_t last = last_frame_;
    if (n > 0) {
        put_u8(rec, TAG_KEYS);
        put_varint(rec, uint64_t(frame - last));
        put_varint(rec, uint64_t(n));
        rec.insert(rec.end(), toggled, toggled + n);
        // A check in the same frame is dated from the key record just built, so its gap is 0.
        last = frame;
    }
    if (state) {
        const StateSnapshot& now = *state;
        put_u8(rec, TAG_CHECK);
        put_varint(rec, uint64_t(frame - last));
        put_u32(rec, state_checksum(now));
        int changed = 0;
        // Counted in a pass of its own, because the number stands before the changes in the
        // record.
        for (int i = 0; i < STATE_FIELDS; ++i) changed += now.value[i] != state_.value[i];
        put_varint(rec, uint64_t(changed));
        int previous = -1;
        for (int i = 0; i < STATE_FIELDS; ++i) {
            if (now.value[i] == state_.value[i]) continue;
            put_varint(rec, uint64_t(i - previous));
            put_varint(rec, zigzag(int64_t(uint64_t(now.value[i]) - uint64_t(state_.value[i]))));
            previous = i;
        }
        last = frame;
    }
    // The 4 is the checksum that seal adds after a check. Tested even when rec is empty, since the
    // end record grows with its gap: at 128 frames the gap takes a second byte.
    if (!fits(rec.size() + (state ? 4 : 0), frame - last)) {
        ended_at_limit_ = true;
        // This frame's record is dropped, and the demo ends at the last frame that was accepted.
        limit_end_ok_ = close_with_end(last_put_, END_STOPPED, limit_end_error_);
        return true;
    }
    for (int i = 0; i < n; ++i) keys_[toggled[i]] ^= 1;
    if (!rec.empty()) append(rec);
    if (state) {
        seal();
        state_ = *state;
    }
    // last_frame_ is the frame of the last record, from which gaps are counted; last_put_ also
    // moves on in frames that record nothing.
    last_frame_ = last;
    last_put_ = frame;
    // Flushed about once a second, so a killed session loses at most that much.
    if (uint32_t(now_ms - last_flush_ms_) >= 1000) {
        last_flush_ms_ = now_ms;
        flush();
    }
    return false;
}

void DemoWriter::flush() {
    if (file_ == kit::os::NO_FILE || out_.empty()) return;
    if (!failed_ && !kit::os::write_at(file_, written_, out_.data(), out_.size())) failed_ = true;
    // Moves on even after a failed write: nothing more is written then, but the buffer is still
    // emptied and the size limit still counts.
    written_ += out_.size();
    out_.clear();
}

bool DemoWriter::finish(int64_t last_frame, DemoEnd end, std::string& error) {
    // At the limit the end record is already written and the file closed, so the stored result is
    // handed back.
    if (ended_at_limit_) {
        error = limit_end_error_;
        return limit_end_ok_;
    }
    return close_with_end(last_frame, end, error);
}

bool DemoWriter::close_with_end(int64_t last_frame, DemoEnd end, std::string& error) {
    if (file_ == kit::os::NO_FILE) return false;
    std::vector<uint8_t> rec;
    put_u8(rec, TAG_END);
    // last_frame must not lie before the last record's frame, or the gap would wrap to a huge
    // number.
    put_varint(rec, uint64_t(last_frame - last_frame_));
    put_u8(rec, end);
    append(rec);
    seal();
    flush();
    // Closed even when a write has failed, and the handle is cleared next, so the destructor does
    // not close it again.
    const bool closed = kit::os::close(file_);  // a lost write may show only here
    file_ = kit::os::NO_FILE;
    const bool ok = !failed_ && closed;
    if (!ok) error = "cannot write demo '" + path_ + "': " + kit::os::last_error().text;
    return ok;
}

}  // namespace korvane
