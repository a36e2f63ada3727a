/*
 * Fires a bullet on a key press, limited by a reload time measured from the last shot. timetofire
 * holds the time of that shot, and start sets it too, so the reload also runs before the first
 * one.
 */
#include "opponents/gunners/EnemybulletShooter.h"

#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

namespace zk {

namespace {
constexpr float kReload = 0.5f;
constexpr float kMuzzleSpeed = 100;
} // namespace

ZK_DEFINE_TYPE(EnemybulletShooter, "EnemybulletShooter")

void EnemybulletShooter::describe(TypeBuilder<EnemybulletShooter>& t) {
    t.field("spawner", &EnemybulletShooter::spawner, Required);
    t.field("bullet", &EnemybulletShooter::bullet, Required);
}

void EnemybulletShooter::start() { timetofire = Time::time(); }

void EnemybulletShooter::update() {
    // A press during the reload is dropped, not queued: after a shot at 10 s, one at 10.5 s still
    // fails.
    if (!Input::getKeyDown(Key::Return) || Time::time() <= timetofire + kReload) return;
    GameObject* shot = world().instantiate(bullet, spawner->position(), spawner->rotation());
    if (auto* body = shot->getComponent<Rigidbody>()) body->setVelocity(shot->transform().forward() * kMuzzleSpeed);
    timetofire = Time::time();
}

} // namespace zk
