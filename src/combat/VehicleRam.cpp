#include "combat/VehicleRam.h"

#include "opponents/gunners/Shooter.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"

namespace zk {
namespace {
// A character's position is at its feet; its body reaches this far up.
constexpr float kBodyHeight = 1.8f;
} // namespace

ZK_DEFINE_TYPE(VehicleRam, "VehicleRam")

void VehicleRam::describe(TypeBuilder<VehicleRam>& t) {
    t.field("minSpeed", &VehicleRam::minSpeed);
    t.field("margin", &VehicleRam::margin);
}

void VehicleRam::onEnable() {
    // A vehicle called to where the player stands has not driven there.
    placed_ = false;
    speed_ = 0;
}

void VehicleRam::update() {
    const Vec3 at = transform().position();
    const float dt = Time::deltaTime();
    if (!placed_) {
        placed_ = true;
        last_ = at;
        return;
    }
    if (dt <= 0) return; // paused: nothing moved
    speed_ = glm::length(at - last_) / dt;
    last_ = at;
    if (speed_ < minSpeed) return;
    world().findAllWithTag(kTag, found_);
    for (GameObject* o : found_)
        if (o && reaches(*o)) knocksOver(*o);
}

Shooter* VehicleRam::knockable(GameObject& character) {
    auto* s = character.getComponent<Shooter>();
    return s && !s->isMayPlayerisTank && !s->amIPlayerHelper ? s : nullptr;
}

bool VehicleRam::knocksOver(GameObject& character) {
    if (speed_ < minSpeed) return false;
    Shooter* s = knockable(character);
    if (!s) return false;
    if (s->lives >= 1) s->KnockOver(gameObject());
    return true;
}

bool VehicleRam::reaches(const GameObject& character) const {
    const auto* box = gameObject().getComponent<BoxCollider>();
    const Vec3 centre = box ? box->center() : Vec3(0, 0, 0);
    const Vec3 half = (box ? box->size() : Vec3(1, 1, 1)) * 0.5f;
    const Transform& self = transform();
    // The body as a segment from the feet up, in the vehicle's frame.
    const Vec3 feet = self.inverseTransformPoint(character.transform().position()) - centre;
    const Vec3 head = self.inverseTransformPoint(character.transform().position() + Vec3(0, kBodyHeight, 0)) - centre;
    const Vec3 lo = glm::min(feet, head), hi = glm::max(feet, head);
    return hi.x >= -half.x - margin && lo.x <= half.x + margin && hi.z >= -half.z - margin && lo.z <= half.z + margin &&
           hi.y >= -half.y && lo.y <= half.y;
}

} // namespace zk
