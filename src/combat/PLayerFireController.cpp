#include "combat/PLayerFireController.h"

#include "combat/AimAssist.h"

#include "opponents/gunners/Shooter.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/kits/hud/Crosshair.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zk {

namespace {
constexpr float kAimRange = 250;
// Bullets appear ahead of the muzzle, clear of the gun's own model.
constexpr float kBulletLead = 2;
// Where on a standing enemy an assisted shot goes: at the gun's height above the ground, within
// the body (a criminal's is 2.2 tall).
constexpr float kBodyLow = 0.4f, kBodyHigh = 1.8f;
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
    t.field("fireRate", &PLayerFireController::fireRate);
    t.field("crosshair", &PLayerFireController::crosshair);
    t.op("Shoot", &PLayerFireController::Shoot);
}

// Being static, the flag outlives this object, so a new gun has to clear a finished level.
void PLayerFireController::start() { isDone = false; }

void PLayerFireController::update() {
    if (target) Log::write(LogLevel::Debug, target->name());
    // The offset is added in world axes; it does not turn with the muzzle.
    const Ray aim{bulletSpawner->position() + frontoffSets, bulletSpawner->forward()};
    // A miss leaves target and hitPoint as a pair; changing just one would put the impact of Shoot
    // in a place unrelated to its victim.
    if (!Physics::raycast(aim, kAimRange, hit)) return;
    target = hit.gameObject;
    hitPoint = hit.point;
}

PLayerFireController::AssistedAim PLayerFireController::assistedAim() const {
    static thread_local std::vector<GameObject*> enemies;
    static thread_local std::vector<AimAssist::Candidate> candidates, inCone;
    world().findAllWithTag("Enemy", enemies);
    candidates.clear();
    for (GameObject* e : enemies) {
        if (e->isDestroyQueued()) continue;
        if (const auto* gunner = e->getComponent<Shooter>(); gunner && (gunner->amIPlayerHelper || gunner->lives < 1))
            continue;
        candidates.push_back({e, e->transform().position()});
    }
    const Transform& body = transform();
    AimAssist::pick(body.position(), body.forward(), candidates, inCone);
    const Vec3 muzzle = bulletSpawner->position();
    const float gunHeight = muzzle.y - body.position().y;
    RaycastHit seen;
    // Seen when the first thing a ray from the muzzle meets on the way to it is that enemy: at the
    // gun's height above its feet, or else at its middle (where its origin is, for some).
    auto sees = [&](const GameObject& enemy, const Vec3& at) {
        const Vec3 to = at - muzzle;
        const float d = glm::length(to);
        if (d < 1e-3f || !Physics::raycast(Ray{muzzle, to / d}, d + 1, seen)) return false;
        for (const Transform* t = &seen.gameObject->transform(); t; t = t->parent())
            if (&t->gameObject() == &enemy) return true;
        return false;
    };
    // A muzzle pressed into a big enemy (a tank's hull) is inside it, where no ray meets it.
    static thread_local std::vector<Collider*> touching;
    Physics::overlapSphere(muzzle, 0.05f, touching);
    auto isPartOf = [](const GameObject& o, const GameObject& enemy) {
        for (const Transform* t = &o.transform(); t; t = t->parent())
            if (&t->gameObject() == &enemy) return true;
        return false;
    };
    for (const AimAssist::Candidate& c : inCone) {
        for (const Collider* k : touching)
            if (isPartOf(k->gameObject(), *c.object)) return {c.object, muzzle};
        if (sees(*c.object, c.position + Vec3(0, std::clamp(gunHeight, kBodyLow, kBodyHigh), 0)) ||
            sees(*c.object, c.position))
            return {c.object, seen.point};
    }
    return {};
}

void PLayerFireController::lateUpdate() {
    Crosshair* sight = crosshair.get();
    if (!sight || !bulletSpawner || !bulletSpawner->gameObject().activeInHierarchy()) return;
    if (AimAssist::enabled())
        if (const AssistedAim a = assistedAim()) return sight->aimAt(a.point, true);
    const Ray aim{bulletSpawner->position() + frontoffSets, bulletSpawner->forward()};
    RaycastHit now;
    if (Physics::raycast(aim, kAimRange, now)) return sight->aimAt(now.point, now.gameObject->compareTag("Enemy"));
    sight->aimAt(aim.origin + aim.direction * kAimRange, false);
}

void PLayerFireController::Shoot() {
    // Game time: the gun's pace holds whatever the frame rate, and a frozen game fires nothing new.
    const double now = Time::timeAsDouble();
    if (fireRate > 0 && now - lastShot_ < 1.0 / static_cast<double>(fireRate)) return;
    lastShot_ = now;
    if (AimAssist::enabled()) {
        if (const AssistedAim a = assistedAim()) {
            // The robot turns to it, and the shot goes to it.
            Transform& body = transform();
            const Vec3 to = a.enemy->transform().position() - body.position();
            if (to.x != 0 || to.z != 0) body.setEulerAngles({0, std::atan2(to.x, to.z) * kRad2Deg, 0});
            target = a.enemy;
            hitPoint = a.point;
        }
    }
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
