// The chance-time music: three upbeat tracks of rising intensity. Each loops
// from a fixed point to its end; the tempo is chosen so that the loop start is
// a bar line and the loop a whole number of bars, and no note rings across the
// loop start or the end, so the end flows into the loop start without a click.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "encode.h"
#include "sounds.h"
#include "synth.h"

namespace assetgen {
namespace {

struct Track {
    int level;
    double beat;       // seconds
    int intro_bars;    // bars before the loop start
    int loop_bars;     // bars of the looped section
    int root;          // key (MIDI note of the tonic, bass octave)
    int chords[4][3];  // one chord per bar, cycling: semitones above the root
    uint32_t seed;
};

class Arranger {
public:
    Arranger(const Track& t, Buffer& b) : t_(t), b_(b) {
        loop_s_ = t.intro_bars * bar();
        end_s_ = (t.intro_bars + t.loop_bars) * bar();
    }
    double bar() const { return 4 * t_.beat; }
    double at(int bar_index, double beats) const { return bar_index * bar() + beats * t_.beat; }

    // A note shortened so that it has died away before the next boundary.
    void play(double start, double len, double midi, const Voice& v) {
        double bound = start < loop_s_ ? loop_s_ : end_s_;
        double room = bound - start - v.env.release - 0.003;
        if (room <= 0.005) return;
        note(b_, start, std::min(len, room), midi, v);
    }
    void drum(void (*hit)(Buffer&, double, double), double start, double gain, double tail) {
        double bound = start < loop_s_ ? loop_s_ : end_s_;
        if (start + tail < bound) hit(b_, start, gain);
    }
    void open_hat(double start, double gain) {
        double bound = start < loop_s_ ? loop_s_ : end_s_;
        if (start + 0.26 < bound) hat(b_, start, gain, true);
    }
    void cymbal(double start, double gain) {
        double bound = start < loop_s_ ? loop_s_ : end_s_;
        double len = std::min(1.6, bound - start - 0.01);
        if (len > 0.3) crash(b_, start, gain, len);
    }

private:
    const Track& t_;
    Buffer& b_;
    double loop_s_, end_s_;
};

struct Rng {
    uint32_t s;
    uint32_t next() {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
    int range(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

Voice bass_voice(int level) {
    Voice v;
    v.wave = Wave::Saw;
    v.env = {0.004, 0.12, 0.6, 0.05};
    v.gain = 0.2;
    v.cutoff = 520 + 200 * level;
    return v;
}

Voice pad_voice() {
    Voice v;
    v.wave = Wave::Saw;
    v.env = {0.08, 0.4, 0.6, 0.12};
    v.gain = 0.07;
    v.cutoff = 1500;
    v.detune = 12;
    return v;
}

Voice stab_voice() {
    Voice v;
    v.wave = Wave::Square;
    v.env = {0.003, 0.08, 0.3, 0.05};
    v.gain = 0.05;
    v.cutoff = 2200;
    return v;
}

Voice lead_voice(int level) {
    Voice v;
    v.wave = level == 1 ? Wave::Saw : Wave::Pulse25;
    v.env = {0.01, 0.15, 0.7, 0.08};
    v.gain = 0.085;
    v.cutoff = 3200;
    v.vibrato = 0.15;
    v.detune = level == 1 ? 7 : 0;
    return v;
}

Voice arp_voice() {
    Voice v;
    v.wave = Wave::Pulse25;
    v.env = {0.002, 0.06, 0.2, 0.04};
    v.gain = 0.045;
    v.cutoff = 2800;
    return v;
}

// The C major scale as semitones; melodies walk on it and land on chord tones.
constexpr int kScale[7] = {0, 2, 4, 5, 7, 9, 11};

int nearest_chord_tone(int target, int root, const int* chord) {
    int best = target, dist = 99;
    for (int oct = -1; oct <= 2; ++oct)
        for (int k = 0; k < 3; ++k) {
            int m = root + 12 * oct + chord[k];
            if (std::abs(m - target) < dist) dist = std::abs(m - target), best = m;
        }
    return best;
}

int scale_step(int from, int steps, int root) {
    // Moves `steps` scale degrees (in the key of root) from a note on or near the scale.
    int m = from;
    int dir = steps > 0 ? 1 : -1;
    for (int s = 0; s != steps; s += dir) {
        do m += dir;
        while (std::find(std::begin(kScale), std::end(kScale), ((m - root) % 12 + 12) % 12) == std::end(kScale));
    }
    return m;
}

// Rhythms of one bar, in eighths: 1 = a note starts, 0 = the previous holds, -1 = rest.
constexpr int kRhythms[6][8] = {{1, 0, 1, 1, 1, 0, 1, 0}, {1, 1, 1, 0, 1, 0, -1, 1}, {1, 0, 0, 1, 0, 1, 1, 0},
                                {1, 1, 1, 1, 1, 0, 0, 0}, {-1, 1, 1, 0, 1, 1, 1, 0}, {1, 0, 0, 0, 1, 0, 1, 1}};

// A two-bar motif, regenerated identically for its repeats (the seed names it).
void melody(Arranger& a, const Track& t, int first_bar, uint32_t motif_seed) {
    Rng rng{motif_seed};
    Voice v = lead_voice(t.level);
    Voice echo = v;
    echo.gain *= 0.3;
    echo.pan = 0.75;
    const int tonic = t.root + (t.level == 2 ? 24 : 36);
    int pitch = tonic + 7;
    for (int bb = 0; bb < 2; ++bb) {
        int bar = first_bar + bb;
        const int* chord = t.chords[bar % 4];
        const int* rhythm = kRhythms[rng.range(6)];
        for (int e = 0; e < 8; ++e) {
            if (rhythm[e] != 1) continue;
            int len = 1;
            while (e + len < 8 && rhythm[e + len] == 0) ++len;
            if (e % 2 == 0) {
                pitch = nearest_chord_tone(pitch + rng.range(7) - 3, tonic, chord);
            } else {
                pitch = scale_step(pitch, rng.range(2) ? 1 : -1, t.root + (t.level ? 3 : 0));
            }
            // Fold back by octaves (a clamp would leave the key).
            while (pitch < tonic - 3) pitch += 12;
            while (pitch > tonic + 16) pitch -= 12;
            double start = a.at(bar, e * 0.5);
            a.play(start, len * 0.5 * t.beat * 0.92, pitch, v);
            a.play(start + 0.75 * t.beat, len * 0.5 * t.beat * 0.8, pitch, echo);
        }
    }
}

void drums(Arranger& a, const Track& t, int bar, bool full) {
    for (int e = 0; e < 8; ++e) {
        double s = a.at(bar, e * 0.5);
        bool on_beat = e % 2 == 0;
        bool kick_here = t.level == 0 ? (e == 0 || e == 4 || (full && e == 5)) : on_beat;
        if (kick_here) a.drum(kick, s, 0.5, 0.33);
        if (e == 2 || e == 6) {
            a.drum(snare, s, full ? 0.38 : 0.28, 0.23);
            if (t.level == 2) a.drum(clap, s, 0.25, 0.19);
        }
        if (t.level >= 1 && !on_beat && full) {
            a.open_hat(s, 0.14);
        } else {
            a.drum([](Buffer& b, double st, double g) { hat(b, st, g); }, s, on_beat ? 0.22 : 0.16, 0.07);
        }
        if (t.level == 2) a.drum([](Buffer& b, double st, double g) { hat(b, st, g); }, s + 0.25 * t.beat, 0.1, 0.07);
    }
    // A fill into every fourth bar line.
    if (bar % 4 == 3 && full)
        for (int k = 0; k < 4; ++k) a.drum(snare, a.at(bar, 3 + 0.25 * k), 0.16 + 0.05 * k, 0.23);
}

void bass(Arranger& a, const Track& t, int bar) {
    const int* chord = t.chords[bar % 4];
    Voice v = bass_voice(t.level);
    int root = t.root + chord[0];
    if (t.level == 0) {
        const double pat[][2] = {{0, 0}, {1.5, 12}, {2, 7}, {3, 0}, {3.5, 12}};
        for (auto& p : pat) a.play(a.at(bar, p[0]), 0.42 * t.beat, root + p[1], v);
    } else {
        for (int e = 0; e < 8; ++e) {
            int m = root + (e % 2 ? 12 : 0) + (t.level == 2 && e == 6 ? 7 : 0);
            a.play(a.at(bar, e * 0.5), 0.42 * t.beat, m, v);
        }
    }
}

void harmony(Arranger& a, const Track& t, int bar, bool full) {
    const int* chord = t.chords[bar % 4];
    const int base = t.root + 24;
    if (t.level >= 1) {
        for (int k = 0; k < 3; ++k) {
            Voice p = pad_voice();
            p.pan = 0.25 + 0.25 * k;
            a.play(a.at(bar, 0), 3.9 * t.beat, base + chord[k], p);
        }
    }
    if (t.level != 1 || full) {
        for (double off : {0.5, 1.5, 2.5, 3.5}) {
            for (int k = 0; k < 3; ++k) {
                Voice s = stab_voice();
                s.pan = 0.35 + 0.15 * k;
                a.play(a.at(bar, off), 0.3 * t.beat, base + 12 + chord[k], s);
            }
        }
    }
    if (t.level == 2 && full) {
        Voice v = arp_voice();
        for (int s = 0; s < 16; ++s) {
            int m = base + 12 + chord[s % 3] + (s / 3 % 2) * 12;
            v.pan = 0.3 + 0.4 * (s % 2);
            a.play(a.at(bar, s * 0.25), 0.2 * t.beat, m, v);
        }
    }
}

// Which bars carry what: sections of four bars, the tune entering after the first.
void arrange(Arranger& a, const Track& t) {
    const int bars = t.intro_bars + t.loop_bars;
    for (int bar = 0; bar < bars; ++bar) {
        bool in_loop = bar >= t.intro_bars;
        bool light = !in_loop && bar < 4;
        drums(a, t, bar, !light);
        bass(a, t, bar);
        harmony(a, t, bar, !light);
        if (bar % 4 == 0 && !light) a.cymbal(a.at(bar, 0), 0.07);
        if (!light && bar % 2 == 0) {
            // Motifs A A B A' over eight bars; the looped part has a tune of its own.
            int phrase = (bar / 2) % 4;
            uint32_t seed = t.seed + (phrase == 2 ? 77u : phrase == 3 ? 5u : 0u) + (in_loop ? 100u : 0u);
            melody(a, t, bar, seed);
        }
    }
}

bool render(const Track& t, const std::string& path) {
    const double end_s = (t.intro_bars + t.loop_bars) * 4 * t.beat;
    Buffer b(static_cast<int64_t>(std::llround(end_s * kRate)));
    Arranger a(t, b);
    arrange(a, t);
    normalise(b, 0.89);
    return write_mp3(b, path, kRate, false, 160);
}

}  // namespace

bool make_music(const std::string& dir) {
    // Level 0: twelve bars before the loop at 20.54 s (140.2 beats a minute), a twelve-bar loop.
    Track l0{0, kLoopStartMs[0] / 1000.0 / 48, 12, 12, 36, {{0, 4, 7}, {-3, 0, 4}, {5, 9, 12}, {7, 11, 14}}, 1001u};
    // Level 1: the whole track loops; 147 beats a minute (18000 samples a beat).
    Track l1{1, 18000.0 / kRate, 0, 24, 33, {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}}, 2002u};
    // Level 2: sixteen bars before the loop at 25.297 s (151.8 beats a minute), an eight-bar loop.
    Track l2{2, kLoopStartMs[2] / 1000.0 / 64, 16, 8, 40, {{-4, 0, 3}, {-2, 2, 5}, {-5, -2, 2}, {0, 3, 7}}, 3003u};
    return render(l0, dir + "/0.mp3") && render(l1, dir + "/1.mp3") && render(l2, dir + "/2.mp3");
}

}  // namespace assetgen
