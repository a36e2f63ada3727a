/*
 * Renders sounds by name into float samples at AudioClip::kSampleRate. make() finds the name in a
 * table and calls its function, which fills a buffer from sines, noise and envelopes, then hands
 * it to finish() for levelling. Noise, LowPass and Sweep carry state from one sample to the next,
 * so a recipe creates fresh ones and calls each exactly once per sample, in time order. No state
 * outlives a call.
 */
#include "platform/audio/SoundSynth.h"

#include "platform/core/Math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace zk {

namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kTwoPi = 2.0f * kPi;

// xorshift32: tiny, and its own, so sounds are identical on every run and machine.
class Noise {
public:
    // A zero state would stay zero for ever under shifts and xors, so seed 0 becomes 1.
    explicit Noise(std::uint32_t seed) : s_(seed ? seed : 1u) {}
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t s_;
};

// One-pole low-pass: takes the hiss off noise so that it thuds instead.
class LowPass {
public:
    // The share of the gap to the input that is closed at each sample: near 0 for a low cutoff,
    // near 1 for a very high one.
    explicit LowPass(float cutoffHz) : a_(1.0f - std::exp(-kTwoPi * cutoffHz / kRate)) {}
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0;
};

std::vector<float> buffer(float seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * kRate)); }

float t(std::size_t i) { return static_cast<float>(i) / kRate; }

// Attack in seconds, then exponential decay with the time constant given.
float envelope(float time, float attack, float decay) {
    // Linear rise from 0: with an attack of 0.002, time 0.001 gives 0.5. For times from 0 up, an
    // attack of 0 skips this branch and its division.
    if (time < attack) return time / attack;
    return std::exp(-(time - attack) / decay);
}

// A sine whose frequency glides exponentially from f0 to f1 over `seconds`; the phase is summed
// so the sweep stays smooth.
class Sweep {
public:
    Sweep(float f0, float f1, float seconds) : f0_(f0), ratio_(f1 / f0), seconds_(seconds) {}
    float operator()(float time) {
        // Halfway through, the pitch is the geometric mean: 160 to 55 Hz over 0.12 s is about 94
        // Hz at 0.06 s. The min holds f1 once the glide is over.
        const float f = f0_ * std::pow(ratio_, std::min(time / seconds_, 1.0f));
        phase_ += kTwoPi * f / kRate;
        // Keeps the phase small so that float precision does not fade with length; one subtraction
        // is enough while f stays below the sample rate.
        if (phase_ > kTwoPi) phase_ -= kTwoPi;
        return std::sin(phase_);
    }

private:
    float f0_, ratio_, seconds_;
    float phase_ = 0;
};

// Peaks at 0.9 so that a few sounds at once rarely clip; the last few milliseconds fade out so
// no sound ends on a click.
std::vector<float> finish(std::vector<float> s, bool fadeTail = true) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak > 0)
        for (float& v : s) v *= 0.9f / peak;
    if (fadeTail) {
        // Capped at the buffer length so that a very short sound is not indexed before its start.
        // The loop works back from the end: the last sample is multiplied by 0, the one before it
        // by 1/fade.
        const std::size_t fade = std::min<std::size_t>(s.size(), static_cast<std::size_t>(0.004f * kRate));
        for (std::size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    return s;
}

std::vector<float> click() {
    auto s = buffer(0.03f);
    Noise n(11);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = (std::sin(kTwoPi * 2200.0f * t(i)) + 0.3f * n.next()) * envelope(t(i), 0.0005f, 0.004f);
    return finish(std::move(s));
}

// The muffled noise dies 2.5 times sooner than the sweep (0.02 s against 0.05 s), so the tone is
// what remains after the impact.
std::vector<float> punch() {
    auto s = buffer(0.18f);
    Noise n(23);
    LowPass lp(1800);
    Sweep body(160, 55, 0.12f);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = body(t(i)) * envelope(t(i), 0.002f, 0.05f) + 0.8f * lp(n.next()) * envelope(t(i), 0.001f, 0.02f);
    return finish(std::move(s));
}

std::vector<float> kick() {
    auto s = buffer(0.3f);
    Noise n(37);
    Sweep body(150, 45, 0.15f);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = body(t(i)) * envelope(t(i), 0.002f, 0.08f) + 0.3f * n.next() * envelope(t(i), 0.0005f, 0.006f);
    return finish(std::move(s));
}

std::vector<float> shot() {
    auto s = buffer(0.35f);
    Noise n(41);
    LowPass lp(4500);
    Sweep thump(220, 60, 0.08f);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = lp(n.next()) * envelope(t(i), 0.0008f, 0.06f) + 0.5f * thump(t(i)) * envelope(t(i), 0.001f, 0.04f);
    return finish(std::move(s));
}

std::vector<float> explosion() {
    auto s = buffer(1.6f);
    Noise n(53);
    LowPass lp(700), rumbleLp(120);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float x = n.next();
        // Both filters take the same noise sample. The 120 Hz one lets far less through, which the
        // gain of 2.5 makes up for, and its slower envelope outlasts the blast.
        s[i] = lp(x) * envelope(t(i), 0.004f, 0.35f) + 2.5f * rumbleLp(x) * envelope(t(i), 0.02f, 0.6f);
    }
    return finish(std::move(s));
}

