/*
 * Turns throttle and steering input into engine force, brake and wheel angle for the VehicleBody
 * on the same object, once per physics step. Without driving controls both inputs read zero, so
 * the light brake applies and the wheels centre. steer_ carries the wheel angle from step to step.
 */
#include "platform/kits/vehicle/CarController.h"

#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/kits/vehicle/DrivingControls.h"

#include <algorithm>
#include <cmath>

namespace zk {

ZK_DEFINE_TYPE(CarController, "CarController")

void CarController::describe(TypeBuilder<CarController>& t) {
    t.field("engineForce", &CarController::engineForce);
    t.field("reverseForce", &CarController::reverseForce);
    t.field("brakeForce", &CarController::brakeForce);
    t.field("maxSteer", &CarController::maxSteer);
    t.field("steerSpeed", &CarController::steerSpeed);
    t.field("maxSpeedKmh", &CarController::maxSpeedKmh);
}

void CarController::fixedUpdate() {
    VehicleBody* body = getComponent<VehicleBody>();
    if (!body) return;
    const DrivingControls* controls = DrivingControls::current();
    const float throttle = controls ? controls->throttle() : 0.0f;
    const float steerInput = controls ? controls->steer() : 0.0f;
    const float speed = body->speedKmh();
    float force = 0, brake = 0;
    if (throttle > 0.01f) {
        // The direction of travel decides: forward throttle at -20 km/h brakes, at 0 it drives,
        // and from maxSpeedKmh up it does neither.
        if (speed < -1) brake = brakeForce * throttle;
        else if (speed < maxSpeedKmh) force = engineForce * throttle;
    } else if (throttle < -0.01f) {
        // Reverse is capped at 40 % of the top speed, 44 km/h by default. Throttle is negative
        // here, so the force points backwards.
        if (speed > 1) brake = brakeForce * -throttle;
        else if (speed > -maxSpeedKmh * 0.4f) force = reverseForce * throttle;
    } else {
        brake = brakeForce * 0.05f; // rolling resistance: a released car slows down
    }
    body->setEngineForce(force);
    body->setBrake(brake);
    const float target = steerInput * maxSteer;
    const float step = steerSpeed * Time::fixedDeltaTime();
    // At 140 degrees a second and a 0.02 s step the angle moves at most 2.8 degrees, so full lock
    // of 32 takes 12 steps.
    steer_ += std::clamp(target - steer_, -step, step);
    body->setSteering(steer_);
}

void CarController::onDisable() {
    steer_ = 0;
    if (VehicleBody* body = getComponent<VehicleBody>()) {
        body->setEngineForce(0);
        body->setBrake(0);
        body->setSteering(0);
    }
}

} // namespace zk
