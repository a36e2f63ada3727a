#include "opponents/gunners/archer.h"

#include "opponents/projectiles/Arrow.h"
#include "opponents/gunners/AttackCycle.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace zk {

namespace {
constexpr float kBlockSeconds = 0.5f;
constexpr float kPropFrom = 0.25f;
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
    newArrow = world().instantiate(arrow, arrowSpawner->position(), arrowSpawner->rotation());
    if (auto* a = newArrow->getComponent<Arrow>()) a->arrowOwner = &gameObject();
    addArrowForce = true;
    co_await wait(kBlockSeconds);
    shooting = false;
}

void archer::lateUpdate() {
    if (!addArrowForce) return;
    Transform* target = gunnerTarget(gameObject());
    if (!target || !newArrow || !arrowSpawner) return;
    const Transform& self = transform();
    const float d = glm::distance(self.position(), target->position());
    shootingForce = d;
    const float rise = target->position().y - self.position().y;
    if (auto* body = newArrow->getComponent<Rigidbody>())
        body->addForce(self.transformDirection(Vec3(0, 12 * d + 45 * rise, 55 * d)));
    addArrowForce = false;
}

void archer::onDisable() {
    // A shot cut short by switching the archer off would otherwise block it for good.
    stopAllSequences();
    shooting = false;
}

} // namespace zk
