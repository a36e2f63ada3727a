#include "platform/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace zk {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Order matches the enum; the static_assert below keeps the two in step.
constexpr std::array kCurves = {
    std::pair{Ease::linear, "linear"},
    std::pair{Ease::spring, "spring"},
    std::pair{Ease::easeInQuad, "easeInQuad"},
    std::pair{Ease::easeOutQuad, "easeOutQuad"},
    std::pair{Ease::easeInOutQuad, "easeInOutQuad"},
    std::pair{Ease::easeInCubic, "easeInCubic"},
    std::pair{Ease::easeOutCubic, "easeOutCubic"},
    std::pair{Ease::easeInOutCubic, "easeInOutCubic"},
    std::pair{Ease::easeInQuart, "easeInQuart"},
    std::pair{Ease::easeOutQuart, "easeOutQuart"},
    std::pair{Ease::easeInOutQuart, "easeInOutQuart"},
    std::pair{Ease::easeInQuint, "easeInQuint"},
    std::pair{Ease::easeOutQuint, "easeOutQuint"},
    std::pair{Ease::easeInOutQuint, "easeInOutQuint"},
    std::pair{Ease::easeInSine, "easeInSine"},
    std::pair{Ease::easeOutSine, "easeOutSine"},
    std::pair{Ease::easeInOutSine, "easeInOutSine"},
    std::pair{Ease::easeInExpo, "easeInExpo"},
    std::pair{Ease::easeOutExpo, "easeOutExpo"},
    std::pair{Ease::easeInOutExpo, "easeInOutExpo"},
    std::pair{Ease::easeInCirc, "easeInCirc"},
    std::pair{Ease::easeOutCirc, "easeOutCirc"},
    std::pair{Ease::easeInOutCirc, "easeInOutCirc"},
    std::pair{Ease::easeInBack, "easeInBack"},
    std::pair{Ease::easeOutBack, "easeOutBack"},
    std::pair{Ease::easeInOutBack, "easeInOutBack"},
    std::pair{Ease::easeInElastic, "easeInElastic"},
    std::pair{Ease::easeOutElastic, "easeOutElastic"},
    std::pair{Ease::easeInOutElastic, "easeInOutElastic"},
    std::pair{Ease::easeInBounce, "easeInBounce"},
    std::pair{Ease::easeOutBounce, "easeOutBounce"},
    std::pair{Ease::easeInOutBounce, "easeInOutBounce"},
};

constexpr bool curvesInEnumOrder() {
    for (std::size_t i = 0; i < kCurves.size(); ++i) {
        if (static_cast<std::size_t>(kCurves[i].first) != i) return false;
    }
    return static_cast<std::size_t>(Ease::easeInOutBounce) + 1 == kCurves.size();
}
static_assert(curvesInEnumOrder(), "kCurves must list every Ease once, in enum order");

constexpr std::array<Ease, kCurves.size()> kAll = [] {
    std::array<Ease, kCurves.size()> all{};
    for (std::size_t i = 0; i < kCurves.size(); ++i) all[i] = kCurves[i].first;
    return all;
}();

// The in/out/in-out polynomial families differ only in the power.
float powIn(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}
float powOut(float t, int n) { return 1.0f - powIn(1.0f - t, n); }
float powInOut(float t, int n) {
    // Each half is the in/out curve squashed into half the time and half the range.
    return t < 0.5f ? 0.5f * powIn(2.0f * t, n) : 1.0f - 0.5f * powIn(2.0f - 2.0f * t, n);
}

// Penner's back curves: s = 1.70158 gives about 10% overshoot; the in-out variant scales it so
// each half overshoots by the same amount.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float bounceOut(float t) {
    // Four parabolic hops of decreasing height, each touching 1 at its ends.
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// Overshoots past 1 around the middle of the tween and wobbles in to the target.
float springCurve(float t) {
    const float u = 1.0f - t;
    return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(u, 2.2f) + t) * (1.0f + 1.2f * u);
}

float interior(Ease e, float t) {
    switch (e) {
    case Ease::linear: return t;
    case Ease::spring: return springCurve(t);

    case Ease::easeInQuad: return powIn(t, 2);
    case Ease::easeOutQuad: return powOut(t, 2);
    case Ease::easeInOutQuad: return powInOut(t, 2);
    case Ease::easeInCubic: return powIn(t, 3);
    case Ease::easeOutCubic: return powOut(t, 3);
    case Ease::easeInOutCubic: return powInOut(t, 3);
    case Ease::easeInQuart: return powIn(t, 4);
    case Ease::easeOutQuart: return powOut(t, 4);
    case Ease::easeInOutQuart: return powInOut(t, 4);
    case Ease::easeInQuint: return powIn(t, 5);
    case Ease::easeOutQuint: return powOut(t, 5);
    case Ease::easeInOutQuint: return powInOut(t, 5);

    case Ease::easeInSine: return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::easeOutSine: return std::sin(t * kPi * 0.5f);
    case Ease::easeInOutSine: return 0.5f * (1.0f - std::cos(t * kPi));

    // The expo curves never quite reach their ends (2^-10 short); the caller snaps them there.
    case Ease::easeInExpo: return std::exp2(10.0f * t - 10.0f);
    case Ease::easeOutExpo: return 1.0f - std::exp2(-10.0f * t);
    case Ease::easeInOutExpo:
        return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);

    case Ease::easeInCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::easeOutCirc: {
        const float u = 1.0f - t;
        return std::sqrt(1.0f - u * u);
    }
    case Ease::easeInOutCirc: {
        const float u = t < 0.5f ? 2.0f * t : 2.0f - 2.0f * t;
        const float half = 0.5f * (1.0f - std::sqrt(1.0f - u * u));
        return t < 0.5f ? half : 1.0f - half;
    }

    case Ease::easeInBack: return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::easeOutBack: {
        const float u = t - 1.0f;
        return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
    case Ease::easeInOutBack: {
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
        }
        const float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
    }

    // Elastic: a sine decaying by 2^-10 over the tween; period 0.3 (0.45 for in-out) of the
    // duration, phased so the wave crosses the target at the ends.
    case Ease::easeInElastic:
        return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
    case Ease::easeOutElastic:
        return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    case Ease::easeInOutElastic: {
        const float wave = std::sin((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
        return t < 0.5f ? -0.5f * std::exp2(20.0f * t - 10.0f) * wave
                        : 0.5f * std::exp2(10.0f - 20.0f * t) * wave + 1.0f;
    }

    case Ease::easeInBounce: return 1.0f - bounceOut(1.0f - t);
    case Ease::easeOutBounce: return bounceOut(t);
    case Ease::easeInOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - bounceOut(1.0f - 2.0f * t)) : 0.5f * (1.0f + bounceOut(2.0f * t - 1.0f));
    }
    // A value cast in from outside the enum: move rather than freeze.
    return t;
}

} // namespace

float ease(Ease e, float t) {
    // Written so NaN falls into the first branch.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return interior(e, t);
}

float ease(Ease e, float start, float end, float t) {
    // std::lerp is exact at 0 and 1, which start + (end - start) * f is not.
    return std::lerp(start, end, ease(e, t));
}

std::optional<Ease> easeFromName(std::string_view name) {
    for (const auto& [curve, curveName] : kCurves) {
        if (name == curveName) return curve;
    }
    return std::nullopt;
}

const char* easeName(Ease e) {
    const auto i = static_cast<std::size_t>(e);
    return i < kCurves.size() ? kCurves[i].second : "unknown";
}

std::span<const Ease> allEases() { return kAll; }

} // namespace zk
