#pragma once
// Tweens for behaviours: move, scale and rotate scene objects over time, or along named paths.
//
//   Tween::moveLocalX(*Dailog, 0, {.ease = Ease::easeOutBounce, .time = 1.5f});
//   Tween::rotateTo(*door, {0, -10, 0}, {.ease = Ease::spring, .speed = 50});
//   Tween::moveAlongPath(camera, "camFollow", {.time = 200, .loop = LoopMode::Loop});
//
// These reach the TweenService added to the object's world (World::current() for the functions
// without an object); without one, an error is logged once for that world and nothing moves. What
// happens to overlapping tweens, completions, destroyed objects and time scale is written in
// TweenService.h.
#include "platform/core/Math.h"
#include "platform/tween/TweenArgs.h"

#include <span>
#include <string_view>

namespace zk {

class GameObject;
class TweenPath;

class Tween {
public:
    Tween() = delete;

    // World position; args.axes picks the axes moved.
    static TweenId moveTo(GameObject& object, const Vec3& target, const TweenArgs& args = {});
    static TweenId moveLocalTo(GameObject& object, const Vec3& localTarget, const TweenArgs& args = {});
    // One local axis; the others stay free for other tweens or code.
    static TweenId moveLocalX(GameObject& object, float x, TweenArgs args = {});
    static TweenId moveLocalY(GameObject& object, float y, TweenArgs args = {});
    static TweenId moveLocalZ(GameObject& object, float z, TweenArgs args = {});
    static TweenId scaleTo(GameObject& object, const Vec3& localScale, const TweenArgs& args = {});
    // Local Euler degrees, each axis the short way round; a speed is in degrees a second.
    static TweenId rotateTo(GameObject& object, const Vec3& localEuler, const TweenArgs& args = {});
    // Along the named TweenPath (an error is logged when there is none), or along world points.
    static TweenId moveAlongPath(GameObject& object, std::string_view pathName, const TweenArgs& args = {});
    static TweenId moveAlongPath(GameObject& object, std::span<const Vec3> points, const TweenArgs& args = {});

    // The enabled path of that name in the current world, or nullptr.
    static TweenPath* findPath(std::string_view name);

    // Ends the object's tweens (those still in their delay too) where they are, without
    // their completions.
    static void stop(GameObject& object);
    static void stop(TweenId id);
    static bool isTweening(const GameObject& object);
    static bool isRunning(TweenId id);
};

} // namespace zk
