#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <chrono>
#include <cmath>
#include <limits>

namespace zk {
namespace {

// Closer than this to the end counts as there: the crowd's own slowdown only approaches it.
constexpr float kArriveEpsilon = 0.05f;
// Braking plans on this share of the acceleration, leaving room for the crowd's one-frame lag.
constexpr float kBrakeShare = 0.8f;
// Braking plans to stop this much inside the stopping distance (a tenth of it at most), so the
// agent comes to rest within it, not on its rim: whatever measures its reach from where it stands
// (a gunner striking within its stopping distance, in a straight line from a mesh that lies a
// voxel above the ground) must find it inside.
constexpr float kStopInside = 0.1f;
// An outside move shorter than this is no move: the crowd's position stands.
constexpr float kMovedSquared = 1e-8f;
// A destination this close to the current one is the same destination.
constexpr float kSameDestinationSquared = 1e-6f;

Vec3 searchExtents(const NavMeshAgent& a) {
    const float h = std::max(2.0f, a.radius() * 4);
    return {h, std::max(4.0f, a.height() * 2), h};
}

bool completePath(const NavCrowd& crowd, int i) {
    return crowd.target(i) == CrowdTarget::Valid && crowd.lastPoly(i) == crowd.targetRef(i);
}

bool pending(CrowdTarget t) {
    return t == CrowdTarget::Requesting || t == CrowdTarget::WaitingForQueue || t == CrowdTarget::WaitingForPath;
}

// Distance along the agent's next corners: exact when they reach the end of its corridor, a
// lower bound otherwise.
float cornerDistance(const NavCrowd& crowd, int i, bool& reachesEnd) {
    float d = 0;
    Vec3 from = crowd.position(i);
    for (int k = 0; k < crowd.cornerCount(i); ++k) {
        const Vec3 c = crowd.corner(i, k);
        d += glm::length(c - from);
        from = c;
    }
    reachesEnd = crowd.cornersReachEnd(i);
    return d;
}

bool asksForMesh(const GameObject& o) {
    if (o.getComponent<NavMeshAgent>() || o.getComponent<NavMeshSurface>()) return true;
    for (const Transform* c : o.transform().children())
        if (asksForMesh(c->gameObject())) return true;
    return false;
}

} // namespace

struct NavSystem::Crowd {
    Crowd(const NavMesh& mesh, int capacity, float largest) : crowd(mesh, capacity, largest), maxRadius(largest) {}
    NavCrowd crowd;
    float maxRadius; // of the agents the crowd is made for

    // The mesh point nearest a target, as the crowd's query finds it. The same few targets (the
    // player everyone besieges, the rivals, patrol points) are asked for by every agent every
    // frame; the answers hold as long as the mesh, which this crowd lives no longer than.
    struct Nearest {
        NavPolyRef ref = 0;
        Vec3 point{0, 0, 0};
    };
    using Key = std::array<std::uint32_t, 6>; // target and extents, bit for bit
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::uint64_t h = 1469598103934665603ull;
            for (std::uint32_t v : k) h = (h ^ v) * 1099511628211ull;
            return static_cast<std::size_t>(h);
        }
    };
    std::unordered_map<Key, Nearest, KeyHash> nearest;
    static constexpr std::size_t kMaxNearest = 4096; // targets that move leave stale answers

    bool findNearest(const Vec3& target, const Vec3& ext, NavPolyRef& ref, Vec3& out) {
        Key k;
        std::memcpy(k.data(), &target.x, 3 * sizeof(float));
        std::memcpy(k.data() + 3, &ext.x, 3 * sizeof(float));
        auto it = nearest.find(k);
        if (it == nearest.end()) {
            if (nearest.size() >= kMaxNearest) nearest.clear();
            Nearest n;
            if (!crowd.findNearest(target, ext, n.ref, n.point)) n.ref = 0;
            it = nearest.emplace(k, n).first;
        }
        ref = it->second.ref;
        out = it->second.point;
        return ref != 0;
    }
};

NavSystem::NavSystem(NavSettings settings) : settings_(settings) {}

