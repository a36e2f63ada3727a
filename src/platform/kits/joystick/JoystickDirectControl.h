#pragma once
// The joystick kit's direct-control binding: walks and turns a character from a joystick's two
// axes. y walks along the character's forward (backwards when negative), x turns it about the
// vertical axis (right when positive), both scaled by the frame's scaled time, so the character
// stands still while the game is frozen.
//
// It moves the character's Transform. The robots are kinematic characters: a physics body on
// them must be kinematic (or the body and this binding fight over the pose). Walls stop it:
// a ray at chest height ahead of each step finds solid colliders, and the step slides along
// the wall instead of passing through it. It runs after the
// default execution order, so it reads the axes the joystick set in the same frame.
//
// With `groundReach` above 0 it also keeps the character standing upright on the ground: every
// frame (moving or not) its pitch and roll go, and it is put onto the first solid surface a ray
// meets going down from
// `groundReach` above it, when that surface lies within `groundReach` below or above it. A
// character put somewhere a little too high or too low (a form switch that places the new form
// at the old one's height) so lands on its feet.
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/kits/joystick/Joystick.h"
#include "platform/physics/RaycastHit.h"

#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class JoystickDirectControl final : public Behaviour {
    ZK_TYPE(JoystickDirectControl)

    Ref<Joystick> joystick;
    Ref<Transform> character;
    float moveSpeed = 4;   // units a second at full deflection
    float turnSpeed = 120; // degrees a second at full deflection
    float radius = 0.5f;   // how close the character's centre comes to a wall
    float probeHeight = 1; // above the character's origin: over kerbs, under awnings
    float groundReach = 0; // 0: the height is left alone

    static void describe(TypeBuilder<JoystickDirectControl>& t);
    void update() override;

private:
    // The step cut short by the first solid thing ahead that is not the character itself.
    Vec3 clearStep(const Transform& body, const Vec3& step);
    void standOnGround(Transform& body);
    std::vector<RaycastHit> hits_;
};

} // namespace zk
