#pragma once
// Easing curves for tweens. Curve names are the strings used in data files, so the enumerators
// are spelled exactly as authored there.
#include <optional>
#include <span>
#include <string_view>

namespace zk {

enum class Ease {
    linear,
    spring,
    easeInQuad, easeOutQuad, easeInOutQuad,
    easeInCubic, easeOutCubic, easeInOutCubic,
    easeInQuart, easeOutQuart, easeInOutQuart,
    easeInQuint, easeOutQuint, easeInOutQuint,
    easeInSine, easeOutSine, easeInOutSine,
    easeInExpo, easeOutExpo, easeInOutExpo,
    easeInCirc, easeOutCirc, easeInOutCirc,
    easeInBack, easeOutBack, easeInOutBack,
    easeInElastic, easeOutElastic, easeInOutElastic,
    easeInBounce, easeOutBounce, easeInOutBounce,
};

// Progress t -> eased fraction. spring, back and elastic curves overshoot [0, 1] in between, but
// every curve returns exactly 0 at t <= 0 and exactly 1 at t >= 1, so a finished tween lands on
// its target. t is clamped to [0, 1]; NaN counts as 0 so a bad timer never yields a NaN position.
float ease(Ease e, float t);

// start..end along the curve (apply per component for vectors). Exactly start at t <= 0 and
// exactly end at t >= 1.
float ease(Ease e, float start, float end, float t);

// Exact, case-sensitive names as written in data files ("easeOutBounce"); nullopt when unknown.
std::optional<Ease> easeFromName(std::string_view name);
// "unknown" for a value outside the enum.
const char* easeName(Ease e);

// Every curve in declaration order, for editors and exhaustive checks.
std::span<const Ease> allEases();

} // namespace zk
