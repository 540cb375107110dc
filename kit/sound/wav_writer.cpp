// The --audio-out file: a 44-byte header whose sizes are filled in on close.
#include "kit/sound/wav.h"

namespace kit {

namespace {

constexpr uint32_t HEADER_BYTES = 44;
// The RIFF sizes are 32-bit: stop appending well before they would wrap.
constexpr uint32_t MAX_DATA_BYTES = 0xFFFFFFFFu - HEADER_BYTES - 1024;

void put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

void make_header(uint8_t* h, int rate, uint32_t data_bytes) {
    const uint8_t tmpl[] = {'R', 'I', 'F', 'F', 0,  0, 0, 0, 'W', 'A', 'V', 'E',
                            'f', 'm', 't', ' ', 16, 0, 0, 0, 1,   0,   2,   0};
    for (size_t i = 0; i < sizeof tmpl; ++i) h[i] = tmpl[i];
    put32(h + 4, HEADER_BYTES - 8 + data_bytes);
    put32(h + 24, static_cast<uint32_t>(rate));
    put32(h + 28, static_cast<uint32_t>(rate) * 4);
    put16(h + 32, 4);
    put16(h + 34, 16);
    h[36] = 'd';
    h[37] = 'a';
    h[38] = 't';
    h[39] = 'a';
    put32(h + 40, data_bytes);
}

}  // namespace

void WavWriter::fail() {
    if (error_.empty()) error_ = os::last_error().text.empty() ? "cannot write" : os::last_error().text;
}

bool WavWriter::open(const char* path, int rate) {
    close();
    error_.clear();
    if (!path) return false;
    // Through the OS face: a UTF-8 path with a Japanese folder opens on Windows too.
    // The header, with its sizes, is written on close; a full disk shows on the first write.
    f_ = os::open_write(path);
    if (f_ == os::NO_FILE) return false;
    data_bytes_ = 0;
    rate_ = rate;
    return true;
}

void WavWriter::write(const int16_t* stereo, int frames) {
    if (f_ == os::NO_FILE || frames <= 0 || !error_.empty()) return;
    uint32_t bytes = static_cast<uint32_t>(frames) * 4;
    if (bytes > MAX_DATA_BYTES - data_bytes_) return;
    std::vector<uint8_t> le(bytes);
    for (size_t i = 0; i < static_cast<size_t>(frames) * 2; ++i) put16(&le[2 * i], static_cast<uint16_t>(stereo[i]));
    if (!os::write_at(f_, HEADER_BYTES + uint64_t(data_bytes_), le.data(), bytes)) return fail();
    data_bytes_ += bytes;
}

bool WavWriter::close() {
    if (f_ == os::NO_FILE) return error_.empty();
    uint8_t h[HEADER_BYTES];
    make_header(h, rate_, data_bytes_);
    if (!os::write_at(f_, 0, h, sizeof h)) fail();
    if (!os::close(f_)) fail();
    f_ = os::NO_FILE;
    return error_.empty();
}

}  // namespace kit