NavSystem::~NavSystem() {
    for (NavMeshAgent* a : members_) {
        a->system_ = nullptr;
        a->member_ = a->crowdIndex_ = -1;
    }
}

void NavSystem::setGeometryCollector(std::function<void(World&, NavGeometry&)> collector) {
    collector_ = std::move(collector);
}

bool NavSystem::buildForScene(World& world, const std::string& cacheDir) {
    NavGeometry geometry;
    if (collector_) collector_(world, geometry);
    if (geometry.empty()) {
        setNavMesh(NavMesh());
        return false;
    }
    const auto t0 = std::chrono::steady_clock::now();
    NavMesh mesh = NavMesh::loadOrBuild(geometry, settings_, cacheDir);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (mesh.isValid())
        Log::info("navmesh: {} tiles, {} polygons {} in {:.1f} ms", mesh.tileCount(), mesh.polygonCount(),
                  mesh.fromCache() ? "loaded" : "built", ms);
    const bool ok = mesh.isValid();
    setNavMesh(std::move(mesh));
    return ok;
}

bool NavSystem::prepareForScene(World& world, const std::string& cacheDir) {
    for (const GameObject* root : world.roots())
        if (asksForMesh(*root)) return buildForScene(world, cacheDir);
    setNavMesh(NavMesh());
    buildOnJoin_ = true;
    buildOnJoinCacheDir_ = cacheDir;
    return false;
}

void NavSystem::setNavMesh(NavMesh mesh) {
    buildOnJoin_ = false;
    // The old crowd points into the old mesh: it goes first.
    for (NavMeshAgent* a : members_) a->crowdIndex_ = -1;
    crowd_.reset();
    mesh_ = std::move(mesh);
    rebuildCrowd(capacity_);
}

void NavSystem::setCapacity(int maxAgents) {
    maxAgents = std::max({1, maxAgents, static_cast<int>(members_.size())});
    if (maxAgents == capacity_) return;
    rebuildCrowd(maxAgents);
}

int NavSystem::agentCount() const {
    if (!crowd_) return 0;
    // Counted in the crowd itself, so that a slot the bookkeeping lost would show.
    int n = 0;
    for (int i = 0; i < crowd_->crowd.capacity(); ++i) n += crowd_->crowd.active(i);
    return n;
}

void NavSystem::setAvoidance(NavAvoidance quality) {
    avoidance_ = quality;
    if (!crowd_) return;
    for (NavMeshAgent* a : members_) pushParams(*a);
}

// A new crowd of `capacity` slots on the current mesh, holding every member where it stands.
void NavSystem::rebuildCrowd(int capacity) {
    struct Carry {
        NavMeshAgent* agent;
        Vec3 position;
        Vec3 velocity;
    };
    std::vector<Carry> carried;
    carried.reserve(members_.size());
    for (NavMeshAgent* a : members_) {
        Carry c{a, a->transform().position(), Vec3(0)};
        if (crowd_ && a->crowdIndex_ >= 0) {
            c.position = crowd_->crowd.position(a->crowdIndex_);
            c.velocity = crowd_->crowd.velocity(a->crowdIndex_);
        }
        a->crowdIndex_ = -1;
        carried.push_back(c);
    }
    crowd_.reset();
    capacity_ = std::max(capacity, static_cast<int>(members_.size()));
    if (!mesh_.isValid()) return;

    auto crowd = std::make_unique<Crowd>(mesh_, capacity_, std::max(1.0f, settings_.agentRadius * 2));
    if (!crowd->crowd.isValid()) {
        Log::error("navigation: cannot make a crowd of {} agents", capacity_);
        return;
    }
    // Adaptive sampling around each agent's velocity; more rings and depth look further ahead.
    const int presets[3][3] = {{5, 1, 1}, {5, 2, 2}, {7, 2, 3}}; // divs, rings, depth
    for (int i = 0; i < 3; ++i) crowd->crowd.setAvoidancePreset(i, {0.5f, presets[i][0], presets[i][1], presets[i][2]});
    crowd_ = std::move(crowd);
    for (const Carry& c : carried) {
        if (c.agent->crowdIndex_ >= 0) continue;
        addToCrowd(*c.agent, c.position);
        if (c.agent->crowdIndex_ < 0) continue;
        crowd_->crowd.setVelocity(c.agent->crowdIndex_, c.velocity);
        if (c.agent->hasDestination_ && !c.agent->arrived_) requestDestination(*c.agent, c.agent->destination_);
    }
}

