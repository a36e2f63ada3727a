/*
 * Launches a projectile near the end of an attack animation cycle. Outside tank mode, update
 * checks the animator every frame and starts shoot, which places two objects at the spawner's pose
 * and then keeps `shooting` set for `fireRate` seconds. That flag stops the next frames of the
 * same cycle from launching again.
 */
#include "opponents/FireController.h"

#include "platform/anim/Animator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

#include <cmath>

namespace zk {

namespace {
constexpr float kCycleEnd = 0.95f;

// The whole part of the time counts finished loops, so 2.97 gives 0.97, which is past `kCycleEnd`,
// while 3.10 gives 0.10.
float cycleFraction(const Animator& a) { return std::fmod(a.currentState().normalizedTime, 1.0f); }
} // namespace

ZK_DEFINE_TYPE(FireController, "FireController")

void FireController::describe(TypeBuilder<FireController>& t) {
    t.field("arrow", &FireController::arrow);
    t.field("arrowSpawner", &FireController::arrowSpawner);
    t.field("animationArrow", &FireController::animationArrow);
    t.field("fireRate", &FireController::fireRate);
    t.field("amITank", &FireController::amITank);
    t.field("frontoffSets", &FireController::frontoffSets);
    t.op("shoot", &FireController::shoot);
}

void FireController::start() {
    behiendTheHouse = false;
    animator = getComponent<Animator>();
}

bool FireController::readyToLaunch() const {
    return animator->getBool("Attacking") && cycleFraction(*animator) >= kCycleEnd && !shooting;
}

void FireController::update() {
    if (!amITank) {
        if (readyToLaunch()) startSequence(shoot());
        return;
    }
}

void FireController::lateUpdate() {}

void FireController::onDisable() {
    // A launch cut short by switching the gunner off would otherwise leave it unable to fire
    // again once it is back.
    stopAllSequences();
    shooting = false;
}

Sequence FireController::shoot() {
    shooting = true;
    const Vec3 at = arrowSpawner->position();
    const Quat facing = arrowSpawner->rotation();
    bullet = world().instantiate(animationArrow, at, facing);
    newArrow = world().instantiate(arrow, at, facing);
    addArrowForce = true;
    // This is the wait between shots, so a larger `fireRate` fires more slowly.
    co_await wait(fireRate);
    shooting = false;
}

} // namespace zk
