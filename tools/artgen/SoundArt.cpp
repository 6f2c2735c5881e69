/*
 * Synthesises cues in memory as float samples. A Track is a silent buffer of fixed length; note,
 * hiss and sweep add voices into it, and done scales the mix to a chosen peak and hands the buffer
 * over, so it must come last. The music cues go through playLoop, which layers pad, bass,
 * arpeggio, melody and optional drums over sixteen beats, while the effects call Track directly. A
 * cue's hiss calls draw from one Noise object in turn, so adding, lengthening or reordering one
 * changes the random samples of those after it.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/artgen/Art.h"

// Short synthesised cues: music loops of whole bars (so they repeat without a seam), clicks,
// chimes, shots and explosions as shaped noise.
namespace artgen {

namespace {

constexpr double kTau = 6.283185307179586;

double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A fixed-seed noise source so the same cue is the same samples on every run.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed) {}
    double next() {
        m_state = m_state * 1664525u + 1013904223u;
        // The state wraps modulo 2^32, and its low 8 bits, the least random in such a generator,
        // are dropped. The other 24 run from 0 to 16777215, which maps to -1.0 up to just under
        // 1.0.
        return (m_state >> 8) / 8388608.0 - 1.0;
    }

private:
    uint32_t m_state;
};

struct Track {
    std::vector<float> s;
    int rate;
    Track(double seconds, int r) : s(static_cast<size_t>(seconds * r), 0.0f), rate(r) {}

    // A note from `start` seconds, `length` long, with a short attack and a decay shaped by
    // `decay` (higher dies away faster). The waveform mixes a sine with its odd harmonics.
    void note(double start, double length, double freq, double gain, double decay, double buzz = 0.0) {
        size_t a = static_cast<size_t>(start * rate), n = static_cast<size_t>(length * rate);
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            double t = double(i) / rate;
            // Three factors: a rise from zero over 6 ms, the exponential fall, and a fade over the
            // last 10 ms. Without the first and last, a note would begin or end on a jump and
            // click.
            double env = std::min(1.0, t / 0.006) * std::exp(-decay * t) * std::min(1.0, (length - t) / 0.01);
            double ph = kTau * freq * t;
            double v = std::sin(ph) + buzz * (std::sin(3 * ph) / 3 + std::sin(5 * ph) / 5);
            s[a + i] += static_cast<float>(gain * env * v);
        }
    }

    // Filtered noise: `tone` 0..1 (0 dull, 1 bright), exponential decay.
    void hiss(double start, double length, double gain, double decay, double tone, Noise& noise) {
        size_t a = static_cast<size_t>(start * rate), n = static_cast<size_t>(length * rate);
        double low = 0;
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            double t = double(i) / rate;
            double x = noise.next();
            // One-pole low-pass: low moves a fraction of the way towards each new sample. A tone
            // of 1.0 gives 0.92, close to raw noise, while 0.15 gives about 0.04, a dull rumble.
            low += (x - low) * (0.02 + 0.9 * tone * tone);
            double env = std::min(1.0, t / 0.002) * std::exp(-decay * t) * std::min(1.0, (length - t) / 0.01);
            s[a + i] += static_cast<float>(gain * env * low);
        }
    }

    // A tone sliding from f0 to f1.
    void sweep(double start, double length, double f0, double f1, double gain, double decay) {
        size_t a = static_cast<size_t>(start * rate), n = static_cast<size_t>(length * rate);
        double ph = 0;
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            double t = double(i) / rate, f = f0 + (f1 - f0) * t / length;
            // Phase is summed step by step because the frequency changes; taking it as f * t would
            // slide the pitch twice as far as f1 asks.
            ph += kTau * f / rate;
            double env = std::min(1.0, t / 0.004) * std::exp(-decay * t) * std::min(1.0, (length - t) / 0.01);
            s[a + i] += static_cast<float>(gain * env * (std::sin(ph) + 0.3 * std::sin(2 * ph)));
        }
    }

    std::vector<float> done(float peak = 0.8f) {
        float m = 0;
        for (float v : s) m = std::max(m, std::abs(v));
        // A silent track leaves m at 0 and is skipped, which avoids dividing by zero.
        if (m > 0)
            for (float& v : s) v *= peak / m;
        // s is a member, so a plain return would copy it; after the move the Track is spent.
        return std::move(s);
    }
};

// A music loop: bars of four beats; chords are MIDI roots of minor or major triads.
struct Loop {
    double bpm;
    int chords[4];
    bool minor[4];
    int melody[16]; // one note per beat, 0 = rest
};

void drums(Track& t, double beat, int beats, bool busy, Noise& noise) {
    for (int b = 0; b < beats; ++b) {
        double at = b * beat;
        t.sweep(at, 0.18, 150, 45, 0.9, 18); // kick
        if (b % 2 == 1) t.hiss(at, 0.16, 0.45, 22, 0.6, noise); // snare
        for (int h = 0; h < (busy ? 4 : 2); ++h) t.hiss(at + h * beat / (busy ? 4 : 2), 0.04, 0.12, 90, 1.0, noise);
    }
}

std::vector<float> playLoop(const Loop& l, int rate, bool withDrums, bool busy, double bassBuzz, uint32_t seed) {
    const double beat = 60.0 / l.bpm;
    const int beats = 16;
    Track t(beats * beat, rate);
    Noise noise(seed);
    for (int c = 0; c < 4; ++c) {
        const double at = c * 4 * beat;
        // Root 57 with minor set gives 57, 60, 64. The pad plays these an octave up, the bass
        // plays 45 (110 Hz), and the arpeggio sits two octaves up. The lengths below end by the
        // bar line, so no tail is cut off at the loop point.
        const int root = l.chords[c], third = root + (l.minor[c] ? 3 : 4), fifth = root + 7;
        for (int n : {root + 12, third + 12, fifth + 12}) t.note(at, 4 * beat - 0.02, midi(n), 0.12, 0.4, 0.2); // pad
        for (int e = 0; e < 8; ++e) t.note(at + e * beat / 2, beat / 2 - 0.01, midi(root - 12), 0.35, 6, bassBuzz);
        for (int a = 0; a < 8; ++a) {
            int arp[4] = {root + 24, third + 24, fifth + 24, third + 24};
            t.note(at + a * beat / 2, beat / 2, midi(arp[a % 4]), 0.1, 9);
        }
    }
    for (int b = 0; b < beats; ++b)
        if (l.melody[b] != 0) t.note(b * beat, beat * 0.95, midi(l.melody[b]), 0.28, 2.5, 0.4);
    if (withDrums) drums(t, beat, beats, busy, noise);
    return t.done(0.7f);
}

} // namespace

std::vector<float> synthMainUi(int rate) {
    const Loop l{112, {60, 57, 53, 55}, {false, true, false, false},
                 {76, 0, 79, 76, 72, 0, 76, 0, 77, 76, 74, 72, 74, 0, 71, 0}};
    return playLoop(l, rate, false, false, 0.2, 11);
}

std::vector<float> synthLevel(int rate) {
    const Loop l{140, {57, 53, 48, 55}, {true, false, false, false},
                 {69, 72, 76, 74, 72, 0, 69, 72, 67, 0, 72, 71, 67, 69, 71, 0}};
    return playLoop(l, rate, true, false, 0.6, 23);
}

std::vector<float> synthBoss(int rate) {
    const Loop l{152, {50, 50, 56, 49}, {true, true, false, false},
                 {62, 0, 65, 0, 62, 68, 0, 65, 62, 0, 65, 0, 68, 67, 65, 61}};
    return playLoop(l, rate, true, true, 1.0, 37);
}

std::vector<float> synthWarning(int rate) {
    Track t(3.0, rate);
    for (int i = 0; i < 3; ++i) {
        // The rise ends at 940 Hz, where the fall begins half a second later; the fall is 0.02 s
        // short, which leaves a small gap before the next cycle.
        t.sweep(i * 1.0, 0.5, 620, 940, 0.5, 0.5);
        t.sweep(i * 1.0 + 0.5, 0.48, 940, 620, 0.5, 0.5);
    }
    return t.done();
}

std::vector<float> synthClick(int rate) {
    Track t(0.06, rate);
    Noise noise(5);
    t.note(0, 0.05, 1800, 0.6, 90);
    t.hiss(0, 0.02, 0.3, 200, 1.0, noise);
    return t.done(0.6f);
}

std::vector<float> synthItem(int rate) {
    Track t(0.45, rate);
    const int notes[4] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) t.note(i * 0.07, 0.3, midi(notes[i]), 0.4, 10);
    return t.done(0.6f);
}

std::vector<float> synthFire(int rate) {
    Track t(0.1, rate);
    Noise noise(7);
    t.sweep(0, 0.09, 1300, 320, 0.5, 30);
    t.hiss(0, 0.06, 0.4, 60, 0.9, noise);
    return t.done(0.5f);
}

std::vector<float> synthExplodeSmall(int rate) {
    Track t(0.6, rate);
    Noise noise(13);
    t.hiss(0, 0.6, 1.0, 7, 0.35, noise);
    t.sweep(0, 0.35, 110, 40, 0.7, 9);
    return t.done();
}

std::vector<float> synthExplodeMedium(int rate) {
    Track t(0.9, rate);
    Noise noise(17);
    t.hiss(0, 0.9, 1.0, 4.5, 0.22, noise);
    t.sweep(0, 0.5, 80, 30, 0.9, 6);
    t.hiss(0.08, 0.3, 0.4, 12, 0.7, noise);
    return t.done();
}

std::vector<float> synthExplodeLarge(int rate) {
    Track t(1.5, rate);
    Noise noise(19);
    // Duller and slower to fade than the smaller blasts: tone 0.15 against 0.22 and 0.35, decay
    // 2.6 against 4.5 and 7. Brighter bursts follow at 0.1, 0.28 and 0.46 s.
    t.hiss(0, 1.5, 1.0, 2.6, 0.15, noise);
    t.sweep(0, 0.9, 70, 22, 1.0, 3);
    for (int i = 0; i < 3; ++i) t.hiss(0.1 + i * 0.18, 0.3, 0.35, 10, 0.6, noise);
    return t.done();
}

} // namespace artgen
