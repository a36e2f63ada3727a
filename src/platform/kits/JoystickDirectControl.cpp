/*
 * Turns the character first and then walks it along its new heading, both from the same reading of
 * the stick.
 */
#include "platform/kits/JoystickDirectControl.h"

#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"

namespace zk {

ZK_DEFINE_TYPE(JoystickDirectControl, "JoystickDirectControl")

void JoystickDirectControl::describe(TypeBuilder<JoystickDirectControl>& t) {
    t.field("joystick", &JoystickDirectControl::joystick, Required);
    t.field("character", &JoystickDirectControl::character, Required);
    t.field("moveSpeed", &JoystickDirectControl::moveSpeed);
    t.field("turnSpeed", &JoystickDirectControl::turnSpeed);
    t.order(10);
}

void JoystickDirectControl::update() {
    // A stick whose panel is hidden drives nothing.
    const Joystick* stick = joystick.get();
    if (!stick || !stick->isActiveAndEnabled()) return;
    const Vec2 axis = stick->axis();
    if (axis == Vec2(0, 0)) return;
    Transform& body = *character;
    const float dt = Time::deltaTime();
    body.rotate(Vec3(0, 1, 0), axis.x * turnSpeed * dt, Space::World);
    Vec3 ahead = body.forward();
    ahead.y = 0;
    // Skips the step when the character faces straight up or down, where normalising a zero vector
    // would give NaN. Half deflection at speed 4 for 0.02 s moves it 0.04 units.
    if (glm::length(ahead) > 1e-6f) body.translate(glm::normalize(ahead) * (axis.y * moveSpeed * dt), Space::World);
}

} // namespace zk
