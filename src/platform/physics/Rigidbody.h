#pragma once
// A simulated body. The colliders on its object and on children without a Rigidbody of their own
// make its shape; its centre of mass is the object's origin. A dynamic body is moved by the
// simulation, which writes its pose into the Transform after each step; setting the Transform
// from a script teleports it (velocity kept). A kinematic body (isKinematic) is moved by scripts
// only: movePosition/moveRotation sweep it to a pose at the next step (pushing dynamic bodies as
// it goes), a Transform change teleports it.
//
// Forces and impulses are gathered and applied at the next fixed step, as in the usual engines:
// velocity() does not change until the step has run. Angular values are in radians.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zk {

template <class T> class TypeBuilder;
class PhysicsWorld;
struct BodySlot;

enum class ForceMode {
    Force,          // newtons, applied over the fixed step
    Acceleration,   // units/s², applied over the fixed step whatever the mass
    Impulse,        // newton-seconds, at once
    VelocityChange, // units/s, at once whatever the mass
};

class Rigidbody final : public Component {
    ZK_TYPE(Rigidbody)
    float mass = 1;
    float drag = 0;            // linear damping, per second
    float angularDrag = 0.05f; // angular damping, per second
    bool useGravity = true;
    bool isKinematic = false;
    // Constraints: freezing rotation on X and Z keeps a character upright.
    bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

    static void describe(TypeBuilder<Rigidbody>& t);

    Vec3 velocity() const { return velocity_; }
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(const Vec3& w);

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // Kinematic bodies: reach this pose at the next step. Dynamic bodies are teleported there.
    void movePosition(const Vec3& position);
    void moveRotation(const Quat& rotation);

    // A resting body falls asleep and costs nothing until something touches or pushes it.
    bool isSleeping() const { return sleeping_; }
    void wakeUp() { wakeRequested_ = true; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    BodySlot* slot_ = nullptr;

    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    bool velocitySet_ = false;
    bool angularVelocitySet_ = false;
    bool sleeping_ = false;
    bool wakeRequested_ = false;
    // Gathered for the next step.
    Vec3 force_{0, 0, 0};        // N
    Vec3 impulse_{0, 0, 0};      // N·s
    Vec3 torque_{0, 0, 0};       // N·m
    Vec3 angularAccel_{0, 0, 0}; // rad/s², scaled by the inertia at the step
    Vec3 torqueImpulse_{0, 0, 0};
    Vec3 angularVelocityChange_{0, 0, 0};
    bool hasTargetPosition_ = false;
    bool hasTargetRotation_ = false;
    Vec3 targetPosition_{0, 0, 0};
    Quat targetRotation_{1, 0, 0, 0};
};

} // namespace zk
