#pragma once
// Flying-car controls: the stick (the control panel's joystick, or W/S and A/D) flies forward and
// turns; the climb and sink controls (held, or Space and Shift/Q) change height. The flying car
// moves its own Transform (a kinematic body, if any), at scaled time, and banks into turns.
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

    static void describe(TypeBuilder<FlyingCarController>& t);
    void update() override;

private:
    float bank_ = 0;
};

} // namespace zk
