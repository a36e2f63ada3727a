/*
 * Melee runs on two tracks that share currentTarget. Every update chooses the opponent and lets
 * the player flinch from its attack, while Punch, Punch2 and Kick arm a limb, start an animation
 * and turn the player. The blow itself is settled later, in onCollisionEnter, which checks the
 * player's animation state rather than which attack was asked for.
 */
#include "combat/FightController.h"

#include "mission/CustomContoller.h"
#include "opponents/chasers/AnimalController.h"
#include "opponents/gunners/Shooter.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

#include <limits>

namespace zk {

namespace {
constexpr float kKeepTargetDistance = 5;
// Where the player aims its blow on the opponent: the wolf strikes high, the robot low.
constexpr float kWolfAim = 1.7f;
constexpr float kRobotAim = -0.35f;
constexpr int kAnimalBlow = 5;

Animator* animatorOf(const GameObject& o) { return o.getComponent<Animator>(); }

// Matches the current state by tag or by name. A missing animator counts as not being in the
// state, so without one the player neither flinches nor lands a blow.
bool inState(const Animator* a, bool byTag, const char* what) {
    if (!a) return false;
    const AnimatorStateInfo s = a->currentState();
    return byTag ? s.isTag(what) : s.isName(what);
}

void setCollider(GameObject& limb, bool on) {
    if (auto* c = limb.getComponent<Collider>()) c->setEnabled(on);
}
} // namespace

ZK_DEFINE_TYPE(FightController, "FightController")

void FightController::describe(TypeBuilder<FightController>& t) {
    // Player and the three limbs are dereferenced without a check further down, so they have to be
    // set before any attack.
    t.field("Player", &FightController::Player, Required);
    t.field("rightHand", &FightController::rightHand, Required);
    t.field("leftHand", &FightController::leftHand, Required);
    t.field("foot", &FightController::foot, Required);
    t.field("byteEffect", &FightController::byteEffect, Required);
    t.field("punchSound", &FightController::punchSound);
    t.field("kickSound", &FightController::kickSound);
    t.field("reactSound", &FightController::reactSound);
    t.field("attackTag", &FightController::attackTag);
    t.field("blow", &FightController::blow);
    t.op("Punch", &FightController::Punch);
    t.op("Punch2", &FightController::Punch2);
    t.op("Kick", &FightController::Kick);
}

// May be null; each use checks it, so an object without a source fights silently.
void FightController::start() { audio = getComponent<AudioSource>(); }

void FightController::update() {
    findCurrentTarget();
    reactToBlows();
}

float FightController::distanceFromPlayer(const Transform& t) const {
    return glm::distance(t.position(), Player->transform().position());
}

void FightController::findCurrentTarget() {
    world().findAllWithTag(attackTag, Targets);
    float nearest = std::numeric_limits<float>::infinity();
    for (GameObject* o : Targets) {
        const float d = distanceFromPlayer(o->transform());
        if (d >= nearest) continue;
        nearest = d;
        // A target within 5 units is kept even if a nearer one turns up, which stops the player
        // from flicking between opponents. This holds within a single pass too: starting with
        // none, distances of 8, 4 and 3 select 8, then 4, and pass over 3. When the search finds
        // nobody, the previous target stays.
        if (!currentTarget || distanceFromPlayer(*currentTarget) > kKeepTargetDistance) currentTarget = &o->transform();
    }
}

// Nothing here clears isPlayerHitted, so the reaction starts again on each update in which the
// flag, the opponent's "Attacking" state and the player's "idle" tag all hold.
void FightController::reactToBlows() {
    if (!currentTarget || CustomContoller::isRiflePicked) return;
    GameObject& opponent = currentTarget->gameObject();
    const Shooter* gunner = opponent.getComponent<Shooter>();
    if (!gunner || !gunner->isPlayerHitted) return;
    if (!inState(animatorOf(opponent), false, "Attacking")) return;
    Animator* player = animatorOf(*Player);
    if (!inState(player, true, "idle")) return;
    if (auto* voice = opponent.getComponent<AudioSource>()) voice->playOneShot(punchSound);
    player->play("React");
    if (auto* voice = Player->getComponent<AudioSource>()) voice->playOneShot(reactSound);
}

void FightController::faceTarget(float heightOffset) {
    // Targets are kept up to 5 units but faced only below 4, so a blow at 4.5 plays without
    // turning the player.
    if (!currentTarget || distanceFromPlayer(*currentTarget) >= kFaceWithin) return;
    Player->transform().lookAt(currentTarget->position() + Vec3(0, heightOffset, 0));
}

// Sets all three colliders on every call, so arming one limb disarms whichever struck before. The
// armed limb stays on after the blow, until the next strike.
void FightController::strike(bool right, bool left, bool kick) {
    setCollider(*rightHand, right);
    setCollider(*leftHand, left);
    setCollider(*foot, kick);
}

void FightController::Punch(bool isWolf) {
    strike(true, false, false);
    if (Animator* a = animatorOf(*Player)) a->play("Attacking");
    if (audio) audio->playOneShot(punchSound);
    faceTarget(isWolf ? kWolfAim : kRobotAim);
}

void FightController::Punch2(bool isWolf) {
    // The wolf's second punch is the same paw as its first.
    if (!isWolf) strike(false, true, false);
    if (Animator* a = animatorOf(*Player)) a->play("Punch2");
    if (audio) audio->playOneShot(punchSound);
    faceTarget(isWolf ? kWolfAim : kRobotAim);
}

void FightController::Kick() {
    strike(false, false, true);
    if (Animator* a = animatorOf(*Player)) a->play("Kick");
    if (audio) audio->playOneShot(kickSound);
    faceTarget(kRobotAim);
}

// Spawns one effect per contact point, turned like the collider that was hit and parented to
// "GameManager" when the world has one, otherwise to nothing.
void FightController::spawnHitEffects(const Collision& collision) {
    GameObject* manager = world().find("GameManager");
    const Quat facing = collision.collider->transform().rotation();
    for (const ContactPoint& p : collision.contacts)
        world().instantiate(byteEffect, p.point, facing, manager ? &manager->transform() : nullptr);
}

void FightController::onCollisionEnter(const Collision& collision) {
    GameObject& other = *collision.gameObject;
    const bool enemy = other.compareTag("Enemy");
    if (!enemy && !other.compareTag("animal")) return;
    // Without this check, merely bumping into an opponent would cost it lives, since a limb's
    // collider stays on between blows.
    if (!inState(animatorOf(*Player), true, "Action")) return;
    spawnHitEffects(collision);
    if (enemy) {
        if (Animator* a = animatorOf(other)) a->play("React");
        if (audio) audio->playOneShot(reactSound);
        // Lives drop once per collision, however many contact points it has: with a blow of 7, 20
        // lives become 13. An enemy without a Shooter still reacts but loses nothing.
        if (auto* gunner = other.getComponent<Shooter>()) gunner->lives -= blow;
    } else if (auto* animal = other.getComponent<AnimalController>()) {
        animal->lives -= kAnimalBlow;
    }
}

} // namespace zk