void NavSystem::join(NavMeshAgent& a) {
    if (a.system_ == this) return;
    a.system_ = this;
    a.member_ = static_cast<int>(members_.size());
    a.hasDestination_ = a.arrived_ = a.movePending_ = false;
    members_.push_back(&a);
    // The first agent of a scene that had none: the mesh now, which seats every member.
    if (!crowd_ && buildOnJoin_) buildForScene(a.world(), buildOnJoinCacheDir_);
    else if (crowd_) addToCrowd(a, a.transform().position());
}

void NavSystem::leave(NavMeshAgent& a) {
    if (a.system_ != this) return;
    removeFromCrowd(a);
    const auto i = static_cast<std::size_t>(a.member_);
    members_[i] = members_.back();
    members_[i]->member_ = a.member_;
    members_.pop_back();
    a.system_ = nullptr;
    a.member_ = -1;
    a.hasDestination_ = a.arrived_ = false;
}

void NavSystem::addToCrowd(NavMeshAgent& a, const Vec3& position) {
    if (!crowd_) return;
    if (crowd_->crowd.capacity() <= crowd_->crowd.activeCount()) {
        // Full: a bigger crowd, which re-adds this agent with the rest.
        rebuildCrowd(capacity_ * 2);
        if (a.crowdIndex_ >= 0) return;
    }
    Vec3 at = position;
    mesh_.nearestPoint(position, at, searchExtents(a));
    a.speedLimit_ = a.stopped_ ? 0 : a.speed_;
    a.resting_ = false;
    a.holdValid_ = false;
    a.writtenPosition_ = Vec3(std::numeric_limits<float>::quiet_NaN()); // the first step writes
    a.crowdIndex_ = crowd_->crowd.add(at, CrowdParams{});
    pushParams(a);
    markPlaced(a);
}

void NavSystem::removeFromCrowd(NavMeshAgent& a) {
    if (crowd_ && a.crowdIndex_ >= 0) crowd_->crowd.remove(a.crowdIndex_);
    a.crowdIndex_ = -1;
    a.movePending_ = false;
}

void NavSystem::pushParams(NavMeshAgent& a) {
    if (!crowd_ || a.crowdIndex_ < 0) return;
    CrowdParams p;
    p.radius = a.radius_;
    p.height = a.height_;
    p.maxAcceleration = a.acceleration_;
    p.maxSpeed = a.stopped_ ? 0 : std::min(a.speed_, a.speedLimit_ < 0 ? a.speed_ : a.speedLimit_);
    p.pathOptimizationRange = a.radius_ * 30;
    p.separationWeight = 2;
    if (a.resting_) {
        // At rest without a goal there is nothing to steer for: the others steer round it, and
        // only an agent pressing into it, within the two radii, can move it.
        p.queryRange = a.radius_ + crowd_->maxRadius;
    } else {
        p.queryRange = a.radius_ * 12;
        if (avoidance_ != NavAvoidance::None) p.avoidance = static_cast<int>(avoidance_) - 1;
    }
    crowd_->crowd.setParams(a.crowdIndex_, p);
}

bool NavSystem::place(NavMeshAgent& a, const Vec3& position) {
    if (!crowd_) return false;
    removeFromCrowd(a);
    addToCrowd(a, position);
    return isOnNavMesh(a);
}

