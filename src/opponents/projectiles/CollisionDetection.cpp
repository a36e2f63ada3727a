/*
 * Schedules the object's own destruction when something tagged "Bullet" hits it; the bullet itself
 * is left alone, and other collisions are ignored.
 */
#include "opponents/projectiles/CollisionDetection.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"

namespace zk {

namespace {
constexpr float kFallDelay = 0.8f;
} // namespace

ZK_DEFINE_TYPE(CollisionDetection, "CollisionDetection")

void CollisionDetection::onCollisionEnter(const Collision& collision) {
    if (collision.gameObject->compareTag("Bullet")) world().destroy(gameObject(), kFallDelay);
}

} // namespace zk
