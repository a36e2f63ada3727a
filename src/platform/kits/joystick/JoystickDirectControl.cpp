/*
 * Each update optionally settles the character on the ground, turns it by the stick's x, then
 * walks it along its new heading by y. Every step goes through clearStep, which probes with rays
 * and returns the full step, a slide along the wall or zero. Both probes share the hits_ buffer
 * and skip the character's own colliders, without which it would block itself or stand on itself.
 */
#include "platform/kits/joystick/JoystickDirectControl.h"

#include "platform/core/Time.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <cmath>

namespace zk {

ZK_DEFINE_TYPE(JoystickDirectControl, "JoystickDirectControl")

void JoystickDirectControl::describe(TypeBuilder<JoystickDirectControl>& t) {
    t.field("joystick", &JoystickDirectControl::joystick, Required);
    t.field("character", &JoystickDirectControl::character, Required);
    t.field("moveSpeed", &JoystickDirectControl::moveSpeed);
    t.field("turnSpeed", &JoystickDirectControl::turnSpeed);
    t.field("radius", &JoystickDirectControl::radius);
    t.field("probeHeight", &JoystickDirectControl::probeHeight);
    t.field("groundReach", &JoystickDirectControl::groundReach);
    t.order(10);
}

void JoystickDirectControl::update() {
    // A stick whose panel is hidden drives nothing.
    const Joystick* stick = joystick.get();
    if (!stick || !stick->isActiveAndEnabled()) return;
    // A character that died with its stick still on screen is no one to drive.
    if (!character) return;
    Transform& body = *character;
    // Comes before the axis test so that a character with its stick at rest is still grounded.
    if (groundReach > 0) standOnGround(body);
    const Vec2 axis = stick->axis();
    if (axis == Vec2(0, 0)) return;
    const float dt = Time::deltaTime();
    body.rotate(Vec3(0, 1, 0), axis.x * turnSpeed * dt, Space::World);
    Vec3 ahead = body.forward();
    ahead.y = 0;
    // Facing straight up or down leaves no level direction to normalise, so the character turns
    // but does not walk.
    if (glm::length(ahead) < 1e-6f) return;
    const Vec3 step = glm::normalize(ahead) * (axis.y * moveSpeed * dt);
    body.translate(clearStep(body, step), Space::World);
}

void JoystickDirectControl::standOnGround(Transform& body) {
    // Upright: a blow that looked the character up or down at its opponent leaves only its heading.
    const Vec3 ahead = body.forward();
    if (std::abs(ahead.y) > 1e-4f && std::hypot(ahead.x, ahead.z) > 1e-4f)
        body.setRotation(quatFromEuler(Vec3(0, std::atan2(ahead.x, ahead.z) * kRad2Deg, 0)));
    const Vec3 at = body.position();
    // With groundReach 1.5 and the character at height 0, the ray runs from 1.5 down to -1.5. The
    // loop takes the first hit that is not the character, which relies on hits being ordered
    // nearest first.
    Physics::raycastAll(Ray{at + Vec3(0, groundReach, 0), Vec3(0, -1, 0)}, 2 * groundReach, hits_);
    for (const RaycastHit& h : hits_) {
        if (!h.gameObject || h.gameObject->transform().isChildOf(body)) continue;
        if (std::abs(h.point.y - at.y) > 1e-4f) body.setPosition(Vec3(at.x, h.point.y, at.z));
        return;
    }
}

Vec3 JoystickDirectControl::clearStep(const Transform& body, const Vec3& step) {
    const float length = glm::length(step);
    if (length < 1e-6f) return step;
    const Vec3 origin = body.position() + Vec3(0, probeHeight, 0);
    auto blocked = [&](const Vec3& dir, float reach, Vec3* normal) {
        Physics::raycastAll(Ray{origin, dir}, reach, hits_);
        for (const RaycastHit& h : hits_) {
            if (!h.gameObject || h.gameObject->transform().isChildOf(body)) continue;
            if (normal) *normal = h.normal;
            return true;
        }
        return false;
    };
    Vec3 normal(0, 0, 0);
    // The ray is longer than the step by radius, so a step of 0.07 with radius 0.5 looks 0.57
    // ahead and stops the centre short of the wall.
    if (!blocked(step / length, length + radius, &normal)) return step;
    // Slide along the wall: keep the part of the step that does not go into it.
    normal.y = 0;
    // A vertical normal, as from a floor or ceiling, gives no wall to slide along.
    if (glm::length(normal) < 1e-6f) return Vec3(0);
    normal = glm::normalize(normal);
    // Step (0.1, 0, 0.1) against normal (0, 0, -1) has dot -0.1, which leaves (0.1, 0, 0).
    Vec3 slide = step - normal * glm::dot(step, normal);
    const float slideLength = glm::length(slide);
    // The slide is probed too; otherwise an inside corner would let the character slide through
    // the second wall.
    if (slideLength < 1e-6f || blocked(slide / slideLength, slideLength + radius, nullptr)) return Vec3(0);
    return slide;
}

} // namespace zk
