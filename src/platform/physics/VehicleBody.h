#pragma once
// A road vehicle on the Rigidbody of its own object (the chassis): Bullet's raycast vehicle, each
// wheel a suspension ray cast down from its anchor. The wheels are listed front left, front
// right, rear left, rear right (the first two steer); anchors are in the chassis' local frame,
// scaled with it. Engine force drives the rear wheels, the front ones or both; brake acts on all.
// The chassis stays awake while it has a vehicle. Settings are read when the vehicle is built
// and again whenever one of them changes.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace zk {

template <class T> class TypeBuilder;
class PhysicsWorld;
struct VehicleSlot;

class VehicleBody final : public Component {
    ZK_TYPE(VehicleBody)
    std::vector<Vec3> wheelPositions{{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    float wheelRadius = 0.4f;
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 20;       // per unit of chassis mass
    float suspensionCompression = 4.4f;   // damping while compressing
    float suspensionRelaxation = 2.3f;    // damping while extending
    float maxSuspensionTravel = 0.5f;     // units
    float maxSuspensionForce = 6000;      // newtons a wheel
    float frictionSlip = 10.5f;           // grip before a wheel slides
    float rollInfluence = 0.1f;           // 0 keeps the chassis from rolling in turns
    bool frontWheelDrive = false;
    bool rearWheelDrive = true;

    static void describe(TypeBuilder<VehicleBody>& t);

    // Newtons at each driven wheel; negative reverses.
    void setEngineForce(float force) { engineForce_ = force; }
    // Bullet's brake: the friction impulse the wheels may use to stop, at each wheel.
    void setBrake(float brake) { brake_ = brake; }
    // Front wheels, degrees; positive turns right (towards +X).
    void setSteering(float degrees) { steering_ = degrees; }
    float engineForce() const { return engineForce_; }
    float brake() const { return brake_; }
    float steering() const { return steering_; }

    // Forward speed as of the last step (negative when reversing).
    float speedKmh() const { return speedKmh_; }
    int wheelCount() const { return static_cast<int>(wheels_.size()); }
    // The wheel's centre and its rotation (steering, then spin about its axle), in world space,
    // as of the last step; for wheel visuals. Out-of-range wheels give the chassis pose.
    Vec3 wheelPosition(int wheel) const;
    Quat wheelRotation(int wheel) const;
    bool wheelGrounded(int wheel) const;
    // False until the physics world has built the vehicle (it needs a dynamic Rigidbody).
    bool isReady() const { return slot_ != nullptr && !wheels_.empty(); }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    struct WheelState {
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        bool grounded = false;
    };
    PhysicsWorld* physics_ = nullptr;
    VehicleSlot* slot_ = nullptr;
    float engineForce_ = 0;
    float brake_ = 0;
    float steering_ = 0;
    float speedKmh_ = 0;
    std::vector<WheelState> wheels_;
};

} // namespace zk
