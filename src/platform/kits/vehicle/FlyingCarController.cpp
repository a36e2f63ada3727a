/*
 * Flies a car by writing its Transform directly. Each update gathers stick and lift from the panel
 * and the keys, then turns, moves, sets the height and finally tilts the body. The turn comes
 * before the move, so the car advances along its new heading. While takingOff_ is set, the height
 * ignores lift.
 */
#include "platform/kits/vehicle/FlyingCarController.h"

#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"

#include <algorithm>
#include <cmath>

namespace zk {

ZK_DEFINE_TYPE(FlyingCarController, "FlyingCarController")

void FlyingCarController::describe(TypeBuilder<FlyingCarController>& t) {
    t.field("joystick", &FlyingCarController::joystick);
    t.field("climb", &FlyingCarController::climb);
    t.field("sink", &FlyingCarController::sink);
    t.field("body", &FlyingCarController::body);
    t.field("speed", &FlyingCarController::speed);
    t.field("turnSpeed", &FlyingCarController::turnSpeed);
    t.field("climbSpeed", &FlyingCarController::climbSpeed);
    t.field("minHeight", &FlyingCarController::minHeight);
    t.field("maxHeight", &FlyingCarController::maxHeight);
    t.field("keys", &FlyingCarController::keys);
    t.field("takeOffHeight", &FlyingCarController::takeOffHeight);
    t.field("takeOffSpeed", &FlyingCarController::takeOffSpeed);
}

// Decided anew on each enabling, so a car switched back on below takeOffHeight climbs again.
void FlyingCarController::onEnable() { takingOff_ = takeOffHeight > 0 && transform().position().y < takeOffHeight; }

namespace {
bool held(const Ref<Selectable>& s) { return s && s->isActiveAndEnabled() && s->isPressed(); }
} // namespace

void FlyingCarController::update() {
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    Vec2 stick = joystick && joystick->isActiveAndEnabled() ? joystick->axis() : Vec2(0, 0);
    float lift = (held(climb) ? 1.0f : 0.0f) - (held(sink) ? 1.0f : 0.0f);
    if (keys && !(joystick && joystick->keys && joystick->isActiveAndEnabled())) {
        // The panel's joystick already reads WASD; read them here only without one.
        if (KeyBindings::held("walkForward")) stick.y += 1;
        if (KeyBindings::held("walkBack")) stick.y -= 1;
        if (KeyBindings::held("turnRight")) stick.x += 1;
        if (KeyBindings::held("turnLeft")) stick.x -= 1;
    }
    if (keys) {
        if (KeyBindings::held("flyUp")) lift += 1;
        if (KeyBindings::held("flyDown")) lift -= 1;
    }
    // Each axis is clamped on its own, so full forward and full turn can be held together.
    stick = glm::clamp(stick, Vec2(-1), Vec2(1));
    lift = std::clamp(lift, -1.0f, 1.0f);

    Transform& t = transform();
    t.rotate(Vec3(0, stick.x * turnSpeed * dt, 0), Space::World);
    Vec3 flat = t.forward();
    flat.y = 0;
    // Rescaled so that a tilted car flies as fast as a level one. A forward that points almost
    // straight up or down is left alone, which avoids dividing by nearly zero.
    if (glm::length(flat) > 1e-4f) flat = glm::normalize(flat);
    Vec3 p = t.position() + flat * (stick.y * speed * dt);
    if (takingOff_) {
        // Capping by maxHeight as well lets the take-off end: with takeOffHeight 80 and maxHeight
        // 60 it finishes at 60 instead of waiting for a height it cannot reach.
        p.y = std::min(p.y + takeOffSpeed * dt, std::min(takeOffHeight, maxHeight));
        takingOff_ = p.y < std::min(takeOffHeight, maxHeight);
    } else {
        p.y = std::clamp(p.y + lift * climbSpeed * dt, minHeight, maxHeight);
    }
    t.setPosition(p);
    if (body) {
        // Eases towards 20 degrees of bank at full stick. The cap of 1 makes a frame longer than
        // 0.25 s land on the target instead of overshooting.
        bank_ += (-stick.x * 20 - bank_) * std::min(1.0f, dt * 4);
        body->setLocalEulerAngles({stick.y * 6, 0, bank_});
    }
}

} // namespace zk
