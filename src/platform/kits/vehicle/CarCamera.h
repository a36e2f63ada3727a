#pragma once
// The vehicle kit's car camera: follows its target car from behind and above, easing towards
// the car's heading and position so a turn swings the view smoothly, and comes in front of the
// walls between it and the car (CameraProbe).
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/physics/CameraProbe.h"

namespace zk {

template <class T> class TypeBuilder;

class CarCamera final : public Behaviour {
    ZK_TYPE(CarCamera)
    Ref<Transform> target;  // the target car
    float distance = 8;
    float height = 3.2f;
    float lookHeight = 1.0f;
    float positionDamping = 6;
    float rotationDamping = 4;

    static void describe(TypeBuilder<CarCamera>& t);
    void setTarget(Ref<GameObject> car);
    void lateUpdate() override;
    void onEnable() override;

private:
    void snap();
    void snapProbe();
    bool snapped_ = false;
    float yaw_ = 0;
    CameraProbe probe_;
    bool probedLast_ = false;
    Vec3 eased_{0, 0, 0};
};

} // namespace zk
