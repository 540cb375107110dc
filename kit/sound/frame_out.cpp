// Without a sound device the frame loop moves playback on one video frame's worth
// of samples per frame, kept in a WAV file on request so that a headless run can
// be listened to. The same for every backend.
#include <cstdio>
#include <string>
#include <vector>

#include "kit/clock.h"
#include "kit/sound.h"
#include "kit/sound/wav.h"

namespace kit {

namespace {

struct FrameOut {
    std::vector<int16_t> frame;
    WavWriter wav;
    std::string path;
    bool failed = false;
};

FrameOut g_out;

}  // namespace

void advance_audio_frame() {
    if (audio_device_open()) return;
    const int frames = mixer_rate() / FRAMES_PER_SECOND;
    g_out.frame.resize(static_cast<size_t>(frames) * 2);
    mix(g_out.frame.data(), frames);
    g_out.wav.write(g_out.frame.data(), frames);
}

bool set_audio_out(const char* wav_path) {
    g_out.path = wav_path ? wav_path : "";
    g_out.failed = false;
    return g_out.wav.open(wav_path, mixer_rate());
}

void close_audio_out() {
    if (!g_out.wav.is_open()) return;
    if (g_out.wav.close()) return;
    g_out.failed = true;
    std::fprintf(stderr, "korvane: the sound was not all written to %s: %s\n", g_out.path.c_str(),
                 g_out.wav.error().c_str());
}

bool audio_out_failed() { return g_out.failed; }

}  // namespace kit
