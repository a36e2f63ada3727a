/*
 * Polls the health value each frame and, once it is at 0 or below, puts two effects where the
 * player stood, shakes the camera and destroys the player object. Apart from that, the trigger
 * callbacks switch the car button on and off. start has to find the object named GameManager
 * before the first update, because the health is read from it.
 */
#include "combat/PlayerDeath.h"

#include "camera/CameraShake.h"
#include "combat/PlayerHealthSystem.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace zk {

namespace {
constexpr float kDeathShakeReach = 35;
constexpr float kDeathShake = 0.8f;
constexpr float kDeathJolt = 0.5f;
} // namespace

ZK_DEFINE_TYPE(PlayerDeath, "PlayerDeath")

void PlayerDeath::describe(TypeBuilder<PlayerDeath>& t) {
    t.field("dieEffect", &PlayerDeath::dieEffect);
    t.field("blood", &PlayerDeath::blood);
    t.field("carPickButton", &PlayerDeath::carPickButton);
    t.field("isPickedKid", &PlayerDeath::isPickedKid);
}

void PlayerDeath::start() {
    isPickedKid = false;
    gameManager = world().find("GameManager");
}

void PlayerDeath::update() {
    if (gameManager->getComponent<PlayerHealthSystem>()->Life > 0) return;
    Transform& self = transform();
    const Vec3 at = self.position();
    const Quat facing = self.rotation();
    // The effects hang under the game manager, not under the player, so destroying the player
    // below does not take them along.
    Transform* parent = &gameManager->transform();
    world().instantiate(dieEffect, at, facing, parent);
    world().instantiate(blood, at + Vec3(0, 3, 0), facing, parent);
    // The player's own end: the camera on it feels it most.
    CameraShake::shakeFrom(at, kDeathShakeReach, kDeathShake, kDeathJolt);
    world().destroy(gameObject());
}

void PlayerDeath::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("car")) carPickButton->setActive(true);
}

void PlayerDeath::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag("car")) carPickButton->setActive(false);
}

} // namespace zk
