/*
 * Moves a character along a list of points. start copies the route; each update first looks ahead
 * for the end marker and only then takes a step, so a walker that switches off does not move in
 * that frame. counter and isComplete carry its place and direction from frame to frame.
 */
#include "combat/RouteWalker.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace zk {

namespace {
constexpr float kLookAhead = 3;
constexpr float kArrival = 0.1f;

// Returning the goal itself when it is within reach prevents overshoot: with 10 units to go and a
// step of 3 it moves 3, with 2 to go it lands exactly.
Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxStep) {
    const Vec3 d = to - from;
    const float length = glm::length(d);
    if (length <= maxStep || length == 0) return to;
    return from + d / length * maxStep;
}
} // namespace

void RouteWalker::start() {
    Targets.clear();
    for (Transform* point : pathsGiven->transform().children()) Targets.emplace_back(&point->gameObject());
    counter = 0;
}

void RouteWalker::update() {
    const Transform& self = transform();
    RaycastHit hit;
    if (Physics::raycast(Ray{self.position() + frontoffSets, self.forward()}, kLookAhead, hit) &&
        hit.gameObject->name() == "boxend") {
        gameObject().setActive(false);
        return;
    }
    step();
}

void RouteWalker::step() {
    if (isCollideWithPoliceCar || Targets.empty()) return;
    Transform& self = transform();
    const Vec3 point = Targets[static_cast<std::size_t>(counter)]->transform().position();
    const Vec3 position = moveTowards(self.position(), point, speed * Time::deltaTime());
    self.setPosition(position);
    // Using the walker's own height keeps the gaze level, though the movement follows the point's
    // height too.
    self.lookAt(Vec3(point.x, position.y, point.z));
    if (glm::length(position - point) >= kArrival) return;
    const int last = static_cast<int>(Targets.size()) - 1;
    // With three points it heads for 0, 1, 2, 2, 1, 0, 1: the first arrival at the far end only
    // flips the direction.
    if (!isComplete) {
        if (counter >= last) isComplete = true;
        else ++counter;
    } else {
        // A route of one point would otherwise count below zero and lose its way.
        if (--counter <= 0) {
            counter = 0;
            isComplete = false;
        }
    }
}

} // namespace zk
