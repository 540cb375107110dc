/*
 * Renders notes and drum hits by adding samples into a shared stereo buffer, then measures, shapes
 * and converts that buffer as a whole. Each generator turns its start time into a frame, keeps
 * phase, filter and noise state in locals, and hands its samples to Buffer::add, which drops those
 * outside the buffer. Sounds can therefore be rendered in whatever order, but the buffer must
 * already be long enough for their tails. Level control comes after mixing, because to_pcm16
 * clamps whatever still exceeds full scale.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// A fixed-seed xorshift: the same noise on every run.
struct Noise {
    uint32_t s;
    // Xorshift maps zero to zero for ever, so a zero seed becomes 1.
    explicit Noise(uint32_t seed) : s(seed ? seed : 1) {}
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s) / 2147483648.0f - 1.0f;
    }
};

// Returns the correction that rounds off an upward step at the phase wrap, nonzero only within dt
// of it. The phase t must lie in 0..1. For a saw at phase 0 the plain value -1 minus the
// correction -1 gives 0, the middle of the jump.
double poly_blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Band-limited oscillators, so high notes do not alias into harshness.
double osc(Wave w, double phase, double dt) {
    switch (w) {
    case Wave::Sine: return std::sin(2 * M_PI * phase);
    case Wave::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Wave::Saw: return 2.0 * phase - 1.0 - poly_blep(phase, dt);
    case Wave::Square:
    case Wave::Pulse25: {
        double duty = w == Wave::Square ? 0.5 : 0.25;
        double v = phase < duty ? 1.0 : -1.0;
        v += poly_blep(phase, dt);
        // Phase measured from the falling edge and wrapped into 0..1: with a duty of 0.25, phase
        // 0.1 becomes 0.85. The falling step needs the correction with the opposite sign.
        double p2 = phase - duty + (phase < duty ? 1.0 : 0.0);
        v -= poly_blep(p2, dt);
        return v;
    }
    }
    return 0;
}

// Release starts from the level reached at the note's end, so a note shorter than its attack or
// decay does not jump. With the default envelope and a length of 0.055 s that level is 0.85, and
// 0.04 s later it is 0.425. A zero attack, decay or release skips its division.
double env_at(const Envelope& e, double t, double length) {
    auto held = [&](double u) {
        if (u < e.attack) return u / e.attack;
        u -= e.attack;
        if (u < e.decay) return 1.0 - (1.0 - e.sustain) * (u / e.decay);
        return e.sustain;
    };
    if (t < length) return held(t);
    double r = t - length;
    if (r >= e.release) return 0.0;
    return held(length) * (1.0 - r / e.release);
}

int64_t at(double seconds) { return static_cast<int64_t>(std::llround(seconds * kRate)); }

}  // namespace

Pan::Pan(double pos)
    : l(static_cast<float>(std::cos(pos * M_PI / 2) * M_SQRT2)),
      r(static_cast<float>(std::sin(pos * M_PI / 2) * M_SQRT2)) {}

static const Pan kCentre(0.5), kSnarePan(0.45), kClapPan(0.55), kHatPan(0.62), kLeft(0.2), kRight(0.8);

double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void note(Buffer& b, double start, double length, double midi, const Voice& v) {
    const int64_t s0 = at(start), total = at(length + v.env.release);
    double phase = 0, phase2 = 0.25, lp = 0;
    const Pan pan(v.pan);
    // With no cutoff the coefficient is 1, so lp simply follows the oscillator.
    const double a = v.cutoff > 0 ? 1.0 - std::exp(-2 * M_PI * v.cutoff / kRate) : 1.0;
    const double detune_ratio = std::pow(2.0, v.detune / 1200.0);
    double dt = 0;
    for (int64_t i = 0; i < total; ++i) {
        double t = static_cast<double>(i) / kRate;
        // Index 0 passes this test, so dt is set before the first oscillator call.
        if (i % 32 == 0) {  // pitch moves slowly: update it every 32 samples
            double m = midi + v.vibrato * std::sin(2 * M_PI * 5.5 * t) * std::min(1.0, t * 4);
            // The offset decays exponentially: -12 semitones has shrunk to about -4.4 after 25 ms.
            if (v.glide_from != 0) m += v.glide_from * std::exp(-t * 40);
            dt = midi_hz(m) / kRate;
        }
        double s = osc(v.wave, phase, dt);
        phase += dt;
        phase -= std::floor(phase);
        if (v.detune != 0) {
            double dt2 = dt * detune_ratio;
            s = 0.5 * (s + osc(v.wave, phase2, dt2));
            phase2 += dt2;
            phase2 -= std::floor(phase2);
        }
        lp += a * (s - lp);
        double e = env_at(v.env, t, length);
        b.add(s0 + i, static_cast<float>(lp * e * v.gain), pan);
    }
}

void kick(Buffer& b, double start, double gain) {
    const int64_t s0 = at(start), n = at(0.32);
    double phase = 0;
    for (int64_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = 48 + 110 * std::exp(-t * 28);
        // The frequency falls from 158 Hz towards 48, so phase is summed step by step;
        // sin(2*pi*f*t) with a changing f would give the wrong pitch.
        phase += f / kRate;
        double ramp = std::min(1.0, t * 2000);  // half a millisecond: a hit, not a click
        double e = std::exp(-t * 11) * ramp;
        double click = std::exp(-t * 400) * 0.3 * ramp;
        b.add(s0 + i, static_cast<float>((std::sin(2 * M_PI * phase) * e + click) * gain), kCentre);
    }
}

void snare(Buffer& b, double start, double gain) {
    const int64_t s0 = at(start), n = at(0.22);
    // The start frame picks the seed, so hits at different times can differ while the same start
    // gives the same noise.
    Noise noise(1234567u + static_cast<uint32_t>(s0 % 7));
    double hp = 0, prev = 0, phase = 0;
    for (int64_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double x = noise.next();
        // One-pole high-pass: it keeps changes between samples and lets a constant input decay to
        // zero.
        hp = 0.8 * (hp + x - prev);
        prev = x;
        phase += 185.0 / kRate;
        double body = std::sin(2 * M_PI * phase) * std::exp(-t * 30) * 0.6;
        double v = (hp * std::exp(-t * 18) * 0.7 + body) * std::min(1.0, t * 3000);
        b.add(s0 + i, static_cast<float>(v * gain), kSnarePan);
    }
}

void clap(Buffer& b, double start, double gain) {
    const int64_t s0 = at(start), n = at(0.18);
    Noise noise(424242u);
    double bp = 0, prev = 0;
    for (int64_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double x = noise.next();
        bp = 0.6 * (bp + x - prev);
        prev = x;
        // Three bursts 10 ms apart, each loud for 4 ms, then a decaying tail: t = 0.012 gives 1.0,
        // t = 0.017 gives 0.3.
        double bursts = t < 0.03 ? (std::fmod(t, 0.01) < 0.004 ? 1.0 : 0.3) : std::exp(-(t - 0.03) * 25);
        b.add(s0 + i, static_cast<float>(bp * bursts * gain), kClapPan);
    }
}

void hat(Buffer& b, double start, double gain, bool open) {
    const int64_t s0 = at(start), n = at(open ? 0.25 : 0.06);
    Noise noise(987654u);
    double hp1 = 0, hp2 = 0, p1 = 0, p2 = 0;
    for (int64_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double x = noise.next();
        hp1 = 0.6 * (hp1 + x - p1);
        p1 = x;
        hp2 = 0.6 * (hp2 + hp1 - p2);
        p2 = hp1;
        double e = std::exp(-t * (open ? 14 : 70)) * std::min(1.0, t * 4000);
        b.add(s0 + i, static_cast<float>(hp2 * e * gain), kHatPan);
    }
}

void crash(Buffer& b, double start, double gain, double length) {
    const int64_t s0 = at(start), n = at(length);
    // Separate seeds make the two sides differ, which gives width.
    Noise nl(55555u), nr(77777u);
    double hl = 0, hr = 0, pl = 0, pr = 0;
    for (int64_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double xl = nl.next(), xr = nr.next();
        hl = 0.7 * (hl + xl - pl);
        pl = xl;
        hr = 0.7 * (hr + xr - pr);
        pr = xr;
        // The last factor brings the tail to zero at length, whatever the exponential leaves.
        double e = std::exp(-t * 3.2 / length) * std::min(1.0, t * 800) * (1.0 - t / length);
        b.add(s0 + i, static_cast<float>(hl * e * gain), kLeft);
        b.add(s0 + i, static_cast<float>(hr * e * gain), kRight);
    }
}

double peak(const Buffer& b) {
    double p = 0;
    for (int64_t i = 0; i < b.frames(); ++i) p = std::max({p, std::fabs(double(b.l[i])), std::fabs(double(b.r[i]))});
    return p;
}

double rms(const Buffer& b) {
    double s = 0;
    for (int64_t i = 0; i < b.frames(); ++i) s += double(b.l[i]) * b.l[i] + double(b.r[i]) * b.r[i];
    return b.frames() ? std::sqrt(s / (2.0 * b.frames())) : 0;
}

void normalise(Buffer& b, double target_peak) {
    double p = peak(b);
    // Silence or an empty buffer has no peak to divide by.
    if (p <= 0) return;
    // One gain for both channels keeps the stereo balance.
    float g = static_cast<float>(target_peak / p);
    for (auto& v : b.l) v *= g;
    for (auto& v : b.r) v *= g;
}

void soft_clip(Buffer& b, double knee) {
    auto f = [knee](float& v) {
        double a = std::fabs(v);
        if (a <= knee) return;
        // tanh starts with slope 1, so the curve joins smoothly at the knee and approaches 1 above
        // it: knee 0.8 turns 1.2 into about 0.993.
        double over = (a - knee) / (1.0 - knee);
        double y = knee + (1.0 - knee) * std::tanh(over);
        v = static_cast<float>(v < 0 ? -y : y);
    };
    for (auto& v : b.l) f(v);
    for (auto& v : b.r) f(v);
}

void fade_ends(Buffer& b, double in_s, double out_s) {
    // Fades longer than the buffer are cut to its length; overlapping ones multiply.
    int64_t n = b.frames(), fi = std::min(n, at(in_s)), fo = std::min(n, at(out_s));
    for (int64_t i = 0; i < fi; ++i) {
        float g = static_cast<float>(i) / fi;
        b.l[i] *= g;
        b.r[i] *= g;
    }
    for (int64_t i = 0; i < fo; ++i) {
        float g = static_cast<float>(i) / fo;
        b.l[n - 1 - i] *= g;
        b.r[n - 1 - i] *= g;
    }
}

std::vector<int16_t> to_pcm16(const Buffer& b, bool mono) {
    std::vector<int16_t> out;
    out.reserve(b.frames() * (mono ? 1 : 2));
    auto q = [](double v) {
        v = std::clamp(v, -1.0, 1.0);
        return static_cast<int16_t>(std::lrint(v * 32767.0));
    };
    for (int64_t i = 0; i < b.frames(); ++i) {
        if (mono) {
            out.push_back(q(0.5 * (b.l[i] + b.r[i])));
        } else {
            out.push_back(q(b.l[i]));
            out.push_back(q(b.r[i]));
        }
    }
    return out;
}

}  // namespace assetgen
