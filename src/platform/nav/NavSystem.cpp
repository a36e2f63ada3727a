#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshImpl.h"
#include "platform/nav/NavMeshSurface.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <chrono>
#include <cmath>
#include <limits>

namespace zk {
namespace {

constexpr int kMaxStraightPath = 260; // the crowd's corridors hold at most 256 polygons
// Closer than this to the end counts as there: the crowd's own slowdown only approaches it.
constexpr float kArriveEpsilon = 0.05f;
// Braking plans on this share of the acceleration, leaving room for the crowd's one-frame lag.
constexpr float kBrakeShare = 0.8f;
// An outside move shorter than this is no move: the crowd's position stands.
constexpr float kMovedSquared = 1e-8f;
// A destination this close to the current one is the same destination.
constexpr float kSameDestinationSquared = 1e-6f;

const float* fp(const Vec3& v) { return &v.x; }
Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

Vec3 searchExtents(const NavMeshAgent& a) {
    const float h = std::max(2.0f, a.radius() * 4);
    return {h, std::max(4.0f, a.height() * 2), h};
}

bool completePath(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.corridor.getLastPoly() == ag.targetRef;
}

bool pending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Distance along the agent's next corners: exact when they reach the end of its corridor, a
// lower bound otherwise.
float cornerDistance(const dtCrowdAgent& ag, bool& reachesEnd) {
    float d = 0;
    Vec3 from = vec(ag.npos);
    for (int i = 0; i < ag.ncorners; ++i) {
        const Vec3 c = vec(&ag.cornerVerts[i * 3]);
        d += glm::length(c - from);
        from = c;
    }
    reachesEnd = ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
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
    dtCrowd* crowd = dtAllocCrowd();
    float maxRadius = 1; // of the agents the crowd is made for; its neighbour grid is sized by it
    mutable float straight[kMaxStraightPath * 3];
    ~Crowd() { dtFreeCrowd(crowd); }

    // The mesh point nearest a target, as the crowd's query finds it. The same few targets (the
    // player everyone besieges, the rivals, patrol points) are asked for by every agent every
    // frame; the answers hold as long as the mesh, which this crowd lives no longer than.
    struct Nearest {
        dtPolyRef ref = 0;
        float point[3] = {0, 0, 0};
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

    bool findNearest(const Vec3& target, const Vec3& ext, dtPolyRef& ref, float out[3]) {
        Key k;
        std::memcpy(k.data(), &target.x, 3 * sizeof(float));
        std::memcpy(k.data() + 3, &ext.x, 3 * sizeof(float));
        auto it = nearest.find(k);
        if (it == nearest.end()) {
            if (nearest.size() >= kMaxNearest) nearest.clear();
            Nearest n;
            if (dtStatusFailed(crowd->getNavMeshQuery()->findNearestPoly(fp(target), fp(ext), crowd->getFilter(0), &n.ref,
                                                                         n.point)))
                n.ref = 0;
            it = nearest.emplace(k, n).first;
        }
        ref = it->second.ref;
        std::memcpy(out, it->second.point, sizeof(it->second.point));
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
    for (int i = 0; i < crowd_->crowd->getAgentCount(); ++i) n += crowd_->crowd->getAgent(i)->active;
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
            const dtCrowdAgent* ag = crowd_->crowd->getAgent(a->crowdIndex_);
            c.position = vec(ag->npos);
            c.velocity = vec(ag->vel);
        }
        a->crowdIndex_ = -1;
        carried.push_back(c);
    }
    crowd_.reset();
    capacity_ = std::max(capacity, static_cast<int>(members_.size()));
    if (!mesh_.isValid()) return;

    auto crowd = std::make_unique<Crowd>();
    crowd->maxRadius = std::max(1.0f, settings_.agentRadius * 2);
    if (!crowd->crowd || !crowd->crowd->init(capacity_, crowd->maxRadius, mesh_.impl()->mesh)) {
        Log::error("navigation: cannot make a crowd of {} agents", capacity_);
        return;
    }
    // Adaptive sampling around each agent's velocity; more rings and depth look further ahead.
    const unsigned char presets[3][3] = {{5, 1, 1}, {5, 2, 2}, {7, 2, 3}}; // divs, rings, depth
    for (int i = 0; i < 3; ++i) {
        dtObstacleAvoidanceParams p = *crowd->crowd->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = presets[i][0];
        p.adaptiveRings = presets[i][1];
        p.adaptiveDepth = presets[i][2];
        crowd->crowd->setObstacleAvoidanceParams(i, &p);
    }
    crowd_ = std::move(crowd);
    for (const Carry& c : carried) {
        if (c.agent->crowdIndex_ >= 0) continue;
        addToCrowd(*c.agent, c.position);
        if (c.agent->crowdIndex_ < 0) continue;
        dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(c.agent->crowdIndex_);
        ag->vel[0] = c.velocity.x, ag->vel[1] = c.velocity.y, ag->vel[2] = c.velocity.z;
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
    if (crowd_->crowd->getAgentCount() <= agentCount()) {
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
    dtCrowdAgentParams p{};
    p.radius = a.radius_;
    p.height = a.height_;
    p.separationWeight = 2;
    p.userData = &a;
    a.crowdIndex_ = crowd_->crowd->addAgent(fp(at), &p);
    pushParams(a);
    markPlaced(a);
}

void NavSystem::removeFromCrowd(NavMeshAgent& a) {
    if (crowd_ && a.crowdIndex_ >= 0) crowd_->crowd->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    a.movePending_ = false;
}

void NavSystem::pushParams(NavMeshAgent& a) {
    if (!crowd_ || a.crowdIndex_ < 0) return;
    dtCrowdAgentParams p = crowd_->crowd->getAgent(a.crowdIndex_)->params;
    p.radius = a.radius_;
    p.height = a.height_;
    p.maxAcceleration = a.acceleration_;
    p.maxSpeed = a.stopped_ ? 0 : std::min(a.speed_, a.speedLimit_ < 0 ? a.speed_ : a.speedLimit_);
    p.pathOptimizationRange = a.radius_ * 30;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (a.resting_) {
        // At rest without a goal there is nothing to steer for: the others steer round it, and
        // only an agent pressing into it, within the two radii, can move it.
        p.collisionQueryRange = a.radius_ + crowd_->maxRadius;
    } else {
        p.collisionQueryRange = a.radius_ * 12;
        if (avoidance_ != NavAvoidance::None) {
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(avoidance_) - 1);
        }
    }
    crowd_->crowd->updateAgentParameters(a.crowdIndex_, &p);
}

bool NavSystem::place(NavMeshAgent& a, const Vec3& position) {
    if (!crowd_) return false;
    removeFromCrowd(a);
    addToCrowd(a, position);
    return isOnNavMesh(a);
}

bool NavSystem::requestDestination(NavMeshAgent& a, const Vec3& target) {
    if (!isOnNavMesh(a)) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    if (!crowd_->findNearest(target, searchExtents(a), ref, nearest)) return false;
    const Vec3 goal = vec(nearest);
    // Behaviours give their destination again every frame (a gunner after its target). The same
    // one keeps the path under way, and keeps an agent that stopped short of it standing.
    const Vec3 change = goal - a.destination_;
    if (a.hasDestination_ && glm::dot(change, change) <= kSameDestinationSquared) {
        const dtCrowdAgent& ag = *crowd_->crowd->getAgent(a.crowdIndex_);
        if (!a.arrived_ && (a.movePending_ || ag.targetState == DT_CROWDAGENT_TARGET_VALID || pending(ag))) return true;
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
    dtCrowd& crowd = *crowd_->crowd;
    const dtCrowdAgent& ag = *crowd.getAgent(a.crowdIndex_);
    // The goal the crowd is already walking to (asked for again after a change of mind this
    // frame) keeps its path, as the same destination asked for again always does.
    const bool heading = ag.targetState == DT_CROWDAGENT_TARGET_VALID || pending(ag);
    if (heading && ag.targetRef == static_cast<dtPolyRef>(a.moveRef_)) {
        const Vec3 d = vec(ag.targetPos) - a.destination_;
        if (glm::dot(d, d) <= kSameDestinationSquared) return;
    }
    crowd.requestMoveTarget(a.crowdIndex_, static_cast<dtPolyRef>(a.moveRef_), fp(a.destination_));
}

bool NavSystem::withinStoppingDistance(const NavMeshAgent& a, std::uint64_t goalRef, const Vec3& goal) const {
    const dtCrowdAgent& ag = *crowd_->crowd->getAgent(a.crowdIndex_);
    const Vec3 from = vec(ag.npos);
    const float reach = std::max(a.stoppingDistance_, kArriveEpsilon);
    const float dx = goal.x - from.x, dz = goal.z - from.z;
    if (dx * dx + dz * dz > reach * reach) return false;
    const dtPolyRef start = ag.corridor.getFirstPoly();
    if (start == static_cast<dtPolyRef>(goalRef)) return true;
    // Only in plain sight along the mesh: round a wall the path is longer than the straight line.
    float t = 0, normal[3];
    dtPolyRef visited[4];
    int count = 0;
    const dtStatus st = crowd_->crowd->getNavMeshQuery()->raycast(start, ag.npos, fp(goal), crowd_->crowd->getFilter(0),
                                                                  &t, normal, visited, &count, 4);
    return dtStatusSucceed(st) && t >= 1;
}

bool NavSystem::stillWithinStoppingDistance(NavMeshAgent& a, std::uint64_t goalRef, const Vec3& goal) {
    // An agent standing where it stood at the last look, at the same goal, is still there: a
    // besieging crowd asks this of every one of its members every frame.
    const Vec3 from = vec(crowd_->crowd->getAgent(a.crowdIndex_)->npos);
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
    crowd_->crowd->resetMoveTarget(a.crowdIndex_);
    a.arrived_ = true;
    a.speedLimit_ = a.speed_;
    pushParams(a);
}

void NavSystem::resetPath(NavMeshAgent& a) {
    a.hasDestination_ = a.arrived_ = false;
    a.movePending_ = false;
    if (crowd_ && a.crowdIndex_ >= 0) crowd_->crowd->resetMoveTarget(a.crowdIndex_);
}

bool NavSystem::warp(NavMeshAgent& a, const Vec3& position) {
    a.hasDestination_ = a.arrived_ = false;
    if (!place(a, position)) return false;
    const Vec3 at = vec(crowd_->crowd->getAgent(a.crowdIndex_)->npos);
    a.transform().setPosition(at);
    markPlaced(a);
    return true;
}

bool NavSystem::pathPending(const NavMeshAgent& a) const {
    if (!crowd_ || a.crowdIndex_ < 0 || !a.hasDestination_) return false;
    return a.movePending_ || pending(*crowd_->crowd->getAgent(a.crowdIndex_));
}

bool NavSystem::isOnNavMesh(const NavMeshAgent& a) const {
    if (!crowd_ || a.crowdIndex_ < 0) return false;
    return crowd_->crowd->getAgent(a.crowdIndex_)->state == DT_CROWDAGENT_STATE_WALKING;
}

Vec3 NavSystem::velocity(const NavMeshAgent& a) const {
    if (!crowd_ || a.crowdIndex_ < 0) return Vec3(0);
    return vec(crowd_->crowd->getAgent(a.crowdIndex_)->vel);
}

float NavSystem::remainingDistance(const NavMeshAgent& a) const {
    if (!crowd_ || a.crowdIndex_ < 0 || !a.hasDestination_) return NavMeshAgent::kUnknownDistance;
    const dtCrowdAgent& ag = *crowd_->crowd->getAgent(a.crowdIndex_);
    if (a.arrived_) {
        // Arrival counts from kArriveEpsilon, so that "remaining <= stoppingDistance" holds for a
        // stopping distance of 0 too.
        const float d = glm::length(a.destination_ - vec(ag.npos));
        return d <= kArriveEpsilon ? 0 : d;
    }
    if (a.movePending_ || ag.targetState != DT_CROWDAGENT_TARGET_VALID) return NavMeshAgent::kUnknownDistance;
    if (a.remainingFrame_ == frame_) return a.remainingCache_;
    bool reachesEnd = false;
    float d = cornerDistance(ag, reachesEnd);
    if (!reachesEnd) {
        // The corners stop short of the end: walk the whole corridor.
        int n = 0;
        const dtNavMeshQuery* q = crowd_->crowd->getNavMeshQuery();
        if (dtStatusSucceed(q->findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(),
                                                ag.corridor.getPathCount(), crowd_->straight, nullptr, nullptr, &n,
                                                kMaxStraightPath))) {
            d = 0;
            for (int i = 1; i < n; ++i) d += glm::length(vec(&crowd_->straight[i * 3]) - vec(&crowd_->straight[(i - 1) * 3]));
        }
    }
    // A corridor that stops short of the goal (a long path still being extended, or an
    // unreachable goal) leaves at least the straight line from its end.
    if (ag.corridor.getLastPoly() != ag.targetRef) d += glm::length(a.destination_ - vec(ag.corridor.getTarget()));
    a.remainingCache_ = d;
    a.remainingFrame_ = frame_;
    return d;
}

void NavSystem::animate(World& world, float dt) {
    (void)world;
    ++frame_;
    if (!crowd_ || dt <= 0) return;
    dtCrowd& crowd = *crowd_->crowd;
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
    crowd.update(dt, nullptr);
    for (NavMeshAgent* a : members_)
        if (a->crowdIndex_ >= 0) writeBack(*a, dt);
}

void NavSystem::writeBack(NavMeshAgent& a, float dt) {
    dtCrowd& crowd = *crowd_->crowd;
    const dtCrowdAgent& ag = *crowd.getAgent(a.crowdIndex_);
    if (ag.state != DT_CROWDAGENT_STATE_WALKING) return;

    if (a.hasDestination_ && !a.arrived_ && completePath(ag)) {
        bool reachesEnd = false;
        const float left = cornerDistance(ag, reachesEnd);
        if (reachesEnd && left <= std::max(a.stoppingDistance_, kArriveEpsilon)) {
            arrive(a);
        } else if (a.autoBraking_) {
            // Never faster than lets it stop at the stopping distance.
            const auto brakeFrom = [&](float ahead) {
                return std::sqrt(2 * kBrakeShare * a.acceleration_ * std::max(0.0f, ahead - a.stoppingDistance_));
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
    const Vec3 pos = vec(ag.npos);
    const Vec3 v = vec(ag.vel);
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
    dtCrowdAgent& ag = *crowd_->crowd->getEditableAgent(a.crowdIndex_);
    const bool rest = ag.targetState == DT_CROWDAGENT_TARGET_NONE && ag.vel[0] == 0 && ag.vel[1] == 0 && ag.vel[2] == 0;
    if (rest == a.resting_) return;
    a.resting_ = rest;
    pushParams(a);
    // Back on its way: the walls about it are gathered again, as far as it looks.
    if (!rest) ag.boundary.reset();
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