bool NavSystem::requestDestination(NavMeshAgent& a, const Vec3& target) {
    if (!isOnNavMesh(a)) return false;
    NavPolyRef ref = 0;
    Vec3 goal;
    if (!crowd_->findNearest(target, searchExtents(a), ref, goal)) return false;
    // Behaviours give their destination again every frame (a gunner after its target). The same
    // one keeps the path under way, and keeps an agent that stopped short of it standing.
    const Vec3 change = goal - a.destination_;
    if (a.hasDestination_ && glm::dot(change, change) <= kSameDestinationSquared) {
        const CrowdTarget t = crowd_->crowd.target(a.crowdIndex_);
        if (!a.arrived_ && (a.movePending_ || t == CrowdTarget::Valid || pending(t))) return true;
        if (a.arrived_ && stillWithinStoppingDistance(a, ref, goal)) return true;
    }
    // A walk there would end where it began; asked for every frame, it would step the agent a
    // frame closer each time, all the way onto the goal.
    const bool there = withinStoppingDistance(a, ref, goal);
    // The crowd hears of it when it steps: behaviours may change their mind within a frame (a
    // patrol, then a rival, then the castle), and only the last word is planned for.
    a.movePending_ = !there;
    a.moveRef_ = ref;
    a.destination_ = goal;
    a.hasDestination_ = true;
    a.remainingFrame_ = ~std::uint64_t(0);
    a.arrived_ = false;
    if (there) arrive(a);
    return true;
}

void NavSystem::commitMove(NavMeshAgent& a) {
    a.movePending_ = false;
    if (a.crowdIndex_ < 0) return;
    NavCrowd& crowd = crowd_->crowd;
    const int i = a.crowdIndex_;
    // The goal the crowd is already walking to (asked for again after a change of mind this
    // frame) keeps its path, as the same destination asked for again always does.
    const bool heading = crowd.target(i) == CrowdTarget::Valid || pending(crowd.target(i));
    if (heading && crowd.targetRef(i) == a.moveRef_) {
        const Vec3 d = crowd.targetPosition(i) - a.destination_;
        if (glm::dot(d, d) <= kSameDestinationSquared) return;
    }
    crowd.requestMove(i, a.moveRef_, a.destination_);
}

bool NavSystem::withinStoppingDistance(const NavMeshAgent& a, std::uint64_t goalRef, const Vec3& goal) const {
    const Vec3 from = crowd_->crowd.position(a.crowdIndex_);
    const float reach = std::max(a.stoppingDistance_, kArriveEpsilon);
    const float dx = goal.x - from.x, dz = goal.z - from.z;
    if (dx * dx + dz * dz > reach * reach) return false;
    // Only in plain sight along the mesh: round a wall the path is longer than the straight line.
    return crowd_->crowd.inPlainSight(a.crowdIndex_, goalRef, goal);
}

bool NavSystem::stillWithinStoppingDistance(NavMeshAgent& a, std::uint64_t goalRef, const Vec3& goal) {
    // An agent standing where it stood at the last look, at the same goal, is still there: a
    // besieging crowd asks this of every one of its members every frame.
    const Vec3 from = crowd_->crowd.position(a.crowdIndex_);
    if (a.holdValid_ && from == a.holdFrom_ && goal == a.holdGoal_ && a.stoppingDistance_ == a.holdReach_) return true;
    a.holdValid_ = withinStoppingDistance(a, goalRef, goal);
    a.holdFrom_ = from;
    a.holdGoal_ = goal;
    a.holdReach_ = a.stoppingDistance_;
    return a.holdValid_;
}

void NavSystem::arrive(NavMeshAgent& a) {
    // There: stop asking to move; the crowd brakes at the agent's acceleration.
    a.movePending_ = false;
    crowd_->crowd.resetMove(a.crowdIndex_);
    a.arrived_ = true;
    a.speedLimit_ = a.speed_;
    pushParams(a);
}

void NavSystem::resetPath(NavMeshAgent& a) {
    a.hasDestination_ = a.arrived_ = false;
    a.movePending_ = false;
    if (crowd_ && a.crowdIndex_ >= 0) crowd_->crowd.resetMove(a.crowdIndex_);
}

bool NavSystem::warp(NavMeshAgent& a, const Vec3& position) {
    a.hasDestination_ = a.arrived_ = false;
    if (!place(a, position)) return false;
    const Vec3 at = crowd_->crowd.position(a.crowdIndex_);
    a.transform().setPosition(at);
    markPlaced(a);
    return true;
}

