#include "opponents/sensors/CrashSensor.h"

#include "combat/PlayerHealthSystem.h"
#include "combat/VehicleRam.h"
#include "controllers/TimeController.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/kits/vehicle/FlyingCarController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace zk {

namespace {
// Uniform over all orientations (Shoemake's method), so the wreck may tumble any way.
Quat randomRotation() {
    const float u1 = Random::value();
    const float a = 2 * kPi * Random::value();
    const float b = 2 * kPi * Random::value();
    const float s = std::sqrt(1 - u1);
    const float t = std::sqrt(u1);
    return glm::normalize(Quat(t * std::cos(b), s * std::sin(a), s * std::cos(a), t * std::sin(b)));
}
} // namespace

void CrashSensor::start() { gameManager = world().find("GameManager"); }

bool CrashSensor::vehicleStillThere() const {
    // A vehicle already on its way out does not blow up twice when two sensors hit in one frame.
    return heli && !heli->isDestroyQueued();
}

void CrashSensor::update() {
    // A car just called is still rising out of the street it was called in: what stands there
    // is not in its way yet.
    if (const auto* flying = heli ? heli->getComponent<FlyingCarController>() : nullptr; flying && flying->takingOff()) return;
    const Transform& self = transform();
    const Ray ray{self.position() + frontoffSets, glm::normalize(self.transformDirection(direction_))};
    if (!Physics::raycast(ray, length_, hit)) return;
    GameObject& met = *hit.gameObject;
    if (!met.compareTag("crash") && !met.compareTag("Enemy")) return;
    // Flown into at speed, a criminal goes down, not the car.
    if (auto* ram = heli ? heli->getComponent<VehicleRam>() : nullptr;
        ram && met.compareTag("Enemy") && ram->knocksOver(met))
        return;
    if (auto* health = gameManager->getComponent<PlayerHealthSystem>()) {
        health->Life = 0;
        health->cause = PlayerHealthSystem::kCrashed;
    }
    if (!vehicleStillThere()) return;
    const Transform& vehicle = heli->transform();
    world().instantiate(Effect, vehicle.position(), vehicle.rotation());
    world().destroy(*heli);
    TimeController::heliIsCrashed = true;
}

void CrashSensor::Dead() {
    if (Effect && vehicleStillThere()) {
        const Transform& vehicle = heli->transform();
        GameObject* wreck = world().instantiate(Effect, vehicle.position(), vehicle.rotation());
        auto* from = heli->getComponent<Rigidbody>();
        auto* to = wreck ? wreck->getComponent<Rigidbody>() : nullptr;
        if (from && to) {
            to->setVelocity(from->velocity());
            to->addTorque(eulerFromQuat(randomRotation()) * static_cast<float>(Random::range(100, 2000)));
        }
    }
    if (!vehicleStillThere()) return;
    world().destroy(*heli);
    TimeController::heliIsCrashed = true;
}

} // namespace zk