// Exactly one second of whole-hertz partials and a whole-hertz throb: the last sample runs
// into the first, so the clip loops without a seam.
std::vector<float> engine() {
    auto s = buffer(1.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float x = t(i);
        const float tone = std::sin(kTwoPi * 55.0f * x) + 0.5f * std::sin(kTwoPi * 110.0f * x) +
                           0.3f * std::sin(kTwoPi * 165.0f * x) + 0.15f * std::sin(kTwoPi * 220.0f * x);
        const float throb = 0.8f + 0.2f * std::sin(kTwoPi * 6.0f * x);
        s[i] = tone * throb;
    }
    // No tail fade: a dip to silence would be heard at each loop.
    return finish(std::move(s), false);
}

std::vector<float> react() {
    auto s = buffer(0.16f);
    Sweep chirp(420, 950, 0.14f);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = chirp(t(i)) * envelope(t(i), 0.005f, 0.06f);
    return finish(std::move(s));
}

std::vector<float> hit() {
    auto s = buffer(0.14f);
    Noise n(67);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Neither pitch is a whole multiple of the other, which sounds metallic rather than like
        // one note.
        const float ring = std::sin(kTwoPi * 820.0f * t(i)) + 0.6f * std::sin(kTwoPi * 1370.0f * t(i));
        s[i] = (0.7f * ring + n.next()) * envelope(t(i), 0.0005f, 0.03f);
    }
    return finish(std::move(s));
}

std::vector<float> laser() {
    auto s = buffer(0.22f);
    Sweep zap(1800, 300, 0.2f);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = zap(t(i)) * envelope(t(i), 0.002f, 0.08f);
    return finish(std::move(s));
}

std::vector<float> pickup() {
    auto s = buffer(0.2f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float f = t(i) < 0.07f ? 988.0f : 1319.0f; // two rising notes
        s[i] = std::sin(kTwoPi * f * t(i)) * envelope(t(i), 0.003f, 0.09f);
    }
    return finish(std::move(s));
}

std::vector<float> whoosh() {
    auto s = buffer(0.5f);
    Noise n(79);
    LowPass lp(900);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float x = t(i) / 0.5f;
        s[i] = lp(n.next()) * std::sin(kPi * x); // swells and fades
    }
    return finish(std::move(s));
}

std::vector<float> beep() {
    auto s = buffer(0.12f);
    // Ramps over 5 ms at both ends with full level between: 0.0025 s from either end the gain is
    // 0.5.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::sin(kTwoPi * 880.0f * t(i)) * std::min(1.0f, std::min(t(i), 0.12f - t(i)) / 0.005f);
    return finish(std::move(s));
}

// Teeth snapping shut: two short bursts of bright noise over a falling snarl.
std::vector<float> bite() {
    auto s = buffer(0.28f);
    Noise n(41);
    Sweep snarl(220, 90, 0.28f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float time = t(i);
        // The second snap starts 0.07 s late. Without the max, its envelope would get negative
        // times and return large negative gains: -0.07 / 0.002 is -35 at the start.
        const float snap = envelope(time, 0.002f, 0.018f) +
                           0.8f * envelope(std::max(0.0f, time - 0.07f), 0.002f, 0.02f);
        s[i] = n.next() * snap + 0.5f * snarl(time) * envelope(time, 0.01f, 0.09f);
    }
    return finish(std::move(s));
}

// A low moan that sinks: what the dead say as they fall.
std::vector<float> groan() {
    auto s = buffer(0.7f);
    Noise n(57);
    LowPass rough(600);
    Sweep voice(150, 70, 0.7f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float time = t(i);
        const float v = voice(time);
        // Cubing the sine adds a third harmonic, which roughens the voice.
        s[i] = (v + 0.35f * v * v * v + 0.4f * rough(n.next())) * envelope(time, 0.06f, 0.25f);
    }
    return finish(std::move(s));
}

struct Entry {
    std::string_view name;
    std::vector<float> (*make)();
};

// The count must equal the number of rows: a spare entry would have an empty name and a null
// function. The row order is also the order of names().
constexpr std::array<Entry, 14> kSounds{{
    {"click", click},
    {"punch", punch},
    {"kick", kick},
    {"shot", shot},
    {"explosion", explosion},
    {"engine", engine},
    {"react", react},
    {"hit", hit},
    {"laser", laser},
    {"pickup", pickup},
    {"whoosh", whoosh},
    {"beep", beep},
    {"bite", bite},
    {"groan", groan},
}};

// Built from kSounds at compile time, so the two cannot drift apart; the views point at string
// literals and stay valid for the whole run.
constexpr std::array<std::string_view, kSounds.size()> kNames = [] {
    std::array<std::string_view, kSounds.size()> a{};
    for (std::size_t i = 0; i < kSounds.size(); ++i) a[i] = kSounds[i].name;
    return a;
}();

} // namespace

std::optional<AudioClip> SoundSynth::make(std::string_view name) {
    for (const Entry& e : kSounds)
        if (e.name == name) return AudioClip(std::string(name), e.make());
    return std::nullopt;
}

std::span<const std::string_view> SoundSynth::names() { return kNames; }

} // namespace zk