bool NavSystem::pathPending(const NavMeshAgent& a) const {
    if (!crowd_ || a.crowdIndex_ < 0 || !a.hasDestination_) return false;
    return a.movePending_ || pending(crowd_->crowd.target(a.crowdIndex_));
}

bool NavSystem::isOnNavMesh(const NavMeshAgent& a) const {
    if (!crowd_ || a.crowdIndex_ < 0) return false;
    return crowd_->crowd.walking(a.crowdIndex_);
}

Vec3 NavSystem::velocity(const NavMeshAgent& a) const {
    if (!crowd_ || a.crowdIndex_ < 0) return Vec3(0);
    return crowd_->crowd.velocity(a.crowdIndex_);
}

float NavSystem::remainingDistance(const NavMeshAgent& a) const {
    if (!crowd_ || a.crowdIndex_ < 0 || !a.hasDestination_) return NavMeshAgent::kUnknownDistance;
    const NavCrowd& crowd = crowd_->crowd;
    const int i = a.crowdIndex_;
    if (a.arrived_) {
        // Arrival counts from kArriveEpsilon, so that "remaining <= stoppingDistance" holds for a
        // stopping distance of 0 too.
        const float d = glm::length(a.destination_ - crowd.position(i));
        return d <= kArriveEpsilon ? 0 : d;
    }
    if (a.movePending_ || crowd.target(i) != CrowdTarget::Valid) return NavMeshAgent::kUnknownDistance;
    if (a.remainingFrame_ == frame_) return a.remainingCache_;
    bool reachesEnd = false;
    float d = cornerDistance(crowd, i, reachesEnd);
    if (!reachesEnd) {
        // The corners stop short of the end: walk the whole corridor.
        const float whole = crowd.corridorLength(i);
        if (whole >= 0) d = whole;
    }
    // A corridor that stops short of the goal (a long path still being extended, or an
    // unreachable goal) leaves at least the straight line from its end.
    if (crowd.lastPoly(i) != crowd.targetRef(i)) d += glm::length(a.destination_ - crowd.corridorEnd(i));
    a.remainingCache_ = d;
    a.remainingFrame_ = frame_;
    return d;
}

void NavSystem::animate(World& world, float dt) {
    (void)world;
    ++frame_;
    if (!crowd_ || dt <= 0) return;
    NavCrowd& crowd = crowd_->crowd;
    // Objects moved by something else since our last write are re-seated where they now are.
    for (NavMeshAgent* a : members_) {
        Transform& t = a->transform();
        if (a->crowdIndex_ < 0 || t.version() == a->placedVersion_) continue;
        const Vec3 moved = t.position() - a->placedPosition_;
        if (glm::dot(moved, moved) <= kMovedSquared) {
            // Only turned (a gunner facing its target): it walks on from where it is, keeping its
            // speed and its path; seating it afresh would cost a path search every frame.
            a->placedVersion_ = t.version();
            continue;
        }
        const bool resume = a->hasDestination_ && !a->arrived_;
        place(*a, t.position());
        markPlaced(*a);
        if (resume) requestDestination(*a, a->destination_);
    }
    for (NavMeshAgent* a : members_) {
        if (a->movePending_) commitMove(*a);
        if (a->crowdIndex_ >= 0) settle(*a);
    }
    crowd.update(dt);
    // The agents and their transforms lie all over memory: they are fetched a few turns ahead,
    // and so are the transforms' children, which a move marks moved (a gunner has four, each a
    // wait of its own otherwise): first the list of them, then their flags.
    const std::size_t n = members_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 12 < n) __builtin_prefetch(members_[i + 12]);
        if (i + 8 < n) {
            const char* t = reinterpret_cast<const char*>(&members_[i + 8]->transform());
            __builtin_prefetch(t);
            __builtin_prefetch(t + 64);
            __builtin_prefetch(t + sizeof(Transform) - 1); // the dirty flag and the version are last
        }
        if (i + 4 < n) __builtin_prefetch(members_[i + 4]->transform().children().data());
        if (i + 2 < n)
            for (const Transform* c : members_[i + 2]->transform().children()) {
                const char* t = reinterpret_cast<const char*>(c);
                __builtin_prefetch(t + 128);
                __builtin_prefetch(t + sizeof(Transform) - 1);
            }
        NavMeshAgent* a = members_[i];
        if (a->crowdIndex_ >= 0) writeBack(*a, dt);
    }
}

