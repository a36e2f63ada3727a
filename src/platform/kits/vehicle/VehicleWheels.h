#pragma once
// Puts a road car's wheel models where its VehicleBody's wheels are: each frame, after physics,
// wheel i takes the pose of the body's wheel i (suspension travel, steering and roll). The
// models are listed in the body's order (front left, front right, rear left, rear right); a
// wheel model's local X axis is its axle. Until the vehicle is built the models stay as placed.
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class VehicleWheels final : public Behaviour {
    ZK_TYPE(VehicleWheels)
    std::vector<Ref<Transform>> wheels;

    static void describe(TypeBuilder<VehicleWheels>& t);
    void lateUpdate() override;
};

} // namespace zk
