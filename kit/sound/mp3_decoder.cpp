// libmpg123 reads through our own reader with an end (never feed mode, which holds
// back the last frames), so gapless decoding yields exactly the encoded samples.
#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "kit/limits.h"
#include "kit/sound/mp3.h"

namespace kit {

namespace {

// Corrupt input may make libmpg123 return "ok, nothing decoded" for a while;
// this many in a row count as the end so that a broken file cannot hang us.
constexpr int MAX_EMPTY_READS = 64;

void init_library() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

ssize_t reader_read(void* h, void* buf, size_t n) { return static_cast<Mp3Decoder*>(h)->read_bytes(buf, n); }
off_t reader_seek(void* h, off_t offset, int whence) {
    return static_cast<off_t>(static_cast<Mp3Decoder*>(h)->seek_bytes(offset, whence));
}

bool configure(mpg123_handle* mh) {
    long flags = MPG123_GAPLESS | MPG123_FORCE_STEREO | MPG123_QUIET;
    if (mpg123_param(mh, MPG123_ADD_FLAGS, flags, 0) != MPG123_OK) return false;
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(mh, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return true;
}

}  // namespace

Mp3Decoder::~Mp3Decoder() {
    if (mh_) {
        mpg123_close(mh_);
        mpg123_delete(mh_);
    }
}

long Mp3Decoder::read_bytes(void* buf, size_t n) {
    size_t take = std::min(n, size_ - pos_);
    if (take) std::memcpy(buf, data_ + pos_, take);
    pos_ += take;
    return static_cast<long>(take);
}

int64_t Mp3Decoder::seek_bytes(int64_t offset, int whence) {
    int64_t base = whence == SEEK_CUR   ? static_cast<int64_t>(pos_)
                   : whence == SEEK_END ? static_cast<int64_t>(size_)
                                        : 0;
    int64_t target = base + offset;
    if (target < 0 || target > static_cast<int64_t>(size_)) return -1;
    pos_ = static_cast<size_t>(target);
    return target;
}

bool Mp3Decoder::open(const uint8_t* data, size_t size) {
    init_library();
    if (!data || size == 0) return false;
    data_ = data;
    size_ = size;
    pos_ = 0;
    mh_ = mpg123_new(nullptr, nullptr);
    if (!mh_ || !configure(mh_)) return false;
    if (mpg123_replace_reader_handle(mh_, reader_read, reader_seek, nullptr) != MPG123_OK) return false;
    if (mpg123_open_handle(mh_, this) != MPG123_OK) return false;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(mh_, &rate, &channels, &encoding) != MPG123_OK) return false;
    if (channels != 2 || encoding != MPG123_ENC_SIGNED_16 || rate <= 0) return false;
    rate_ = static_cast<int>(rate);
    return true;
}

int64_t Mp3Decoder::length() {
    if (!mh_ || rate_ <= 0) return -1;
    off_t here = mpg123_tell(mh_);
    if (mpg123_scan(mh_) != MPG123_OK) return -1;
    off_t n = mpg123_length(mh_);
    // Scanning moves the decoder; put it back where the caller left it.
    if (here >= 0) mpg123_seek(mh_, here, SEEK_SET);
    return n < 0 ? -1 : static_cast<int64_t>(n);
}

int64_t Mp3Decoder::estimated_length() {
    if (!mh_) return -1;
    off_t n = mpg123_length(mh_);
    return n < 0 ? -1 : static_cast<int64_t>(n);
}

size_t Mp3Decoder::read(int16_t* stereo, size_t frames) {
    if (!mh_ || failed_) return 0;
    size_t got = 0;
    int empty = 0;
    while (got < frames && empty < MAX_EMPTY_READS) {
        size_t done = 0;
        unsigned char* dst = reinterpret_cast<unsigned char*>(stereo + 2 * got);
        int err = mpg123_read(mh_, dst, (frames - got) * 4, &done);
        got += done / 4;
        if (err == MPG123_DONE) break;
        if (err != MPG123_OK && err != MPG123_NEW_FORMAT) {
            failed_ = true;
            break;
        }
        empty = done ? 0 : empty + 1;
    }
    return got;
}

bool Mp3Decoder::seek(int64_t frame) {
    if (!mh_) return false;
    failed_ = false;
    return mpg123_seek(mh_, static_cast<off_t>(frame), SEEK_SET) >= 0;
}

bool decode_mp3(const uint8_t* data, size_t size, std::vector<int16_t>& stereo, int& rate, std::string* refused) {
    Mp3Decoder dec;
    if (!dec.open(data, size)) return false;
    rate = dec.rate();
    stereo.clear();
    // The header's length refuses a file that claims too much; a scan of the frame
    // headers (no decoding) one whose first header speaks of a short sound; the
    // count while decoding anything both missed.
    int64_t frames = dec.estimated_length();
    if (frames <= MAX_SOUND_FRAMES) frames = dec.length();
    if (frames > MAX_SOUND_FRAMES) {
        if (refused) *refused = sound_refusal(frames, rate);
        return false;
    }
    constexpr size_t CHUNK = 8192;
    if (frames > 0) stereo.reserve(static_cast<size_t>(frames + CHUNK) * 2);
    for (;;) {
        size_t at = stereo.size();
        if (static_cast<int64_t>(at / 2) >= MAX_SOUND_FRAMES) {
            if (refused) *refused = sound_refusal(-1, rate);
            stereo.clear();
            stereo.shrink_to_fit();
            return false;
        }
        stereo.resize(at + CHUNK * 2);
        size_t got = dec.read(stereo.data() + at, CHUNK);
        stereo.resize(at + got * 2);
        if (got < CHUNK) break;
    }
    stereo.shrink_to_fit();
    return !stereo.empty();
}

}  // namespace kit
