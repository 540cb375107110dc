// Sound effects and fanfares. All in C major so that fanfares sound like one
// family; each grows in length and weight with the size of the win.
#include <cmath>
#include <initializer_list>

#include "encode.h"
#include "sounds.h"
#include "synth.h"

namespace assetgen {
namespace {

// t and len are in seconds, t counted from the start of the buffer; midi is a note number (69 is
// 440 Hz).
struct N {
    double t, len, midi;
};

Voice brass(double pan = 0.5, double gain = 0.16) {
    Voice v;
    v.wave = Wave::Saw;
    v.env = {0.012, 0.18, 0.75, 0.14};
    v.gain = gain;
    v.pan = pan;
    v.cutoff = 2600;
    v.detune = 9;
    v.vibrato = 0.08;
    return v;
}

// Leaves cutoff, detune and vibrato at Voice's defaults. The result is returned by value, so
// reel_stop and tick can replace its envelope without affecting other sounds.
Voice bell(double pan = 0.5, double gain = 0.22) {
    Voice v;
    v.wave = Wave::Triangle;
    v.env = {0.002, 0.25, 0.25, 0.2};
    v.gain = gain;
    v.pan = pan;
    return v;
}

Voice lead(double pan = 0.5, double gain = 0.12) {
    Voice v;
    v.wave = Wave::Pulse25;
    v.env = {0.005, 0.1, 0.6, 0.1};
    v.gain = gain;
    v.pan = pan;
    v.cutoff = 4500;
    v.vibrato = 0.12;
    return v;
}

void play(Buffer& b, std::initializer_list<N> notes, const Voice& v, double transpose = 0) {
    for (const N& n : notes) note(b, n.t, n.len, n.midi + transpose, v);
}

// Replaces the voice's pan: the notes go in turn to 0.3, 0.5 and 0.7, then start again, so the pan
// a caller gives to brass() has no effect here.
void chord(Buffer& b, double t, double len, std::initializer_list<double> notes, const Voice& v) {
    int i = 0;
    for (double m : notes) {
        Voice w = v;
        w.pan = 0.3 + 0.4 * (i++ % 3) / 2.0;
        note(b, t, len, m, w);
    }
}

// A snare hit every 0.045 s, rising from 0.4 of gain towards all of it. t1 itself is left out:
// win2's roll from 0.42 to 1.12 makes 16 hits, the last at about 1.095, just before the chord at
// 1.14. With t1 equal to t0 the loop does not run, so nothing is divided by zero.
void roll(Buffer& b, double t0, double t1, double gain) {
    for (double t = t0; t < t1; t += 0.045) snare(b, t, gain * (0.4 + 0.6 * (t - t0) / (t1 - t0)));
}

// Fades before normalising, so the level is set on the samples that will be written. reel_stop and
// tick do these steps themselves because they use shorter fades and write a WAV.
bool finish(Buffer& b, const std::string& path, double peak_level = 0.85) {
    fade_ends(b, 0.002, 0.03);
    normalise(b, peak_level);
    return write_mp3(b, path);
}

bool coin(const std::string& path) {
    Buffer b(static_cast<int64_t>(0.4 * kRate));
    // Two bounces of a coin: inharmonic partials of a small disc, then a softer rattle.
    const double partials[] = {2093, 3520, 5010, 6590};
    // Three hits at 0, 0.085 and 0.14 s, each softer than the one before and tuned higher by 1 %
    // of the base frequency.
    for (int bounce = 0; bounce < 3; ++bounce) {
        double t = bounce == 0 ? 0.0 : bounce == 1 ? 0.085 : 0.14;
        double g = bounce == 0 ? 1.0 : bounce == 1 ? 0.55 : 0.3;
        for (int i = 0; i < 4; ++i) {
            Voice v;
            v.wave = Wave::Sine;
            v.env = {0.001, 0.03, 0.3, 0.18 - 0.03 * i};
            v.gain = 0.2 * g / (1 + i * 0.6);
            v.pan = 0.45 + 0.05 * bounce;
            // note takes a note number, so the frequency is converted: 3520 Hz is three octaves
            // above 440 Hz, giving 12 * 3 + 69 = 105.
            note(b, t, 0.04, 12 * std::log2(partials[i] * (1 + 0.01 * bounce) / 440.0) + 69, v);
        }
    }
    kick(b, 0.0, 0.12);
    return finish(b, path, 0.7);
}

bool reel_stop(const std::string& path) {
    Buffer b(static_cast<int64_t>(0.16 * kRate));
    kick(b, 0.0, 0.9);
    hat(b, 0.0, 0.5);
    Voice clank = bell(0.5, 0.08);
    clank.env = {0.001, 0.04, 0.0, 0.03};
    note(b, 0.0, 0.05, 79.3, clank);
    fade_ends(b, 0.0005, 0.02);
    normalise(b, 0.8);
    return write_wav(b, path);
}

bool tick(const std::string& path) {
    Buffer b(static_cast<int64_t>(0.04 * kRate));
    Voice v = bell(0.5, 0.3);
    v.wave = Wave::Sine;
    v.env = {0.001, 0.012, 0.2, 0.015};
    note(b, 0, 0.012, 100, v);  // about 2.6 kHz
    // The first tone is already placed, so v can be reused, quieter, for one seven semitones
    // higher.
    v.gain = 0.15;
    note(b, 0, 0.008, 107, v);
    fade_ends(b, 0.0005, 0.008);
    normalise(b, 0.6);
    return write_wav(b, path);
}

// Climbs G, C, E, G; from 0.18 s the last G is joined by C and E, so the run ends on a full C
// chord.
bool win0(const std::string& path) {
    Buffer b(static_cast<int64_t>(0.55 * kRate));
    play(b, {{0.0, 0.06, 79}, {0.06, 0.06, 84}, {0.12, 0.06, 88}, {0.18, 0.18, 91}}, bell(0.4));
    play(b, {{0.18, 0.18, 84}, {0.18, 0.18, 88}}, bell(0.6, 0.14));
    return finish(b, path);
}

bool win1(const std::string& path) {
    Buffer b(static_cast<int64_t>(1.05 * kRate));
    play(b, {{0.0, 0.09, 72}, {0.11, 0.09, 76}, {0.22, 0.09, 79}}, brass(0.45));
    // Chord, lead, kick and crash all start at 0.34, just after the third pickup note ends at
    // 0.31; move them together.
    chord(b, 0.34, 0.5, {72, 76, 79, 84}, brass(0.5, 0.12));
    play(b, {{0.34, 0.5, 88}}, lead(0.55, 0.08));
    kick(b, 0.34, 0.5);
    crash(b, 0.34, 0.12, 0.7);
    return finish(b, path);
}

bool win2(const std::string& path) {
    Buffer b(static_cast<int64_t>(2.0 * kRate));
    play(b, {{0.0, 0.1, 67}, {0.14, 0.1, 67}, {0.28, 0.1, 67}, {0.42, 0.4, 72}, {0.86, 0.12, 76}, {1.0, 0.12, 79}},
         brass(0.45));
    chord(b, 1.14, 0.65, {72, 76, 79, 84}, brass(0.5, 0.12));
    play(b, {{1.14, 0.65, 91}}, lead(0.6, 0.07));
    roll(b, 0.42, 1.12, 0.35);
    for (double t : {0.0, 0.42, 1.14}) kick(b, t, 0.6);
    crash(b, 1.14, 0.14, 0.85);
    play(b, {{0.0, 0.4, 48}, {0.42, 0.7, 48}, {1.14, 0.65, 36}}, brass(0.5, 0.14));
    return finish(b, path);
}

bool win3(const std::string& path) {
    Buffer b(static_cast<int64_t>(3.5 * kRate));
    const double s = 0.16;  // one step
    play(b,
         {{0, s, 67},
          {s, s, 72},
          {2 * s, s, 76},
          {3 * s, 3 * s, 79},
          {6 * s, s, 77},
          {7 * s, s, 81},
          {8 * s, s, 84},
          {9 * s, 3 * s, 81},
          {12 * s, s, 79},
          {13 * s, s, 83},
          {14 * s, s, 86},
          {15 * s, 2 * s, 83}},
         brass(0.45));
    // The bass moves C, F, G under six, six and five steps and reaches the low C with the chord at
    // step 17 (2.72 s). The melody's lengths also add up to 17 steps, so a change in one line must
    // be matched in the others.
    play(b, {{0, 6 * s, 48}, {6 * s, 6 * s, 53}, {12 * s, 5 * s, 55}}, brass(0.5, 0.13));
    chord(b, 17 * s, 0.75, {72, 76, 79, 84, 88}, brass(0.5, 0.11));
    play(b, {{17 * s, 0.75, 96}}, lead(0.6, 0.06));
    play(b, {{17 * s, 0.75, 36}}, brass(0.5, 0.16));
    // Kick on even steps, hat on each step, snare on steps 2, 6, 10 and 14. Step 17 is left to the
    // final chord.
    for (int i = 0; i < 17; ++i) {
        if (i % 2 == 0) kick(b, i * s, 0.5);
        hat(b, i * s, 0.15);
        if (i % 4 == 2) snare(b, i * s, 0.35);
    }
    roll(b, 15 * s, 17 * s, 0.4);
    kick(b, 17 * s, 0.8);
    crash(b, 17 * s, 0.16, 0.8);
    return finish(b, path);
}

bool win4(const std::string& path) {
    Buffer b(static_cast<int64_t>(5.0 * kRate));
    const double s = 0.15;
    roll(b, 0, 4 * s, 0.45);
    crash(b, 4 * s, 0.15, 1.2);
    // The theme, then again a tone higher, then the last big chord.
    for (int rep = 0; rep < 2; ++rep) {
        // A pass takes ten steps of 0.15 s, though the theme fills nine: the passes start at 0.6
        // and 2.1 s, and the run at f follows at 3.6 s.
        double o = 4 * s + rep * 10 * s, tr = rep * 2;
        play(b,
             {{o, s, 67},
              {o + s, s, 72},
              {o + 2 * s, s, 76},
              {o + 3 * s, 2 * s, 79},
              {o + 5 * s, s, 76},
              {o + 6 * s, 3 * s, 84}},
             brass(0.42), tr);
        // The lower voice has the same timing as the melody above it, note for note, and stays
        // three to five semitones below.
        play(b,
             {{o, s, 64},
              {o + s, s, 67},
              {o + 2 * s, s, 72},
              {o + 3 * s, 2 * s, 76},
              {o + 5 * s, s, 72},
              {o + 6 * s, 3 * s, 79}},
             brass(0.6, 0.11), tr);
        play(b, {{o, 5 * s, 48}, {o + 5 * s, 4 * s, 43}}, brass(0.5, 0.14), tr);
        for (int i = 0; i < 10; ++i) {
            if (i % 2 == 0) kick(b, o + i * s, 0.5);
            if (i % 2 == 1) snare(b, o + i * s, 0.3);
            hat(b, o + i * s, 0.15);
        }
    }
    double f = 24 * s;
    play(b, {{f, s, 74}, {f + s, s, 77}, {f + 2 * s, s, 81}, {f + 3 * s, 2 * s, 83}}, brass(0.45));
    roll(b, f, f + 5 * s, 0.45);
    double e = f + 5 * s;
    chord(b, e, 1.1, {72, 76, 79, 84, 88, 91}, brass(0.5, 0.1));
    play(b, {{e, 1.1, 96}, {e, 1.1, 100}}, lead(0.5, 0.05));
    play(b, {{e, 1.1, 36}, {e, 1.1, 48}}, brass(0.5, 0.14));
    kick(b, e, 0.9);
    crash(b, e, 0.2, 1.4);
    for (int i = 0; i < 4; ++i) note(b, e + 0.3 + i * 0.12, 0.1, 96 + (i % 2) * 7, bell(0.2 + 0.2 * i, 0.08));
    return finish(b, path);
}

bool bonus(const std::string& path) {
    Buffer b(static_cast<int64_t>(3.0 * kRate));
    // A rising sweep of arpeggios, then three stabs and the chance chord.
    const double s = 0.055;
    const double arp[] = {60, 64, 67, 72, 76, 79, 84, 88, 62, 65, 69, 74, 77, 81, 86, 89};
    for (int i = 0; i < 16; ++i) note(b, i * s, s * 0.9, arp[i], lead(0.3 + 0.4 * (i % 2), 0.1));
    double t = 16 * s + 0.05;
    for (int i = 0; i < 3; ++i) {
        // Three short G chords set up the C chord, which starts 0.6 s after the first of them.
        chord(b, t + i * 0.18, 0.1, {67, 71, 74, 79}, brass(0.5, 0.11));
        kick(b, t + i * 0.18, 0.6);
        snare(b, t + i * 0.18, 0.3);
    }
    double e = t + 0.6;
    chord(b, e, 1.2, {72, 76, 79, 84, 88}, brass(0.5, 0.11));
    play(b, {{e, 0.3, 91}, {e + 0.3, 0.3, 88}, {e + 0.6, 0.6, 96}}, lead(0.6, 0.08));
    play(b, {{e, 1.2, 36}}, brass(0.5, 0.15));
    crash(b, e, 0.17, 1.3);
    kick(b, e, 0.9);
    for (int i = 0; i < 6; ++i) note(b, e + 0.1 + i * 0.1, 0.08, 96 + (i % 3) * 4, bell(0.2 + 0.12 * i, 0.07));
    return finish(b, path);
}

}  // namespace

bool make_effects(const std::string& dir) {
    return coin(dir + "/bet.mp3") && reel_stop(dir + "/stop.wav") && win0(dir + "/win0.mp3") &&
           win1(dir + "/win1.mp3") && win2(dir + "/win2.mp3") && win3(dir + "/win3.mp3") && win4(dir + "/win4.mp3") &&
           tick(dir + "/pay.wav") && bonus(dir + "/bonus.mp3");
}

// Each sine has to be computed for the rate its file is encoded at, or the pitch would be off:
// 22050 frames at 22050 Hz give one second of 440 Hz. finish is not used, so the amplitude stays
// at 0.5.
bool make_fixtures(const std::string& dir) {
    // Plain sines at about -6 dBFS for the mixer's tests.
    Buffer stereo(2 * 44100);
    for (int64_t i = 0; i < stereo.frames(); ++i)
        stereo.l[i] = stereo.r[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 440.0 * i / 44100.0));
    Buffer mono(22050);
    for (int64_t i = 0; i < mono.frames(); ++i)
        mono.l[i] = mono.r[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 440.0 * i / 22050.0));
    return write_mp3(stereo, dir + "/tone.mp3") && write_mp3(mono, dir + "/tone_mono_22050.mp3", 22050, true, 64);
}

}  // namespace assetgen