void NavSystem::writeBack(NavMeshAgent& a, float dt) {
    const NavCrowd& crowd = crowd_->crowd;
    const int i = a.crowdIndex_;
    if (!crowd.walking(i)) return;

    if (a.hasDestination_ && !a.arrived_ && completePath(crowd, i)) {
        bool reachesEnd = false;
        const float left = cornerDistance(crowd, i, reachesEnd);
        if (reachesEnd && left <= std::max(a.stoppingDistance_, kArriveEpsilon)) {
            arrive(a);
        } else if (a.autoBraking_) {
            // Never faster than lets it stop just inside the stopping distance.
            const float stopAt = a.stoppingDistance_ - std::min(kStopInside, 0.1f * a.stoppingDistance_);
            const auto brakeFrom = [&](float ahead) {
                return std::sqrt(2 * kBrakeShare * a.acceleration_ * std::max(0.0f, ahead - stopAt));
            };
            float brake = brakeFrom(left);
            // Short of the end, the corners' length is only a lower bound of the path left: the
            // whole path decides, or the agent would crawl past every turn.
            if (!reachesEnd && brake < a.speed_) brake = brakeFrom(remainingDistance(a));
            const float limit = std::min(a.speed_, std::max(brake, 0.05f * a.speed_));
            if (std::fabs(limit - a.speedLimit_) > 0.01f * a.speed_ + 1e-4f) {
                a.speedLimit_ = limit;
                pushParams(a);
            }
        }
    }

    Transform& t = a.transform();
    const Vec3 pos = crowd.position(i);
    const Vec3 v = crowd.velocity(i);
    const float flatSpeed = std::sqrt(v.x * v.x + v.z * v.z);
    const bool turning = a.updateRotation_ && flatSpeed > 0.05f;
    // Where the crowd left the agent standing, and nothing else moved it, the object stays as it
    // is: not marked moved, so neither its children nor its colliders are looked at again.
    if (!turning && pos == a.writtenPosition_ && t.version() == a.placedVersion_) return;
    Quat rot = t.rotation();
    if (turning) {
        const Vec3 f = rot * Vec3(0, 0, 1);
        const float current = std::atan2(f.x, f.z) * kRad2Deg;
        const float wanted = std::atan2(v.x, v.z) * kRad2Deg;
        const float maxTurn = a.angularSpeed_ * dt;
        const float turn = std::clamp(deltaAngle(current, wanted), -maxTurn, maxTurn);
        rot = glm::angleAxis(turn * kDeg2Rad, Vec3(0, 1, 0)) * rot;
    }
    t.setPositionAndRotation(pos, rot);
    a.writtenPosition_ = pos;
    markPlaced(a);
}

void NavSystem::settle(NavMeshAgent& a) {
    NavCrowd& crowd = crowd_->crowd;
    const int i = a.crowdIndex_;
    const bool rest = crowd.target(i) == CrowdTarget::None && crowd.velocity(i) == Vec3(0);
    if (rest == a.resting_) return;
    a.resting_ = rest;
    pushParams(a);
    // Back on its way: the walls about it are gathered again, as far as it looks.
    if (!rest) crowd.resetBoundary(i);
}

void NavSystem::markPlaced(NavMeshAgent& a) {
    // Reading the position cleans the transform, so that the next outside move shows in version().
    a.placedPosition_ = a.transform().position();
    a.placedVersion_ = a.transform().version();
}

void NavSystem::onSceneCleared(World& world) {
    (void)world;
    for (NavMeshAgent* a : members_) {
        a->system_ = nullptr;
        a->member_ = a->crowdIndex_ = -1;
        a->hasDestination_ = a->arrived_ = a->movePending_ = false;
    }
    members_.clear();
    buildOnJoin_ = false; // the next scene says
    if (crowd_) rebuildCrowd(capacity_);
}

} // namespace zk
