/*
 * Lists a vehicle's settings and hands out wheel states, which are kept for PhysicsWorld, a friend
 * of the class, to fill in; no wheel motion is computed here. Enabling attaches the vehicle to the
 * world's PhysicsWorld if there is one, and disabling or destroying detaches it unless physics_ is
 * null.
 */
#include "platform/physics/VehicleBody.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace zk {

ZK_DEFINE_TYPE(VehicleBody, "VehicleBody")

void VehicleBody::describe(TypeBuilder<VehicleBody>& t) {
    // Engine force, brake and steering are left out of the list: they are controls set while
    // running, not settings.
    t.field("wheelPositions", &VehicleBody::wheelPositions);
    t.field("wheelRadius", &VehicleBody::wheelRadius);
    t.field("suspensionRestLength", &VehicleBody::suspensionRestLength);
    t.field("suspensionStiffness", &VehicleBody::suspensionStiffness);
    t.field("suspensionCompression", &VehicleBody::suspensionCompression);
    t.field("suspensionRelaxation", &VehicleBody::suspensionRelaxation);
    t.field("maxSuspensionTravel", &VehicleBody::maxSuspensionTravel);
    t.field("maxSuspensionForce", &VehicleBody::maxSuspensionForce);
    t.field("frictionSlip", &VehicleBody::frictionSlip);
    t.field("rollInfluence", &VehicleBody::rollInfluence);
    t.field("frontWheelDrive", &VehicleBody::frontWheelDrive);
    t.field("rearWheelDrive", &VehicleBody::rearWheelDrive);
}

Vec3 VehicleBody::wheelPosition(int wheel) const {
    // The range comes from wheels_, not wheelPositions, so while there are no wheel states even
    // index 0 falls back to the chassis pose.
    if (wheel < 0 || wheel >= wheelCount()) return transform().position();
    return wheels_[static_cast<std::size_t>(wheel)].position;
}

Quat VehicleBody::wheelRotation(int wheel) const {
    if (wheel < 0 || wheel >= wheelCount()) return transform().rotation();
    return wheels_[static_cast<std::size_t>(wheel)].rotation;
}

bool VehicleBody::wheelGrounded(int wheel) const {
    if (wheel < 0 || wheel >= wheelCount()) return false;
    return wheels_[static_cast<std::size_t>(wheel)].grounded;
}

void VehicleBody::onEnable() {
    if (auto* p = world().system<PhysicsWorld>()) p->attach(*this);
}

void VehicleBody::onDisable() {
    if (physics_) physics_->detach(*this);
}

void VehicleBody::onDestroy() {
    if (physics_) physics_->detach(*this);
}

} // namespace zk
