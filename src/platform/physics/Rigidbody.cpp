/*
 * Holds what scripts ask of a body until PhysicsWorld, a friend of the class, takes it up at a
 * step. Forces and torques add up over calls, while velocities and target poses are overwritten,
 * so the last call wins. Enabling attaches the body to the world's PhysicsWorld if there is one;
 * disabling or destroying detaches it.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace zk {

ZK_DEFINE_TYPE(Rigidbody, "Rigidbody")

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass);
    t.field("drag", &Rigidbody::drag);
    t.field("angularDrag", &Rigidbody::angularDrag);
    t.field("useGravity", &Rigidbody::useGravity);
    t.field("isKinematic", &Rigidbody::isKinematic);
    t.field("freezePositionX", &Rigidbody::freezePositionX);
    t.field("freezePositionY", &Rigidbody::freezePositionY);
    t.field("freezePositionZ", &Rigidbody::freezePositionZ);
    t.field("freezeRotationX", &Rigidbody::freezeRotationX);
    t.field("freezeRotationY", &Rigidbody::freezeRotationY);
    t.field("freezeRotationZ", &Rigidbody::freezeRotationZ);
}

void Rigidbody::setVelocity(const Vec3& v) {
    velocity_ = v;
    // Zero is a velocity a caller may well want, so the value alone could not show that one was
    // set.
    velocitySet_ = true;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    angularVelocity_ = w;
    angularVelocitySet_ = true;
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force: force_ += force; break;
    // Mass is taken as it is at the call: with mass 2, an acceleration of 3 adds 6 N, and a later
    // change of mass leaves that alone.
    case ForceMode::Acceleration: force_ += force * mass; break;
    case ForceMode::Impulse: impulse_ += force; break;
    case ForceMode::VelocityChange: impulse_ += force * mass; break;
    }
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    // Kept apart from torque_, since turning it into a torque takes the inertia, which is not at
    // hand here.
    case ForceMode::Acceleration: angularAccel_ += torque; break;
    case ForceMode::Impulse: torqueImpulse_ += torque; break;
    case ForceMode::VelocityChange: angularVelocityChange_ += torque; break;
    }
}

void Rigidbody::movePosition(const Vec3& position) {
    targetPosition_ = position;
    hasTargetPosition_ = true;
}

void Rigidbody::moveRotation(const Quat& rotation) {
    targetRotation_ = rotation;
    hasTargetRotation_ = true;
}

void Rigidbody::onEnable() {
    if (auto* p = world().system<PhysicsWorld>()) p->attach(*this);
}

void Rigidbody::onDisable() {
    if (physics_) physics_->detach(*this);
}

void Rigidbody::onDestroy() {
    if (physics_) physics_->detach(*this);
}

} // namespace zk
