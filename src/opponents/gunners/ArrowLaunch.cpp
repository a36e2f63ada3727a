/*
 * Spawns an arrow and later gives it a single push scaled to its target's distance and height. The
 * two steps are separate calls: the caller keeps the arrow from launchArrow and repeats pushArrow
 * until it returns a distance.
 */
#include "opponents/gunners/ArrowLaunch.h"

#include "opponents/gunners/AttackCycle.h"
#include "opponents/projectiles/Arrow.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace zk {

Ref<GameObject> launchArrow(World& world, const Template& arrow, const Vec3& at, const Quat& facing,
                            GameObject& owner) {
    Ref<GameObject> made = world.instantiate(arrow, at, facing);
    if (auto* a = made->getComponent<Arrow>()) a->arrowOwner = &owner;
    return made;
}

std::optional<float> pushArrow(const GameObject& gunner, const Ref<GameObject>& arrow,
                               const Ref<Transform>& spawner, float forwardPerUnit) {
    Transform* target = gunnerTarget(gunner);
    if (!target || !arrow || !spawner) return std::nullopt;
    const Transform& self = gunner.transform();
    const float d = glm::distance(self.position(), target->position());
    const float rise = target->position().y - self.position().y;
    // With the target 30 units across and 40 up, d is 50 and rise 40, so the upward force is 600 +
    // 1800 = 2400. An arrow without a Rigidbody gets no push, yet the distance is still returned.
    if (auto* body = arrow->getComponent<Rigidbody>())
        body->addForce(self.transformDirection(Vec3(0, 12 * d + 45 * rise, forwardPerUnit * d)));
    return d;
}

} // namespace zk
