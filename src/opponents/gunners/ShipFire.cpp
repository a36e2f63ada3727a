/*
 * Releases a projectile near the end of an attack cycle, with a timed sequence spacing the shots.
 * update starts shoot, and the shooting flag they share keeps a second sequence from starting
 * until the wait is over.
 */
#include "opponents/gunners/ShipFire.h"

#include "opponents/gunners/AttackCycle.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace zk {

ZK_DEFINE_TYPE(ShipFire, "ShipFire")

void ShipFire::describe(TypeBuilder<ShipFire>& t) {
    t.field("arrowSpawner", &ShipFire::arrowSpawner, Required);
    t.field("animationArrow", &ShipFire::animationArrow, Required);
    t.field("fireRate", &ShipFire::fireRate);
    t.op("shoot", &ShipFire::shoot);
}

void ShipFire::start() { animator = getComponent<Animator>(); }

void ShipFire::update() {
    // The release window can last several frames: in a 2 s cycle it is the final 0.1 s. A fireRate
    // shorter than the window allows another shot in the same cycle.
    if (attackCycleEnding(*animator) && !shooting) startSequence(shoot());
}

Sequence ShipFire::shoot() {
    shooting = true;
    bullet = world().instantiate(animationArrow, arrowSpawner->position(), arrowSpawner->rotation());
    co_await wait(fireRate);
    shooting = false;
}

void ShipFire::onDisable() {
    // A shot cut short by switching the ship off would otherwise block it for good.
    stopAllSequences();
    shooting = false;
}

} // namespace zk
