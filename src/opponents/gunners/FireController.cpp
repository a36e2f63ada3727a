#include "opponents/gunners/FireController.h"

#include "opponents/gunners/ArrowLaunch.h"
#include "opponents/gunners/AttackCycle.h"
#include "opponents/gunners/Shooter.h"
#include "opponents/projectiles/bulletCollision.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace zk {

namespace {
constexpr float kBarrelLookAhead = 10;
constexpr float kForwardPush = 105;
} // namespace

ZK_DEFINE_TYPE(FireController, "FireController")

void FireController::describe(TypeBuilder<FireController>& t) {
    t.field("arrow", &FireController::arrow, Required);
    t.field("arrowSpawner", &FireController::arrowSpawner, Required);
    t.field("animationArrow", &FireController::animationArrow, Required);
    t.field("fireRate", &FireController::fireRate);
    t.field("amITank", &FireController::amITank);
    t.field("frontoffSets", &FireController::frontoffSets);
    t.op("shoot", &FireController::shoot);
}

void FireController::start() {
    behiendTheHouse = false;
    animator = getComponent<Animator>();
}

void FireController::fetchAhead(bool near) const {
    if (!near) Object::fetchAhead(animator.handle());
    else if (const Animator* a = animator.get()) __builtin_prefetch(a);
}

void FireController::update() {
    if (!amITank) {
        if (attackCycleEnding(*animator) && !shooting) startSequence(shoot());
        return;
    }
    const Ray barrel{arrowSpawner->position() + frontoffSets, arrowSpawner->forward()};
    if (!Physics::raycast(barrel, kBarrelLookAhead, hit)) return hold(false);
    const bool ready = attackCycleEnding(*animator) && !shooting && !hit.gameObject->compareTag("gunShop");
    if (ready) startSequence(shoot());
    // The player is behind the house only for a tank that strikes at it and whose barrel meets
    // something else: far off, or with the player in plain sight, a wall shields no one.
    const Shooter* gunner = getComponent<Shooter>();
    const Transform* castle = gunner ? gunner->castleAttackPosition.get() : nullptr;
    const bool striking = gunner && gunner->isPlayerHitted && castle;
    hold(!ready && striking && !hit.gameObject->transform().isChildOf(*castle));
}

void FireController::hold(bool held) {
    const std::int64_t frame = Time::frameCount();
    if (held) {
        behiendTheHouse = true;
        heldInFrame = frame;
    } else if (heldInFrame != frame) {
        behiendTheHouse = false;
    }
}

Sequence FireController::shoot() {
    shooting = true;
    const Vec3 at = arrowSpawner->position();
    const Quat facing = arrowSpawner->rotation();
    bullet = world().instantiate(animationArrow, at, facing);
    if (auto* b = bullet->getComponent<bulletCollision>()) b->arrowOwner = &gameObject();
    newArrow = launchArrow(world(), arrow, at, facing, gameObject());
    addArrowForce = true;
    co_await wait(fireRate);
    shooting = false;
}

void FireController::lateUpdate() {
    if (!addArrowForce) return;
    if (const std::optional<float> d = pushArrow(gameObject(), newArrow, arrowSpawner, kForwardPush)) {
        shootingForce = *d;
        addArrowForce = false;
    }
}

void FireController::onDisable() {
    // A launch cut short by switching the gunner off would otherwise leave it unable to fire
    // again once it is back.
    stopAllSequences();
    shooting = false;
    // A tank gone (killed, or the scene unloaded) holds nothing: the others say again next frame.
    if (amITank) behiendTheHouse = false;
}

} // namespace zk
