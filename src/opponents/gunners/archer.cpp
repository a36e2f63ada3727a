/*
 * Starts a shot when the attack cycle nears its end, then pushes the new arrow from lateUpdate().
 * The two steps share newArrow and addArrowForce: shoot() sets both, and lateUpdate() tries again
 * each frame until pushArrow() returns a value, which it keeps in shootingForce. The shooting flag
 * holds back a second sequence while the first one waits.
 */
#include "opponents/gunners/archer.h"

#include "opponents/gunners/ArrowLaunch.h"
#include "opponents/gunners/AttackCycle.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace zk {

namespace {
constexpr float kBlockSeconds = 0.5f;
constexpr float kPropFrom = 0.25f;
constexpr float kForwardPush = 55;
} // namespace

ZK_DEFINE_TYPE(archer, "archer")

void archer::describe(TypeBuilder<archer>& t) {
    t.field("arrow", &archer::arrow, Required);
    t.field("arrowSpawner", &archer::arrowSpawner, Required);
    t.field("animationArrow", &archer::animationArrow, Required);
    t.op("shoot", &archer::shoot);
}

void archer::start() { animator = getComponent<Animator>(); }

void archer::update() {
    if (attackCycleEnding(*animator) && !shooting) startSequence(shoot());
    const float f = cycleFraction(*animator);
    animationArrow->setActive(f > kPropFrom && f < kAttackCycleRelease);
}

Sequence archer::shoot() {
    shooting = true;
    newArrow = launchArrow(world(), arrow, arrowSpawner->position(), arrowSpawner->rotation(), gameObject());
    addArrowForce = true;
    // Holds off update(), which would otherwise start another shot in each frame of the cycle's
    // final stretch.
    co_await wait(kBlockSeconds);
    shooting = false;
}

void archer::lateUpdate() {
    if (!addArrowForce) return;
    if (const std::optional<float> d = pushArrow(gameObject(), newArrow, arrowSpawner, kForwardPush)) {
        shootingForce = *d;
        addArrowForce = false;
    }
}

void archer::onDisable() {
    // A shot cut short by switching the archer off would otherwise block it for good.
    stopAllSequences();
    shooting = false;
}

} // namespace zk
