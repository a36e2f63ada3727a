/*
 * Moves the object along its local z axis by frame time, and destroys it once the real-time clock
 * has run kLifetime past the value taken in start().
 */
#include "opponents/projectiles/Bullet.h"

#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

namespace zk {

namespace {
constexpr double kLifetime = 2;
constexpr float kSpeed = 0.8f;
} // namespace

ZK_DEFINE_TYPE(Bullet, "Bullet")

void Bullet::start() { startTime = Time::realtimeAsDouble(); }

void Bullet::update() {
    if (Time::realtimeAsDouble() - startTime >= kLifetime) {
        world().destroy(gameObject());
        return;
    }
    transform().translate(Vec3(0, 0, kSpeed * Time::deltaTime()));
}

} // namespace zk
