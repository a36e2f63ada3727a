#pragma once
// What a tween is asked to do besides its target: curve, duration or speed, delay, axes, looping
// and the operation to run when it completes. Meant for designated initializers, in field order:
//
//   Tween::moveLocalX(dialog, 0, {.ease = Ease::easeOutBounce, .time = 1.5f});
//   Tween::scaleTo(md, {1, 1, 1}, {.ease = Ease::spring, .delay = 1.8f, .axes = Axes::XY,
//                                  .onCompleteTarget = gameObject(), .onComplete = "enableMission"});
#include "platform/core/Arg.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <string>

namespace zk {

// The classic tween libraries' default: a quick start and a gentle arrival.
inline constexpr Ease kDefaultEase = Ease::easeOutExpo;

// Which components of the vector a tween drives; the others are left to whoever else sets them.
enum class Axes : std::uint8_t { None = 0, X = 1, Y = 2, Z = 4, XY = 3, XZ = 5, YZ = 6, All = 7 };

constexpr Axes operator|(Axes a, Axes b) {
    return static_cast<Axes>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr Axes operator&(Axes a, Axes b) {
    return static_cast<Axes>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr Axes operator~(Axes a) { return static_cast<Axes>(~static_cast<std::uint8_t>(a) & 7u); }
// axis 0, 1, 2 is x, y, z
constexpr bool hasAxis(Axes set, int axis) { return (static_cast<std::uint8_t>(set) >> axis) & 1u; }

// Once: stops at the target and completes. Loop: jumps back to the start and goes again.
// PingPong: goes back and forth. Looping tweens run their completion each time they reach an end
// and run until stopped (or until their object is destroyed).
enum class LoopMode { Once, Loop, PingPong };

// Names a started tween. Zero means "none was started" (bad arguments, no tween service); a tween
// that has finished keeps its id, and Tween::isRunning tells whether it still runs.
struct TweenId {
    std::uint64_t value = 0;
    bool isValid() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

// Every member has an initializer, so designated initializers may leave any of them out.
struct TweenArgs {
    Ease ease = kDefaultEase;
    // Seconds of scaled time from start to target; ignored when speed is set.
    float time = 1;
    // Units (degrees for rotations) per second; > 0 makes the duration distance / speed, the
    // distance being measured when the tween begins, over the axes it drives.
    float speed = 0;
    // Scaled seconds before the tween begins. The start value is read when it begins, not when
    // it is asked for.
    float delay = 0;
    Axes axes = Axes::All;
    LoopMode loop = LoopMode::Once;
    // Where the completion runs; when unset, on the tweened object itself. A target destroyed
    // before the end gets nothing.
    Ref<GameObject> onCompleteTarget{};
    // An operation run by name on every behaviour of the target that has it (an operation that
    // is a timed sequence starts it). Empty: nothing runs.
    std::string onComplete{};
    Arg onCompleteArg{};
};

} // namespace zk
