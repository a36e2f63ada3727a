#pragma once
// The vehicle kit's road car: drives its VehicleBody from the current driving controls while the
// car is active. Throttle forward accelerates; against the motion it brakes, and from standstill
// it reverses. Steering eases towards the wheel's lock so the car does not twitch.
#include "platform/core/Behaviour.h"
#include "platform/physics/VehicleBody.h"

namespace zk {

template <class T> class TypeBuilder;

class CarController final : public Behaviour {
    ZK_TYPE(CarController)
    float engineForce = 2600;   // newtons at full throttle
    float reverseForce = 1200;
    float brakeForce = 60;
    float maxSteer = 32;        // degrees of wheel lock
    float steerSpeed = 140;     // degrees a second
    float maxSpeedKmh = 110;

    static void describe(TypeBuilder<CarController>& t);
    void fixedUpdate() override;
    void onDisable() override;

private:
    float steer_ = 0;
};

} // namespace zk
