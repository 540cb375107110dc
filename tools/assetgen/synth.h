// A small synthesiser: stereo float buffers at 44100 Hz, a few oscillators with
// envelopes, simple drums and a deterministic noise source.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kRate = 44100;

// Equal-power pan, 0 left .. 1 right (centre keeps unity gain).
struct Pan {
    explicit Pan(double pos);
    float l, r;
};

struct Buffer {
    explicit Buffer(int64_t frames = 0) : l(frames, 0.f), r(frames, 0.f) {}
    int64_t frames() const { return static_cast<int64_t>(l.size()); }
    std::vector<float> l, r;
    // Adds one sample with the gains of a pan; positions outside are dropped.
    void add(int64_t i, float v, const struct Pan& p) {
        if (i < 0 || i >= frames()) return;
        l[i] += v * p.l;
        r[i] += v * p.r;
    }
};

enum class Wave { Sine, Triangle, Square, Saw, Pulse25 };

struct Envelope {
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.08;
};

struct Voice {
    Wave wave = Wave::Sine;
    Envelope env;
    double gain = 0.2;
    double pan = 0.5;       // 0 left .. 1 right
    double cutoff = 0;      // one-pole low-pass in Hz (0: off)
    double vibrato = 0;     // depth in semitones
    double detune = 0;      // second oscillator detuned by this many cents (0: none)
    double glide_from = 0;  // start the pitch this many semitones away and slide in
};

double midi_hz(double note);

// Renders one note at `start` seconds for `length` seconds (plus the release).
void note(Buffer& b, double start, double length, double midi, const Voice& v);

// Drums, all decaying hits.
void kick(Buffer& b, double start, double gain);
void snare(Buffer& b, double start, double gain);
void hat(Buffer& b, double start, double gain, bool open = false);
void crash(Buffer& b, double start, double gain, double length = 1.6);
void clap(Buffer& b, double start, double gain);

// Peak of |sample| over both channels.
double peak(const Buffer& b);
double rms(const Buffer& b);
// Scales to the given peak (linear, no limiter: keep headroom honest).
void normalise(Buffer& b, double target_peak);
// Soft saturation for the few hot peaks of a dense mix.
void soft_clip(Buffer& b, double knee);
// Short fades at both ends, so an effect never starts or stops with a click.
void fade_ends(Buffer& b, double in_s, double out_s);

// 16-bit interleaved samples (stereo unless mono).
std::vector<int16_t> to_pcm16(const Buffer& b, bool mono = false);

}  // namespace assetgen
