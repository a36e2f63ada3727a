/*
 * Renders two looping pieces of music into sample buffers. A score function builds a Loop, adds
 * notes and noise hits at beat positions, and takes the samples out with finish(), which must come
 * last. The buffer belongs to the call and the noise seeds are fixed, so a repeated call gives the
 * same samples.
 */
#include "platform/audio/MusicSynth.h"

#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zk {
namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kTwoPi = 2.0f * kPi;

// Equal temperament around note 69 = 440 Hz; twelve steps double the frequency, so 57 gives 220
// Hz.
float midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// Band-limited shapes from a few partials, so that nothing aliases at the highest notes used.
float sine(float phase) { return std::sin(kTwoPi * phase); }
// Phase counts cycles, not radians: every shape repeats each time it grows by 1.
float soft(float phase) { return sine(phase) + 0.3f * sine(2 * phase) + 0.12f * sine(3 * phase); }
// The highest note given to it is 81 (880 Hz), whose seventh partial is 6160 Hz, far below half
// the sample rate.
float square(float phase) { return sine(phase) + sine(3 * phase) / 3 + sine(5 * phase) / 5 + sine(7 * phase) / 7; }
float saw(float phase) {
    float s = 0;
    for (int k = 1; k <= 6; ++k) s += sine(static_cast<float>(k) * phase) / static_cast<float>(k);
    return s;
}

// A xorshift generator scaled to about -1..1. The seed must not be 0, since a zero state stays
// zero and gives a constant -1.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : s_(seed) {}
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t s_;
};

// A loop of whole beats; what is written past its end lands at its start.
class Loop {
public:
    // beat_ must stay declared before s_, whose size is computed from it: 128 bpm gives 0.46875 s
    // a beat, so 32 beats are 15 s.
    Loop(float bpm, int beats)
        : beat_(60.0f / bpm), s_(static_cast<std::size_t>(beat_ * static_cast<float>(beats) * kRate)) {}

    // A pitched note: `shape` at `freq`, `amp` loud, with an attack and an exponential release
    // after `length` beats.
    template <class Shape>
    void note(float atBeat, float length, float freq, float amp, Shape shape, float attack = 0.01f,
              float release = 0.15f, float decay = 0) {
        const float start = atBeat * beat_, hold = length * beat_;
        // Five release times past the hold the level is down to e^-5, under 1%, so the cut-off
        // makes no audible click.
        const std::size_t n = static_cast<std::size_t>((hold + release * 5) * kRate);
        const std::size_t first = static_cast<std::size_t>(start * kRate);
        for (std::size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kRate;
            float env = t < attack ? t / attack : 1.0f;
            // A decay of 0 keeps the note level while it is held. The release multiplies what is
            // left, so the level does not jump at the end of the hold.
            if (decay > 0) env *= std::exp(-t / decay);
            if (t > hold) env *= std::exp(-(t - hold) / release);
            add(first + i, amp * env * shape(freq * t));
        }
    }
    // Unpitched hits: a falling sine (kick), filtered noise (snare, hat).
    void kick(float atBeat, float amp) {
        const std::size_t first = static_cast<std::size_t>(atBeat * beat_ * kRate);
        float phase = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.3f * kRate); ++i) {
            const float t = static_cast<float>(i) / kRate;
            // The pitch falls from 155 Hz towards 45 Hz, so phase is summed sample by sample;
            // frequency times time would give the wrong pitch while it changes.
            phase += (45.0f + 110.0f * std::exp(-t / 0.03f)) / kRate;
            add(first + i, amp * std::exp(-t / 0.09f) * sine(phase));
        }
    }
    // A larger `smooth` lets the low-pass follow the noise more closely and leaves a thinner hiss:
    // 0.08 for the snare, 0.6 for the hat.
    void hiss(float atBeat, float amp, float decay, float smooth, std::uint32_t seed) {
        const std::size_t first = static_cast<std::size_t>(atBeat * beat_ * kRate);
        Noise n(seed);
        float low = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(decay * 6 * kRate); ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float x = n.next();
            low += smooth * (x - low);
            add(first + i, amp * std::exp(-t / decay) * (x - low)); // what the low-pass leaves: the hiss
        }
    }

    // Scales the loudest sample to 0.8, leaving a silent loop alone to avoid dividing by zero. It
    // moves the buffer out, so nothing may be added afterwards.
    std::vector<float> finish() {
        float peak = 0;
        for (float v : s_) peak = std::max(peak, std::fabs(v));
        if (peak > 0)
            for (float& v : s_) v *= 0.8f / peak;
        return std::move(s_);
    }

