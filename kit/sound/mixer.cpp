// The table of sounds, the choice of play buffer, and the sum of all voices.
#include "kit/sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace kit::mixer {

namespace {

constexpr double RANGE_DB = 40.0;

struct GainTable {
    float gain[256];
    GainTable() {
        // Set apart because the formula would give 0.01 here, not silence.
        gain[0] = 0.0f;
        for (int v = 1; v < 256; ++v)
            gain[v] = static_cast<float>(std::pow(10.0, -RANGE_DB * (255 - v) / 255.0 / 20.0));
    }
};

int16_t to_s16(float v) {
    long r = std::lrintf(v);
    // Loud voices can sum past 16 bits: 40000 becomes 32767 instead of wrapping to -25536.
    return static_cast<int16_t>(std::clamp<long>(r, -32768, 32767));
}

}  // namespace

float volume_gain(int volume) {
    static const GainTable table;
    return table.gain[std::clamp(volume, 0, 255)];
}

int Mixer::add(std::unique_ptr<SoundData> data, int buffers) {
    int handle = next_handle_++;
    Sound& s = sounds_[handle];
    s.data = std::move(data);
    // At least one voice, as play dereferences its pick unchecked; 0 gives 1 and 20 gives 16.
    s.voices.resize(static_cast<size_t>(std::clamp(buffers, 1, 16)));
    return handle;
}

Sound* Mixer::find(int handle) {
    auto it = sounds_.find(handle);
    return it == sounds_.end() ? nullptr : &it->second;
}

// Voices point into the sound's data, so both go together; pointers from find to this sound dangle
// afterwards.
void Mixer::remove(int handle) { sounds_.erase(handle); }

void Mixer::clear() { sounds_.clear(); }

void Mixer::play(Sound& s, bool loop, bool from_start) {
    if (!from_start) {
        // Carry on where the last stopped buffer left off, if one did.
        Voice* last = nullptr;
        // The highest serial wins: with 4 and 7 resumable, 7 resumes first and the next such call
        // takes 4.
        for (Voice& v : s.voices)
            if (v.resumable() && (!last || v.serial > last->serial)) last = &v;
        if (last) {
            last->serial = ++serial_;
            last->resume(loop);
            return;
        }
    }
    // A free buffer if there is one, else the one that started longest ago.
    Voice* pick = nullptr;
    // Voices never played have serial 0 and so go first; a stopped one taken here loses its place.
    for (Voice& v : s.voices)
        if (!v.active() && (!pick || v.serial < pick->serial)) pick = &v;
    if (!pick)
        for (Voice& v : s.voices)
            if (!pick || v.serial < pick->serial) pick = &v;
    pick->serial = ++serial_;
    // Whether a streamed source is decoded or only counted is fixed here, until the voice's next
    // start.
    pick->start(*s.data, loop, !samples_);
}

void Mixer::stop(Sound& s) {
    // This also clears the resumable mark of voices already inactive, so after two stops in a row
    // play starts afresh.
    for (Voice& v : s.voices) v.set_stopped_by_caller();
}

bool Mixer::playing(const Sound& s) const {
    return std::any_of(s.voices.begin(), s.voices.end(), [](const Voice& v) { return v.active(); });
}

bool Mixer::any_playing() const {
    return std::any_of(sounds_.begin(), sounds_.end(), [this](const auto& entry) { return playing(entry.second); });
}

void Mixer::mix(int16_t* out, int frames) {
    if (frames <= 0) return;
    if (!samples_) {
        for (auto& [handle, s] : sounds_)
            for (Voice& v : s.voices)
                if (v.active()) v.skip(frames);
        std::fill_n(out, static_cast<size_t>(frames) * 2, int16_t{0});
        return;
    }
    // Summing in float and clamping once at the end lets 30000 + 30000 - 30000 come out as 30000.
    acc_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    for (auto& [handle, s] : sounds_) {
        float gain = volume_gain(s.volume);
        for (Voice& v : s.voices)
            if (v.active()) v.mix_into(acc_.data(), frames, gain);
    }
    for (size_t i = 0; i < acc_.size(); ++i) out[i] = to_s16(acc_[i]);
}

}  // namespace kit::mixer
