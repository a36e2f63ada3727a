#pragma once
// A character that walks the navigation mesh: give it a destination and the scene's NavSystem
// steers it there around walls and other agents, moving its object along the ground and turning
// it toward its motion.
//
// Lifetime: while enabled on an active object it is a member of the crowd, placed at the
// object's position snapped to the mesh (onEnable); it leaves on onDisable/onDestroy and when the
// scene is cleared, losing its path. Its Transform stays the truth: when something else moves
// the object (a script, warp), the agent is re-placed there and keeps its destination.
// Without a NavSystem or a mesh near it, isOnNavMesh() is false and it stays put.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <limits>

namespace zk {

template <class T> class TypeBuilder;
class NavSystem;

class NavMeshAgent final : public Component {
    ZK_TYPE(NavMeshAgent)
public:
    static void describe(TypeBuilder<NavMeshAgent>& t);
    // What remainingDistance() answers while the distance is not known yet.
    static constexpr float kUnknownDistance = std::numeric_limits<float>::infinity();

    // Plans a path to the mesh point nearest `target`. False when the agent is off the mesh or
    // no mesh point is near the target.
    bool setDestination(const Vec3& target);
    // The point asked for last (snapped to the mesh).
    Vec3 destination() const { return destination_; }
    // Drops the path; the agent slows to a stop.
    void resetPath();
    // Puts the agent (and its object) at the mesh point nearest `position`, dropping its path.
    bool warp(const Vec3& position);

    bool hasPath() const;
    // A destination was given and its path is being searched.
    bool pathPending() const;
    // Along the path to the destination; kUnknownDistance while pending or without a path.
    float remainingDistance() const;
    Vec3 velocity() const;
    bool isOnNavMesh() const;
    bool isStopped() const { return stopped_; }
    // A stopped agent keeps its path and slows to a halt; un-stopping goes on along it.
    void setIsStopped(bool stopped);

    float speed() const { return speed_; }
    void setSpeed(float s);
    float angularSpeed() const { return angularSpeed_; } // degrees a second
    void setAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    float acceleration() const { return acceleration_; }
    void setAcceleration(float a);
    // The agent stops once the path left is this short.
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float d) { stoppingDistance_ = d < 0 ? 0 : d; }
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    // Slow down in time to stop at the stopping distance (else arrive at full speed).
    bool autoBraking() const { return autoBraking_; }
    void setAutoBraking(bool on) { autoBraking_ = on; }
    // Turn the object toward its motion.
    bool updateRotation() const { return updateRotation_; }
    void setUpdateRotation(bool on) { updateRotation_ = on; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class NavSystem;
    void paramsChanged();

    // Designer fields.
    float speed_ = 3.5f;
    float angularSpeed_ = 120;
    float acceleration_ = 8;
    float stoppingDistance_ = 0;
    float radius_ = 0.5f;
    float height_ = 2;
    bool autoBraking_ = true;
    bool updateRotation_ = true;

    // Crowd membership, kept by the NavSystem.
    NavSystem* system_ = nullptr;
    int member_ = -1;      // index among the system's members
    int crowdIndex_ = -1;  // slot in the crowd, -1 while there is no mesh
    std::uint32_t placedVersion_ = 0; // the Transform version the system last wrote
    Vec3 placedPosition_{0, 0, 0};    // and the position it had then
    Vec3 destination_{0, 0, 0};
    bool hasDestination_ = false;
    bool movePending_ = false;   // destination_ (on polygon moveRef_) is yet to reach the crowd
    std::uint64_t moveRef_ = 0;
    bool arrived_ = false;
    bool stopped_ = false;
    float speedLimit_ = -1;   // the speed last handed to the crowd
    bool resting_ = false;    // at rest without a goal: the crowd spares it its steering
    Vec3 writtenPosition_{0, 0, 0}; // the crowd position last written to the transform
    // The last look at whether the arrived agent stands within its stopping distance of holdGoal_.
    bool holdValid_ = false;
    Vec3 holdFrom_{0, 0, 0};
    Vec3 holdGoal_{0, 0, 0};
    float holdReach_ = 0;
    mutable float remainingCache_ = 0;
    mutable std::uint64_t remainingFrame_ = ~std::uint64_t(0);
};

} // namespace zk
