#pragma once
// Flying-car controls: the stick (the control panel's joystick, or W/S and A/D) flies forward and
// turns; the climb and sink controls (held, or Space and Shift/Q) change height. The flying car
// moves its own Transform (a kinematic body, if any), at scaled time, and banks into turns.
//
// Called from the ground it first takes off: it climbs on its own to takeOffHeight (a world
// height; 0 leaves it where it appears), so it does not start among the people in the street.
// The stick turns and flies it meanwhile; the climb and sink controls wait until it is up.
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/kits/joystick/Joystick.h"
#include "platform/ui/Selectable.h"

namespace zk {

template <class T> class TypeBuilder;

class FlyingCarController final : public Behaviour {
    ZK_TYPE(FlyingCarController)
    Ref<Joystick> joystick;
    Ref<Selectable> climb;
    Ref<Selectable> sink;
    Ref<Transform> body;     // the part that banks (optional)
    float speed = 18;        // units a second at full stick
    float turnSpeed = 70;    // degrees a second
    float climbSpeed = 7;
    float minHeight = 0.5f;
    float maxHeight = 60;
    bool keys = true;
    float takeOffHeight = 0;
    float takeOffSpeed = 14;  // units a second

    // Still climbing to its take-off height.
    bool takingOff() const { return takingOff_; }

    static void describe(TypeBuilder<FlyingCarController>& t);
    void onEnable() override;
    void update() override;

private:
    float bank_ = 0;
    bool takingOff_ = false;
};

} // namespace zk
