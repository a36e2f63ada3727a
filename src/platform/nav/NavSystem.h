#pragma once
// Navigation for a World: the scene's navigation mesh and the crowd of NavMeshAgents walking it.
// Add it with world.addSystem(&nav) before the agents are enabled; it must outlive its
// registration. Each frame, in animate(), it steers every agent (paths, avoidance, braking) and
// writes their objects' positions and headings.
//
// The mesh comes from buildForScene or prepareForScene (through the geometry collector, with a
// disk cache) or setNavMesh; agents enabled before there is a mesh join the crowd when it arrives. Clearing the
// scene drops every agent; the mesh stays until the next build replaces it.
#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class NavMeshAgent;

// How hard agents try to steer around each other: more samples cost more time a frame.
enum class NavAvoidance { None, Low, Medium, High };

class NavSystem final : public WorldSystem {
public:
    explicit NavSystem(NavSettings settings = {});
    ~NavSystem() override;
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    const NavSettings& settings() const { return settings_; }
    void setSettings(const NavSettings& s) { settings_ = s; }

    // Fills the geometry of the static world of a scene (floors, walls, buildings).
    void setGeometryCollector(std::function<void(World&, NavGeometry&)> collector);
    // Collects the scene's geometry, loads its mesh from `cacheDir` or builds it (an empty
    // directory: no cache), and puts every agent on it. False when no mesh came of it.
    bool buildForScene(World& world, const std::string& cacheDir);
    // What a scene load calls. A scene with navigation agents (on any object, active or not) or
    // a NavMeshSurface gets its mesh now, as buildForScene gives it; any other scene drops the
    // old mesh and goes without, until an agent joins: that agent's arrival builds the mesh, from
    // the geometry of that moment, and it walks at once. True when the scene has a mesh now.
    bool prepareForScene(World& world, const std::string& cacheDir);
    void setNavMesh(NavMesh mesh);
    const NavMesh& navMesh() const { return mesh_; }

    // Crowd slots. The crowd grows (doubling) when full; setting a capacity up front avoids the
    // regrowth, which costs the agents their paths in progress for a frame.
    int capacity() const { return capacity_; }
    void setCapacity(int maxAgents);
    // Agents in the crowd (enabled agents, once there is a mesh). Costs the capacity.
    int agentCount() const;
    void setAvoidance(NavAvoidance quality);
    NavAvoidance avoidance() const { return avoidance_; }

    void animate(World& world, float dt) override;
    void onSceneCleared(World& world) override;

private:
    friend class NavMeshAgent;
    struct Crowd;

    void join(NavMeshAgent& a);
    void leave(NavMeshAgent& a);
    void addToCrowd(NavMeshAgent& a, const Vec3& position);
    void removeFromCrowd(NavMeshAgent& a);
    bool place(NavMeshAgent& a, const Vec3& position); // re-seats the agent there
    bool requestDestination(NavMeshAgent& a, const Vec3& target);
    void resetPath(NavMeshAgent& a);
    bool warp(NavMeshAgent& a, const Vec3& position);
    // Hands the crowd the agent's parameters as they are now (at rest or not).
    void pushParams(NavMeshAgent& a);
    // Trims the crowd's work for an agent that came to rest without a goal, and restores it when
    // it is on its way again.
    void settle(NavMeshAgent& a);
    bool pathPending(const NavMeshAgent& a) const;
    bool isOnNavMesh(const NavMeshAgent& a) const;
    float remainingDistance(const NavMeshAgent& a) const;
    Vec3 velocity(const NavMeshAgent& a) const;
    void rebuildCrowd(int capacity);
    void writeBack(NavMeshAgent& a, float dt);
    // Notes the agent's transform as in step with the crowd.
    void markPlaced(NavMeshAgent& a);
    // The agent stands within its stopping distance of `goal` (on polygon `goalRef`), in a
    // straight line along the mesh.
    bool withinStoppingDistance(const NavMeshAgent& a, std::uint64_t goalRef, const Vec3& goal) const;
    // The same for an agent that arrived, remembering the answer while it and its goal stay put.
    bool stillWithinStoppingDistance(NavMeshAgent& a, std::uint64_t goalRef, const Vec3& goal);
    void arrive(NavMeshAgent& a);
    // Hands the agent's destination to the crowd, unless the crowd already heads there.
    void commitMove(NavMeshAgent& a);

    NavSettings settings_;
    std::function<void(World&, NavGeometry&)> collector_;
    NavMesh mesh_;
    bool buildOnJoin_ = false; // prepareForScene left the build to the first agent
    std::string buildOnJoinCacheDir_;
    std::unique_ptr<Crowd> crowd_;
    std::vector<NavMeshAgent*> members_; // every enabled agent, in or waiting for the crowd
    int capacity_ = 512;
    NavAvoidance avoidance_ = NavAvoidance::Medium;
    std::uint64_t frame_ = 0;
};

} // namespace zk
