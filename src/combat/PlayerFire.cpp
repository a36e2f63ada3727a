/*
 * Moves its object by a fixed step each frame and ends it on the first contact with a matching
 * tag, or when the timer set in start runs out. The tag decides whether an effect and damage come
 * first.
 */
#include "combat/PlayerFire.h"

#include "opponents/chasers/AnimalController.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace zk {

namespace {
constexpr float kLifetime = 5;
constexpr float kStepPerFrame = 20;
constexpr int kAnimalDamage = 10;
} // namespace

ZK_DEFINE_TYPE(PlayerFire, "PlayerFire")

void PlayerFire::describe(TypeBuilder<PlayerFire>& t) { t.field("hitParticle", &PlayerFire::hitParticle, Required); }

void PlayerFire::start() { world().destroy(gameObject(), kLifetime); }

void PlayerFire::update() { transform().translate(Vec3(0, 0, kStepPerFrame)); }

void PlayerFire::onTriggerEnter(Collider& other) {
    GameObject& met = other.gameObject();
    if (met.compareTag("ene1")) {
        Log::info("hurra!");
        world().destroy(gameObject());
    } else if (met.compareTag("animal")) {
        Log::info("hurra!");
        const Transform& self = transform();
        hitClone = world().instantiate(hitParticle, self.position(), self.rotation());
        // An object tagged as an animal but without this controller still gets the effect and ends
        // the projectile.
        if (auto* animal = met.getComponent<AnimalController>()) animal->lives -= kAnimalDamage;
        world().destroy(gameObject());
    }
}

} // namespace zk
