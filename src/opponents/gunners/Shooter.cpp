#include "opponents/gunners/Shooter.h"

#include "camera/CameraShake.h"
#include "combat/PlayerHealthSystem.h"
#include "controllers/TimeController.h"
#include "mission/CustomContoller.h"
#include "mission/ScoreMeter.h"
#include "opponents/gunners/FireController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/ui/Slider.h"

#include <array>
#include <limits>
#include <string_view>

namespace zk {

namespace {
// A rival is kept while it stays this close, however near another one comes.
constexpr float kKeepTargetDistance = 52;
// The player's Life is a fraction, not a count of lives: a gunner's damage is scaled down to it.
constexpr float kCastleDamageScale = 0.005f;
constexpr float kTankEffectRise = 2;
// How far a tank's explosion shakes the camera, how long and how hard (at its middle).
constexpr float kExplosionReach = 35;
constexpr float kExplosionShake = 0.6f;
constexpr float kExplosionJolt = 0.4f;
// Movement only while above this; between reaching it and dying a character stands still.
constexpr float kWalkingLives = 1;
constexpr float kHelperFarFromPlayer = 100;
constexpr float kHelperRunSpeed = 20;
constexpr float kHelperWalkSpeed = 10;

// Spawned police officers are never picked as a rival, though they still hide farther ones.
bool isSpawnedPolice(std::string_view name) {
    static constexpr std::array<std::string_view, 3> kPolice{"Police(Clone)", "Police1(Clone)", "Police2(Clone)"};
    for (std::string_view p : kPolice)
        if (name == p) return true;
    return false;
}
} // namespace

ZK_DEFINE_TYPE(Shooter, "Shooter")

void Shooter::describe(TypeBuilder<Shooter>& t) {
    t.field("dieEffect", &Shooter::dieEffect, Required);
    t.field("attackTag", &Shooter::attackTag);
    t.field("attackCastleTag", &Shooter::attackCastleTag);
    t.field("minAttackDistance", &Shooter::minAttackDistance);
    t.field("castleStoppingDistance", &Shooter::castleStoppingDistance);
    t.field("damage", &Shooter::damage);
    t.field("lives", &Shooter::lives);
    t.field("isMayPlayerisTank", &Shooter::isMayPlayerisTank);
    t.field("amIPlayerHelper", &Shooter::amIPlayerHelper);
    t.field("amIPolice", &Shooter::amIPolice);
    t.op("ApplyDamage", &Shooter::ApplyDamage);
    t.op("findClosestCastle", &Shooter::findClosestCastle);
    t.op("findCurrentTarget", &Shooter::findCurrentTarget);
}

void Shooter::start() {
    agent = getComponent<NavMeshAgent>();
    std::vector<Animator*> found;
    gameObject().getComponentsInChildren(found);
    animators.assign(found.begin(), found.end());

    health = &Ref<Transform>(transform().find("Health"))->gameObject();
    healthbar = &Ref<Transform>(health->transform().find("Healthbar"))->gameObject();
    health->setActive(false);
    Ref<Slider>(healthbar->getComponent<Slider>())->maxValue = lives;
    startLives = lives;

    findClosestCastle();
    gameManager = world().find("GameManager");
    targetName.clear();
    isPlayerHitted = false;
}

float Shooter::distanceTo(const Transform& t) const { return glm::distance(transform().position(), t.position()); }

void Shooter::findClosestCastle() {
    world().findAllWithTag(attackCastleTag, castles);
    float nearest = std::numeric_limits<float>::infinity();
    for (GameObject* o : castles) {
        const float d = distanceTo(o->transform());
        if (d < nearest) {
            nearest = d;
            castleAttackPosition = &o->transform();
        }
    }
    if (castle) castleAttackPosition = &castle->transform();
}

void Shooter::findCurrentTarget() {
    // Each nearer candidate in turn, in creation order, is taken unless the rival held is kept.
    // A rival kept is kept whatever the candidates: then there is nothing to scan for (which
    // spares most gunners of a battle a look at every rival every frame).
    if (currentTarget && distanceTo(*currentTarget) <= kKeepTargetDistance) return;
    // The scan skips a candidate on its squared distance, which never errs (the square root
    // keeps order), and works the distance out, as it always did, only for the few that may be
    // nearer. It ends at the first rival taken within the keeping distance: from then on the
    // rival is kept, so no later candidate could change it (the tag's list is walked in place,
    // not copied, for a battle's gunners that scan thousands of rivals).
    const Vec3 self = transform().position();
    float nearest = std::numeric_limits<float>::infinity();
    float nearestSquared = nearest;
    world().forEachWithTag(attackTag, [&](GameObject& o) {
        const Vec3 at = o.transform().position();
        const Vec3 v = at - self;
        const float squared = glm::dot(v, v);
        if (squared >= nearestSquared) return true;
        const float d = glm::distance(self, at);
        if (d >= nearest) return true;
        nearest = d;
        nearestSquared = squared;
        if (isSpawnedPolice(o.name())) return true;
        currentTarget = &o.transform();
        return d > kKeepTargetDistance; // the distance to the new rival, as just measured
    });
}

void Shooter::ApplyDamage(float dam) {
    lives -= dam;
    // A gunner that besieges nothing (a guard at its post) has no castle to credit.
    if (castleAttackPosition) targetName = castleAttackPosition->gameObject().name();
}

void Shooter::KnockOver(const GameObject& by) {
    lives = 0;
    targetName = by.name();
}

void Shooter::fetchAhead(bool near) const {
    if (near) {
        if (const NavMeshAgent* a = agent.get()) __builtin_prefetch(a);
        for (const Ref<Transform>* r : {&currentTarget, &castleAttackPosition})
            if (const Transform* t = r->get()) {
                __builtin_prefetch(reinterpret_cast<const char*>(t) + 64);
                __builtin_prefetch(reinterpret_cast<const char*>(t) + sizeof(Transform) - 1);
            }
        for (const Ref<Animator>& r : animators) Object::fetchAhead(r.handle());
        return;
    }
    const char* t = reinterpret_cast<const char*>(&transform());
    __builtin_prefetch(t + 64);
    __builtin_prefetch(t + sizeof(Transform) - 1);
    __builtin_prefetch(&gameObject());
    __builtin_prefetch(castles.data());
    __builtin_prefetch(animators.data());
    Object::fetchAhead(agent.handle());
    Object::fetchAhead(currentTarget.handle());
    Object::fetchAhead(castleAttackPosition.handle());
    Object::fetchAhead(gameManager.handle());
}

void Shooter::update() {
    if (!amIPlayerHelper) findClosestCastle();
    findCurrentTarget();
    // Counted before anything else this frame; the destroy waits for the end of the frame, so
    // the steps below still run once more.
    if (lives < 1) die();
    // Too hurt to walk, it stands where it is: the steps below no longer steer its agent, which
    // would walk on to where it was last sent, or its patrol would take it off at full speed.
    if (lives <= kWalkingLives && agent && !agent->isStopped()) agent->setIsStopped(true);
    if (lives != startLives) showHealth();
    if (engageRival()) return;
    if (amIPlayerHelper) {
        followPlayer();
        return;
    }
    if (engageCastle()) return;
    if (!currentTarget || distanceTo(*currentTarget) > minAttackDistance) resetAnimators(true);
}

void Shooter::die() {
    // Counted once, in this frame: a scene without a score meter or game manager must not keep
    // a dead character alive and counting again.
    isPlayerHitted = false;
    GameObject* manager = gameManager.get();
    if (!amIPlayerHelper) {
        if (ScoreMeter* score = manager ? manager->getComponent<ScoreMeter>() : nullptr) score->addScore(targetName);
        if (amIPolice) {
            ++TimeController::policeCounter;
        } else {
            // Both mission families count the kill; each reads its own counter.
            ++CustomContoller::enemyCounter;
            ++TimeController::enemyCounter;
        }
    }
    const Transform& self = transform();
    const Vec3 at = self.position() + Vec3(0, isMayPlayerisTank ? kTankEffectRise : 0, 0);
    if (dieEffect) world().instantiate(dieEffect, at, self.rotation(), manager ? &manager->transform() : nullptr);
    // A tank goes up in an explosion, felt by a camera near it.
    if (isMayPlayerisTank) CameraShake::shakeFrom(at, kExplosionReach, kExplosionShake, kExplosionJolt);
    world().destroy(gameObject());
}

void Shooter::showHealth() {
    health->setActive(true);
    const Camera* camera = Camera::main();
    if (camera) {
        // Faces the way the camera looks, so the bar reads flat on the screen.
        const Vec3 self = transform().position();
        health->transform().lookAt(2.0f * self - camera->transform().position());
    }
    Ref<Slider>(healthbar->getComponent<Slider>())->setValue(lives);
}

bool Shooter::engageRival() {
    if (!currentTarget) return false;
    const Transform& rival = *currentTarget;
    const float d = distanceTo(rival);
    if (d >= minAttackDistance) return false;
    if (lives > kWalkingLives) agent->setDestination(rival.position());
    if (d <= agent->stoppingDistance()) {
        faceFlat(rival.position());
        for (const Ref<Animator>& a : animators) {
            if (!a) continue;
            targetName = rival.gameObject().name();
            a->setBool("Attacking", true);
        }
        // Characters of other kinds that share the rivals' tag have no lives to lose.
        if (Shooter* victim = rival.gameObject().getComponent<Shooter>()) victim->lives -= damage * Time::deltaTime();
    } else {
        resetAnimators(false);
    }
    // A helper's frame ends with its rival; the others still look at their castle.
    return amIPlayerHelper;
}

bool Shooter::followPlayer() {
    if (CustomContoller::isGamePaused) return true;
    GameObject* player = world().findWithTag("Player");
    if (!player) return true;
    const Transform& p = player->transform();
    if (lives > kWalkingLives) agent->setDestination(p.position());
    const float d = distanceTo(p);
    if (d <= agent->stoppingDistance()) {
        resetAnimators(true);
    } else {
        agent->setSpeed(d >= kHelperFarFromPlayer ? kHelperRunSpeed : kHelperWalkSpeed);
        resetAnimators(false);
    }
    return true;
}

bool Shooter::engageCastle() {
    if (!castleAttackPosition) return false;
    const Transform& target = *castleAttackPosition;
    const float d = distanceTo(target);
    if (d >= castleStoppingDistance) return false;
    if (lives > kWalkingLives) agent->setDestination(target.position());
    const bool present = target.gameObject().activeInHierarchy();
    if (d <= agent->stoppingDistance() && present) {
        faceFlat(target.position());
        isPlayerHitted = true;
        setAttacking();
        if (!FireController::behiendTheHouse) {
            GameObject* manager = gameManager.get();
            if (auto* playerHealth = manager ? manager->getComponent<PlayerHealthSystem>() : nullptr) {
                // A player already down (a crash, say) was not shot dead.
                if (playerHealth->Life > 0) playerHealth->cause = PlayerHealthSystem::kShot;
                // No armour set (0) is the plain robot's, not a division by zero.
                const float armour = playerHealth->armour > 0 ? playerHealth->armour : 1.0f;
                playerHealth->Life -= damage * kCastleDamageScale * Time::deltaTime() / armour;
            }
        }
    } else {
        isPlayerHitted = false;
        // Out of reach it keeps its guard up; with the player gone it may stand about.
        resetAnimators(!present);
    }
    return true;
}

void Shooter::resetAnimators(bool canIdle) {
    for (const Ref<Animator>& a : animators) {
        if (!a) continue;
        a->setBool("canidle", canIdle);
        a->setBool("Attacking", false);
    }
}

void Shooter::setAttacking() {
    for (const Ref<Animator>& a : animators)
        if (a) a->setBool("Attacking", true);
}

void Shooter::faceFlat(const Vec3& at) {
    Transform& self = transform();
    const Vec3 from = self.position();
    const Vec3 flat(at.x, from.y, at.z);
    const Vec3 d = flat - from;
    if (glm::length(d) < 1e-6f) return;
    // Already facing it (a gunner standing at a standing target): the same rotation written again
    // would mark the gunner, and all it carries, as moved.
    const Quat q = lookRotation(d, Vec3(0, 1, 0));
    const Transform* parent = self.parent();
    if (glm::normalize(parent ? glm::inverse(parent->rotation()) * q : q) == self.localRotation()) return;
    self.lookAt(flat);
}

} // namespace zk
