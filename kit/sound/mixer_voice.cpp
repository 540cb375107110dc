// Reading a source frame by frame and resampling it to the mixer rate.
#include "kit/sound/mixer.h"

#include <algorithm>

namespace kit::mixer {

namespace {

// One MP3 frame's worth (1152 samples) at a time: a video frame's mix (735 frames at
// 44.1 kHz) then decodes at most one MP3 frame, never two at once, so no frame of
// the game pays for much more decoding than the next.
constexpr size_t STREAM_CHUNK = 1152;
constexpr uint64_t ONE = uint64_t{1} << 32;

}  // namespace

bool SourceCursor::start(const SoundData& sound, bool loop, bool count_only) {
    sound_ = &sound;
    loop_ = loop;
    pos_ = len_ = 0;
    wrapped_ = false;
    decoder_.reset();
    counting_ = count_only && sound.streamed();
    count_pos_ = 0;
    if (counting_) {
        buffer_.assign(STREAM_CHUNK * 2, 0);
    } else if (sound.streamed()) {
        decoder_ = std::make_unique<Mp3Decoder>();
        if (!decoder_->open(sound.compressed.data(), sound.compressed.size())) {
            decoder_.reset();
            return false;
        }
        buffer_.resize(STREAM_CHUNK * 2);
    }
    // Fill the first block now, on the caller's thread, not in the audio callback.
    return refill();
}

bool SourceCursor::refill() {
    if (counting_) {
        // The decoder gives exactly the sound's length (gapless), then the loop.
        if (count_pos_ == sound_->length && loop_) count_pos_ = sound_->loop_frame();
        len_ = static_cast<size_t>(std::min<int64_t>(STREAM_CHUNK, sound_->length - count_pos_));
        count_pos_ += static_cast<int64_t>(len_);
        block_ = buffer_.data();
        pos_ = 0;
        return len_ > 0;
    }
    if (decoder_) return refill_stream();
    const SoundData& s = *sound_;
    if (!wrapped_) {
        wrapped_ = true;
        block_ = s.pcm.data();
        len_ = static_cast<size_t>(s.length);
    } else {
        if (!loop_) return false;
        int64_t from = s.loop_frame();
        block_ = s.pcm.data() + 2 * from;
        len_ = static_cast<size_t>(s.length - from);
    }
    pos_ = 0;
    return len_ > 0;
}

bool SourceCursor::refill_stream() {
    size_t got = decoder_->read(buffer_.data(), STREAM_CHUNK);
    if (got == 0 && loop_) {
        // At the end the next frames come from the loop start: the stream the
        // resampler sees runs on without a gap.
        if (decoder_->seek(sound_->loop_frame())) got = decoder_->read(buffer_.data(), STREAM_CHUNK);
    }
    block_ = buffer_.data();
    len_ = got;
    pos_ = 0;
    return got > 0;
}

int64_t SourceCursor::skip(int64_t n) {
    int64_t moved = 0;
    while (moved < n) {
        if (pos_ == len_ && !refill()) break;
        size_t take = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(len_ - pos_), n - moved));
        pos_ += take;
        moved += static_cast<int64_t>(take);
    }
    return moved;
}

bool Voice::start(const SoundData& sound, bool loop, bool count_only) {
    active_ = resumable_ = false;
    if (!cursor_.start(sound, loop, count_only)) return false;
    step_ = (static_cast<uint64_t>(sound.rate) << 32) / RATE;
    frac_ = 0;
    b_is_end_ = false;
    if (!cursor_.next(a_[0], a_[1])) return false;
    if (!cursor_.next(b_[0], b_[1])) {
        b_[0] = b_[1] = 0;
        b_is_end_ = true;
    }
    active_ = true;
    return true;
}

void Voice::resume(bool loop) {
    cursor_.set_loop(loop);
    active_ = true;
    resumable_ = false;
}

void Voice::mix_into(float* acc, int frames, float gain) {
    // The play position lives in locals for the loop: stores into acc could otherwise
    // alias the members, and every sample would reload them.
    float a0 = a_[0], a1 = a_[1], b0 = b_[0], b1 = b_[1];
    uint64_t frac = frac_;
    const uint64_t step = step_;
    bool end = b_is_end_;
    for (int i = 0; i < frames && active_; ++i) {
        float t = static_cast<float>(frac >> 8) * (1.0f / (1 << 24));
        acc[2 * i] += (a0 + (b0 - a0) * t) * gain;
        acc[2 * i + 1] += (a1 + (b1 - a1) * t) * gain;
        frac += step;
        while (frac >= ONE) {
            frac -= ONE;
            if (end) {
                active_ = false;
                break;
            }
            a0 = b0, a1 = b1;
            if (!cursor_.next(b0, b1)) {
                // The last frame fades toward silence over one source frame.
                b0 = b1 = 0;
                end = true;
            }
        }
    }
    a_[0] = a0, a_[1] = a1, b_[0] = b0, b_[1] = b1;
    frac_ = frac;
    b_is_end_ = end;
}

}  // namespace kit::mixer

namespace kit::mixer {

// The same steps as mix_into, taken all at once: advance() runs once per whole
// source frame the resampler passes, reading the next frame into b; the read
// after the last frame marks b as the end, and the advance after that ends the voice.
void Voice::skip(int frames) {
    if (!active_ || frames <= 0) return;
    uint64_t total = frac_ + static_cast<uint64_t>(frames) * step_;
    frac_ = total & (ONE - 1);
    int64_t advances = static_cast<int64_t>(total >> 32);
    if (advances == 0) return;
    if (b_is_end_) {
        active_ = false;
        return;
    }
    int64_t read = cursor_.skip(advances);
    if (read == advances) return;
    b_is_end_ = true;
    if (advances >= read + 2) active_ = false;
}

}  // namespace kit::mixer
