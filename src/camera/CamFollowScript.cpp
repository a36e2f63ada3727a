/*
 * A looping tween, started once, carries the object along its path, while each update only adjusts
 * the rotation towards the target.
 */
#include "camera/CamFollowScript.h"

#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/tween/Tween.h"

namespace zk {

namespace {
constexpr float kPathSeconds = 200;
constexpr float kTurnRate = 2;
} // namespace

ZK_DEFINE_TYPE(CamFollowScript, "CamFollowScript")

void CamFollowScript::describe(TypeBuilder<CamFollowScript>& t) { t.field("target", &CamFollowScript::target); }

void CamFollowScript::start() {
    Tween::moveAlongPath(gameObject(), "camFollow", {.time = kPathSeconds, .loop = LoopMode::Loop});
}

void CamFollowScript::update() {
    Transform& self = transform();
    const Vec3 toTarget = target->transform().position() - self.position();
    // Standing on the target leaves no direction to look in.
    if (glm::length(toTarget) < 1e-6f) return;
    const Quat wanted = lookRotation(toTarget);
    // Each frame covers a share of the turn still left: at 0.02 s that is 2 * 0.02, or 4 percent.
    // The clamp stops a frame longer than half a second from overshooting.
    self.setRotation(glm::slerp(self.rotation(), wanted, clamp01(kTurnRate * Time::deltaTime())));
}

} // namespace zk