private:
    // The last menu pad starts at 15.7 s and rings for about 7.5 s, so some 2.2 s of it land at
    // the start of the 20.9 s loop.
    void add(std::size_t i, float v) { s_[i % s_.size()] += v; }
    float beat_;
    std::vector<float> s_;
};

// Four chords, two bars each: A minor, F, C, G. A pad, a walking bass, an arpeggio and a soft
// hat on the off-beats.
std::vector<float> menu() {
    Loop l(92, 32);
    const int roots[4] = {57, 53, 48, 55};
    // Semitones from root to third: 3 makes the chord minor, 4 major.
    const int thirds[4] = {3, 4, 4, 4};
    for (int c = 0; c < 4; ++c) {
        const float bar = static_cast<float>(c * 8);
        const int r = roots[c], third = r + thirds[c], fifth = r + 7;
        // The extra partial, 0.3% sharp, drifts against the main one and makes the pad shimmer
        // slowly.
        for (int n : {r, third, fifth})
            l.note(
                bar, 7.6f, midi(n), 0.12f, [](float p) { return soft(p) + 0.4f * sine(p * 1.003f); }, 0.6f, 0.5f);
        // Two octaves below the root, stepping up to the fifth on the last beat of each bar.
        for (int b = 0; b < 8; ++b)
            l.note(bar + static_cast<float>(b), 0.8f, midi(r - 24 + (b % 4 == 3 ? 7 : 0)), 0.35f, soft, 0.01f, 0.12f);
        const int arp[8] = {r + 12, third + 12, fifth + 12, third + 12, r + 24, fifth + 12, third + 12, fifth + 12};
        for (int e = 0; e < 16; ++e)
            l.note(bar + 0.5f * static_cast<float>(e), 0.35f, midi(arp[e % 8]), 0.09f, square, 0.005f, 0.08f, 0.25f);
        for (int b = 0; b < 8; ++b)
            l.hiss(bar + static_cast<float>(b) + 0.5f, 0.05f, 0.03f, 0.5f, 101u + static_cast<std::uint32_t>(b));
    }
    return l.finish();
}

// D minor, B flat, C, A minor at a run: kick and snare, eighth-note bass, a lead riff.
std::vector<float> play() {
    Loop l(128, 32);
    const int roots[4] = {50, 46, 48, 45};
    const int riff[16] = {0, 3, 7, 10, 7, 3, 5, 7, 0, 3, 7, 12, 10, 7, 5, 3};
    for (int c = 0; c < 4; ++c) {
        const float bar = static_cast<float>(c * 8);
        const int r = roots[c];
        for (int b = 0; b < 8; ++b) {
            const float at = bar + static_cast<float>(b);
            l.kick(at, 0.9f);
            // Snare on the second and fourth beat of each bar.
            if (b % 2 == 1) l.hiss(at, 0.45f, 0.09f, 0.08f, 7u + static_cast<std::uint32_t>(b));
            l.hiss(at + 0.5f, 0.12f, 0.025f, 0.6f, 31u + static_cast<std::uint32_t>(b));
        }
        for (int e = 0; e < 16; ++e)
            l.note(bar + 0.5f * static_cast<float>(e), 0.4f, midi(r - 12 + (e % 4 == 2 ? 12 : 0)), 0.3f, saw, 0.004f,
                   0.05f);
        // The second and third chords are major, so their third is raised from 15 to 16 semitones.
        for (int n : {r + 12, r + 15 + (c == 1 || c == 2 ? 1 : 0), r + 19})
            l.note(bar, 7.8f, midi(n), 0.05f, soft, 0.3f, 0.4f);
        // The riff sounds over the second and fourth chords only, and is pitched from a fixed D
        // (62), not from the chord's root.
        if (c % 2 == 1)
            for (int e = 0; e < 16; ++e)
                l.note(bar + 0.5f * static_cast<float>(e), 0.3f, midi(62 + riff[e]), 0.13f, square, 0.005f, 0.06f,
                       0.3f);
    }
    return l.finish();
}

} // namespace

std::optional<AudioClip> MusicSynth::make(std::string_view name) {
    if (name == kMenu) return AudioClip(std::string(name), menu());
    if (name == kPlay) return AudioClip(std::string(name), play());
    return std::nullopt;
}

} // namespace zk
