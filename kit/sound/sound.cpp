// The sound handles: loading through the file layer, and the game's play, stop and
// volume calls. One mutex guards the mixer, taken here and by the audio callback.
#include "kit/sound.h"

#include <mutex>
#include <string>
#include <vector>

#include "kit/file.h"
#include "kit/limits.h"
#include "kit/sound/mixer.h"
#include "kit/sound/mp3.h"
#include "kit/sound/wav.h"

namespace kit {

namespace {

// Turns a file into mixer data and passes the handle calls on to one shared mixer. load_sound
// reads and decodes before it takes the lock and holds it just to add the finished data, so a long
// decode does not keep mix() waiting. The calls that look a sound up through find() use the
// pointer while they still hold the lock. The mutex is not recursive: a function that holds it
// must not call another one here that takes it.
std::mutex g_lock;
mixer::Mixer g_mixer;
int g_creation_type = SOUND_DECODE_AT_LOAD;

// The result is interleaved stereo whatever the file held, so length in frames is half the sample
// count. Mono samples 5, -3 become 5, 5, -3, -3, with length 2.
std::unique_ptr<mixer::SoundData> from_wav(const std::vector<uint8_t>& bytes, std::string& refused) {
    WavPcm wav;
    if (!parse_wav(bytes.data(), bytes.size(), wav, &refused)) return nullptr;
    auto data = std::make_unique<mixer::SoundData>();
    data->rate = wav.rate;
    if (wav.channels == 2) {
        data->pcm = std::move(wav.samples);
    } else {
        data->pcm.resize(wav.samples.size() * 2);
        for (size_t i = 0; i < wav.samples.size(); ++i) data->pcm[2 * i] = data->pcm[2 * i + 1] = wav.samples[i];
    }
    data->length = static_cast<int64_t>(data->pcm.size() / 2);
    return data;
}

// Either decodes everything into pcm now, or checks length and rate and keeps the MP3 bytes.
// Taking the vector by rvalue lets the second way keep the buffer without a copy.
std::unique_ptr<mixer::SoundData> from_mp3(std::vector<uint8_t>&& bytes, bool keep_compressed, std::string& refused) {
    auto data = std::make_unique<mixer::SoundData>();
    if (!keep_compressed) {
        if (!decode_mp3(bytes.data(), bytes.size(), data->pcm, data->rate, &refused)) return nullptr;
        data->length = static_cast<int64_t>(data->pcm.size() / 2);
        return data;
    }
    Mp3Decoder probe;
    if (!probe.open(bytes.data(), bytes.size())) return nullptr;
    int64_t length = probe.length();
    // No usable length means failure without a refusal text, so load_sound returns -1 and notes
    // nothing.
    if (length <= 0) return nullptr;
    if (length > MAX_SOUND_FRAMES) {
        refused = sound_refusal(length, probe.rate());
        return nullptr;
    }
    data->rate = probe.rate();
    data->length = length;
    // Moved last, after the final use of probe, which was opened on these bytes.
    data->compressed = std::move(bytes);
    return data;
}

// Call it with g_lock held. A negative handle, such as the -1 of a failed load, finds nothing.
mixer::Sound* find(int handle) { return handle < 0 ? nullptr : g_mixer.find(handle); }

}  // namespace

// Matters to later MP3 loads; sounds already loaded keep their form.
void set_sound_creation_type(int type) { g_creation_type = type; }

int load_sound(const char* path, int buffers) {
    std::vector<uint8_t> bytes;
    if (!path || !media_file_size_allowed(path) || !read_resource(path, bytes) || bytes.empty()) return -1;
    // WAV is plain PCM: it is kept decoded whatever the creation type.
    std::string refused;
    // The leading bytes choose the decoder, not the file name; whatever does not start like a WAV
    // is tried as MP3.
    std::unique_ptr<mixer::SoundData> data =
        looks_like_wav(bytes.data(), bytes.size())
            ? from_wav(bytes, refused)
            : from_mp3(std::move(bytes), g_creation_type == SOUND_COMPRESSED, refused);
    if (!data) {
        if (!refused.empty()) note_refused(path, refused);
        return -1;
    }
    std::lock_guard<std::mutex> hold(g_lock);
    return g_mixer.add(std::move(data), buffers);
}

void set_loop_start_ms(int handle, int ms) {
    std::lock_guard<std::mutex> hold(g_lock);
    // Milliseconds become frames at the sound's own rate: 1500 ms at 44100 gives 66150. The
    // widening comes before the product, since 60000 * 44100 is already too big for a 32-bit int.
    if (mixer::Sound* s = find(handle))
        s->data->loop_start = ms <= 0 ? 0 : static_cast<int64_t>(ms) * s->data->rate / 1000;
}

void set_volume(int handle, int volume) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (mixer::Sound* s = find(handle)) s->volume = volume < 0 ? 0 : volume > 255 ? 255 : volume;
}

void play_sound(int handle, int type, bool from_start) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (mixer::Sound* s = find(handle)) g_mixer.play(*s, type == PLAY_LOOP, from_start);
}

void stop_sound(int handle) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (mixer::Sound* s = find(handle)) g_mixer.stop(*s);
}

int is_sound_playing(int handle) {
    std::lock_guard<std::mutex> hold(g_lock);
    mixer::Sound* s = find(handle);
    // Three answers: 1 playing, 0 silent, -1 for a handle that finds no sound.
    return s ? (g_mixer.playing(*s) ? 1 : 0) : -1;
}

bool any_sound_playing() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_mixer.any_playing();
}

void delete_sound(int handle) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (handle >= 0) g_mixer.remove(handle);
}

void release_all_sounds() {
    std::lock_guard<std::mutex> hold(g_lock);
    g_mixer.clear();
}

int64_t sound_length_frames(int handle) {
    std::lock_guard<std::mutex> hold(g_lock);
    mixer::Sound* s = find(handle);
    return s ? s->data->length : -1;
}

int sound_source_rate(int handle) {
    std::lock_guard<std::mutex> hold(g_lock);
    mixer::Sound* s = find(handle);
    return s ? s->data->rate : -1;
}

int mixer_rate() { return mixer::RATE; }

void set_mix_samples(bool on) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_mixer.set_samples(on);
}

void mix(int16_t* out, int frames) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_mixer.mix(out, frames);
}

}  // namespace kit
