#include "opponents/projectiles/Arrow.h"

#include "camera/CameraShake.h"
#include "opponents/gunners/Shooter.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace zk {

namespace {
constexpr float kLifetime = 5;
// A hit on the player: three frames of small jolts.
constexpr float kHitShake = 0.15f;
constexpr float kHitJolt = 0.08f;
} // namespace

ZK_DEFINE_TYPE(Arrow, "Arrow")

void Arrow::describe(TypeBuilder<Arrow>& t) { t.field("arrowOwner", &Arrow::arrowOwner); }

void Arrow::start() { world().destroy(gameObject(), kLifetime); }

bool Arrow::sticksIn(const GameObject& met) const {
    if (arrowOwner.get() == &met) return false;
    if (met.compareTag("Enemy") || met.compareTag("Knight")) return true;
    // A gunner's shell stops at the castle it besieges too (an enemy's: the player).
    const Shooter* gunner = arrowOwner ? arrowOwner->getComponent<Shooter>() : nullptr;
    return gunner && !gunner->amIPlayerHelper && !gunner->attackCastleTag.empty() &&
           met.compareTag(gunner->attackCastleTag);
}

void Arrow::onTriggerEnter(Collider& other) {
    GameObject& met = other.gameObject();
    if (sticksIn(met)) {
        // A shell that stops in the player is a hit he feels.
        if (met.compareTag("Player") && !met.getComponent<Shooter>()) CameraShake::startShake(kHitShake, kHitJolt);
        if (auto* body = getComponent<Rigidbody>()) {
            body->setVelocity(Vec3(0.0f));
            body->isKinematic = true;
        }
        transform().setParent(&met.transform());
    } else if (met.compareTag("Battle ground")) {
        world().destroy(gameObject());
    }
}

} // namespace zk
