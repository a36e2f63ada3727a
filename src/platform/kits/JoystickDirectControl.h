#pragma once
// The joystick kit's direct-control binding: walks and turns a character from a joystick's two
// axes. y walks along the character's forward (backwards when negative), x turns it about the
// vertical axis (right when positive), both scaled by the frame's scaled time, so the character
// stands still while the game is frozen.
//
// It moves the character's Transform. The robots are kinematic characters: a physics body on
// them must be kinematic (or the body and this binding fight over the pose). It runs after the
// default execution order, so it reads the axes the joystick set in the same frame.
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/kits/Joystick.h"

namespace zk {

template <class T> class TypeBuilder;

class JoystickDirectControl final : public Behaviour {
    ZK_TYPE(JoystickDirectControl)

    Ref<Joystick> joystick;
    Ref<Transform> character;
    float moveSpeed = 4;   // units a second at full deflection
    float turnSpeed = 120; // degrees a second at full deflection

    static void describe(TypeBuilder<JoystickDirectControl>& t);
    void update() override;
};

} // namespace zk
