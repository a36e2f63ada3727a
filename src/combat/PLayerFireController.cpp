#include "combat/PLayerFireController.h"

#include "opponents/gunners/Shooter.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace zk {

namespace {
constexpr float kAimRange = 250;
// Bullets appear ahead of the muzzle, clear of the gun's own model.
constexpr float kBulletLead = 2;
} // namespace

ZK_DEFINE_TYPE(PLayerFireController, "PLayerFireController")

void PLayerFireController::describe(TypeBuilder<PLayerFireController>& t) {
    t.field("frontoffSets", &PLayerFireController::frontoffSets);
    t.field("bullet", &PLayerFireController::bullet, Required);
    t.field("ignition", &PLayerFireController::ignition, Required);
    t.field("hitParticle", &PLayerFireController::hitParticle, Required);
    t.field("dustParticle", &PLayerFireController::dustParticle, Required);
    t.field("bulletSpawner", &PLayerFireController::bulletSpawner, Required);
    t.field("damage", &PLayerFireController::damage);
    t.op("Shoot", &PLayerFireController::Shoot);
}

void PLayerFireController::start() { isDone = false; }

void PLayerFireController::update() {
    if (target) Log::write(LogLevel::Debug, target->name());
    const Ray aim{bulletSpawner->position() + frontoffSets, bulletSpawner->forward()};
    if (!Physics::raycast(aim, kAimRange, hit)) return;
    target = hit.gameObject;
    hitPoint = hit.point;
}

void PLayerFireController::Shoot() {
    const Vec3 muzzle = bulletSpawner->position();
    const Quat facing = bulletSpawner->rotation();
    bulletClone = world().instantiate(bullet, muzzle + kBulletLead * bulletSpawner->forward(), facing);
    ignitionClone = world().instantiate(ignition, muzzle, facing);
    GameObject* victim = target.get();
    if (!victim) return;
    const Quat surface = victim->transform().rotation();
    if (!victim->compareTag("Enemy")) {
        hitClone = world().instantiate(dustParticle, hitPoint, surface);
        return;
    }
    hitClone = world().instantiate(hitParticle, hitPoint, surface);
    if (auto* animator = victim->getComponent<Animator>()) animator->play("React");
    // The player's own helpers flinch but are not hurt.
    if (auto* gunner = victim->getComponent<Shooter>(); gunner && !gunner->amIPlayerHelper) gunner->ApplyDamage(damage);
}

void PLayerFireController::onTriggerEnter(Collider& other) {
    GameObject& met = other.gameObject();
    if (!met.compareTag("des")) return;
    isDone = true;
    world().destroy(met);
}

} // namespace zk
