#pragma once
// The crowd that walks NavSystem's agents over one navigation mesh: each agent's corridor of
// polygons to its target (planned a little each step, long paths through a queue), the corners it
// steers by, separation from its neighbours, avoidance of them and of the walls near it, and
// pushing apart where agents overlap. Internal to the navigation module: NavSystem owns one per
// mesh, and the mesh must outlive it (the mesh never changes under a crowd).
//
// Each agent's neighbours are the nearest few within its query range, found on a grid of the
// agents' positions rebuilt every step: however dense the crowd, the nearest are the ones found.
// Slots are indices from 0 to capacity() - 1; a removed agent's slot is reused.
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>

namespace zk {

class NavMesh;

using NavPolyRef = std::uint64_t;

enum class CrowdTarget : std::uint8_t {
    None,            // no goal: the agent stands (or coasts to a halt)
    Failed,          // no way to the goal was found
    Valid,           // walking a corridor to the goal (all of it, or the part found so far)
    Requesting,      // asked for; planned at the next step
    WaitingForQueue, // the quick plan fell short; waits for the path queue
    WaitingForPath,  // in the path queue
};

struct CrowdParams {
    float radius = 0.5f;
    float height = 2;
    float maxAcceleration = 8;
    float maxSpeed = 3.5f;
    float queryRange = 6;              // neighbours and walls within this are looked at
    float pathOptimizationRange = 15;  // how far ahead a straighter line is looked for
    float separationWeight = 2;
    bool anticipateTurns = true;
    bool separate = true;
    bool optimizeVisibility = true;
    bool optimizeTopology = true;
    int avoidance = -1; // avoidance preset, 0 .. kMaxAvoidancePresets - 1; -1: none
};

class NavCrowd {
public:
    static constexpr int kMaxNeighbours = 6;
    static constexpr int kMaxCorners = 4;
    static constexpr int kMaxAvoidancePresets = 4;
    // Adaptive velocity sampling: `divs` samples on each of `rings` rings around the velocity
    // wanted, refined `depth` times around the best; velBias pulls the rings toward it.
    struct AvoidancePreset {
        float velBias = 0.4f;
        int divs = 7, rings = 2, depth = 5;
    };

    // `maxRadius`: the largest agent the crowd expects; it sizes the placement search.
    NavCrowd(const NavMesh& mesh, int capacity, float maxRadius);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;
    // False when the mesh or the memory for the crowd was missing: nothing else may be called.
    bool isValid() const;

    int capacity() const;
    int activeCount() const;
    void setAvoidancePreset(int index, const AvoidancePreset& preset);

    // Places an agent at the mesh point nearest `position`; -1 when the crowd is full. An agent
    // with no mesh near it joins standing, not walking.
    int add(const Vec3& position, const CrowdParams& params);
    void remove(int agent);
    const CrowdParams& params(int agent) const;
    void setParams(int agent, const CrowdParams& params);

    // Heads for `target` on polygon `ref` (0: fails at once).
    void requestMove(int agent, NavPolyRef ref, const Vec3& target);
    // Drops the goal; the agent coasts to a halt.
    void resetMove(int agent);
    // The walls about the agent are gathered again at its next step.
    void resetBoundary(int agent);

    void update(float dt);
    // A crowd of at least `fromWalkers` walking agents shares its steering among at most `most`
    // threads besides the caller's (-1: as many as suit the machine, 0: none). The step comes out
    // the same either way.
    void setWorkers(int most, int fromWalkers);

    bool active(int agent) const;
    bool walking(int agent) const; // on the mesh
    Vec3 position(int agent) const;
    Vec3 velocity(int agent) const;
    void setVelocity(int agent, const Vec3& v);
    CrowdTarget target(int agent) const;
    NavPolyRef targetRef(int agent) const;
    Vec3 targetPosition(int agent) const;
    // The corners ahead on the corridor, as of the last step.
    int cornerCount(int agent) const;
    Vec3 corner(int agent, int index) const;
    bool cornersReachEnd(int agent) const; // the last corner is the corridor's end
    NavPolyRef firstPoly(int agent) const;
    NavPolyRef lastPoly(int agent) const;
    Vec3 corridorEnd(int agent) const;
    // Along the corridor from the agent to its end, corner to corner; -1 when it cannot be told.
    float corridorLength(int agent) const;
    // A straight walk along the mesh from the agent reaches `goal` (on polygon `goalRef`).
    bool inPlainSight(int agent, NavPolyRef goalRef, const Vec3& goal) const;
    // The mesh point nearest `target` within `extents`, and its polygon; false when there is none.
    bool findNearest(const Vec3& target, const Vec3& extents, NavPolyRef& ref, Vec3& nearest) const;
    // The neighbours found at the last step, nearest first.
    int neighbourCount(int agent) const;
    int neighbour(int agent, int index) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zk
