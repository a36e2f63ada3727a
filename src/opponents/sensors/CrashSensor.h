#pragma once
// What the flying vehicle's crash sensors share. Each frame a sensor casts one ray from its own
// position (shifted by frontoffSets in world axes, so the shift does not turn with the vehicle)
// along one of its own axes. A ray that meets something tagged "crash" or "Enemy" kills the
// player outright and, the first time, blows the vehicle up. The kill repeats in every frame the
// ray keeps meeting such a thing, the vehicle gone or not: the sensor may outlive it. A
// criminal met while the vehicle goes fast enough to knock it over (its VehicleRam) is knocked
// over instead.
//
// Dead() is the scripted way to wreck the vehicle: the explosion inherits its velocity and
// tumbles off with a random spin.
//
// Either way the wreck raises TimeController::heliIsCrashed: in a timed mission, a helicopter
// brought down fails it.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/RaycastHit.h"

namespace zk {

class CrashSensor : public Behaviour {
public:
    Vec3 frontoffSets{0, 0, 0};
    Template Effect;
    Ref<GameObject> heli;

    void start() override;
    void update() override;

    void Dead();

protected:
    // The ray's direction in the sensor's own axes, and its length.
    CrashSensor(const Vec3& localDirection, float length) : direction_(localDirection), length_(length) {}

    template <class T> static void describeSensor(TypeBuilder<T>& t) {
        t.field("frontoffSets", &CrashSensor::frontoffSets);
        t.field("Effect", &CrashSensor::Effect, Required);
        t.field("heli", &CrashSensor::heli, Required);
        t.op("Dead", &CrashSensor::Dead);
    }

private:
    bool vehicleStillThere() const;

    Ref<GameObject> gameManager;
    RaycastHit hit;
    Vec3 direction_;
    float length_;
};

} // namespace zk
