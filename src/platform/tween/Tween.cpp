/*
 * Turns each static tween call into a request to the TweenService of the object's world, or of the
 * current world when only an id is given. Starting calls just pick the property, target and axes;
 * timing and motion are left to the service. Without a service, starts return the zero id, stops
 * do nothing and queries answer false.
 */
#include "platform/tween/Tween.h"

#include "platform/core/World.h"
#include "platform/tween/TweenPath.h"
#include "platform/tween/TweenService.h"

#include <utility>
#include <vector>

namespace zk {
namespace {
// A null world gives nullptr without a log entry, so id calls made while no world is current stay
// quiet.
TweenService* serviceOf(World* world) {
    TweenService* s = world ? world->system<TweenService>() : nullptr;
    if (!s && world) {
        static const World* told = nullptr;
        if (told != world) {
            told = world;
            Log::error("no TweenService in this world: tweens are ignored");
        }
    }
    return s;
}

TweenService* serviceOf(const GameObject& object) { return serviceOf(&object.world()); }

TweenId start(GameObject& object, TweenProperty p, const Vec3& target, const TweenArgs& args) {
    TweenService* s = serviceOf(object);
    return s ? s->start(object, p, target, args) : TweenId{};
}

// axis must be 0, 1 or 2: shifting 1 by it gives the matching Axes bit, so axis 2 becomes 4,
// Axes::Z. This replaces whatever axes the caller passed. The other two components are filled from
// the current position only to make a full vector; the mask keeps them from being written.
TweenId moveLocalAxis(GameObject& object, int axis, float value, TweenArgs args) {
    Vec3 target = object.transform().localPosition();
    target[axis] = value;
    args.axes = static_cast<Axes>(1u << axis);
    return start(object, TweenProperty::LocalPosition, target, args);
}
} // namespace

TweenId Tween::moveTo(GameObject& object, const Vec3& target, const TweenArgs& args) {
    return start(object, TweenProperty::Position, target, args);
}

TweenId Tween::moveLocalTo(GameObject& object, const Vec3& localTarget, const TweenArgs& args) {
    return start(object, TweenProperty::LocalPosition, localTarget, args);
}

TweenId Tween::moveLocalX(GameObject& object, float x, TweenArgs args) {
    return moveLocalAxis(object, 0, x, std::move(args));
}
TweenId Tween::moveLocalY(GameObject& object, float y, TweenArgs args) {
    return moveLocalAxis(object, 1, y, std::move(args));
}
TweenId Tween::moveLocalZ(GameObject& object, float z, TweenArgs args) {
    return moveLocalAxis(object, 2, z, std::move(args));
}

TweenId Tween::scaleTo(GameObject& object, const Vec3& localScale, const TweenArgs& args) {
    return start(object, TweenProperty::LocalScale, localScale, args);
}

TweenId Tween::rotateTo(GameObject& object, const Vec3& localEuler, const TweenArgs& args) {
    return start(object, TweenProperty::LocalRotation, localEuler, args);
}

TweenId Tween::moveAlongPath(GameObject& object, std::string_view pathName, const TweenArgs& args) {
    TweenService* s = serviceOf(object);
    if (!s) return {};
    const TweenPath* path = TweenPath::find(pathName, object.world());
    if (!path) {
        Log::error("path tween on '{}' ignored: no enabled path named '{}'", object.path(), pathName);
        return {};
    }
    // The positions are taken now, even with a delay: nodes that move afterwards do not bend the
    // curve.
    std::vector<Vec3> points;
    path->positions(points);
    return s->startPath(object, points, args);
}

TweenId Tween::moveAlongPath(GameObject& object, std::span<const Vec3> points, const TweenArgs& args) {
    TweenService* s = serviceOf(object);
    return s ? s->startPath(object, points, args) : TweenId{};
}

TweenPath* Tween::findPath(std::string_view name) {
    const World* w = World::current();
    return w ? TweenPath::find(name, *w) : nullptr;
}

void Tween::stop(GameObject& object) {
    if (TweenService* s = serviceOf(object)) s->stop(object);
}

// Ids are numbered per service, so the id must come from the current world's service.
void Tween::stop(TweenId id) {
    if (TweenService* s = serviceOf(World::current())) s->stop(id);
}

bool Tween::isTweening(const GameObject& object) {
    const TweenService* s = serviceOf(object);
    return s && s->isTweening(object);
}

bool Tween::isRunning(TweenId id) {
    const TweenService* s = serviceOf(World::current());
    return s && s->isRunning(id);
}

} // namespace zk
