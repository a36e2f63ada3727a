#include "platform/nav/NavCrowd.h"

#include "platform/nav/NavCrowdLanes.h"
#include "platform/nav/NavMeshImpl.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourLocalBoundary.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourObstacleAvoidance.h>
#include <recastnavigation/DetourPathCorridor.h>
#include <recastnavigation/DetourPathQueue.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zk {
namespace {

constexpr int kMaxPath = 256;           // polygons in a corridor
constexpr int kQuickPathPolys = 32;     // the plan made at once when a goal is given
constexpr int kQuickPathIterations = 20;
constexpr int kQueueNodes = 4096;       // search nodes of the path queue
constexpr int kQueueIterations = 100;   // path queue work a step
constexpr int kQueuedAtOnce = 8;        // agents handed to the path queue a step
constexpr int kQueryNodes = 512;
constexpr int kMaxWalls = 8;
// A corridor that stops short of its goal is extended after this long, once its end is near.
constexpr float kReplanDelay = 1.0f;
constexpr int kNearEndPolys = 10;
// One agent a step gets its corridor's polygons straightened, each at most this often.
constexpr float kTopologyInterval = 0.5f;
// Pushing apart: a few passes, each resolving this share of half the overlap.
constexpr int kPushPasses = 4;
constexpr float kPushShare = 0.7f;
constexpr float kGridCell = 1.5f;
// Each agent samples its avoidance every third step (a third of the crowd each step) and keeps,
// in between, the swerve it chose from the velocity it wanted: what it steers round moves little
// in a twentieth of a second. It looks for a shorter line ahead every fourth step.
constexpr std::uint64_t kAvoidEvery = 3;
constexpr std::uint64_t kShortcutEvery = 4;
// Farther than this from its next corner, an agent finds its corners every other step only.
constexpr std::uint64_t kCornersEvery = 2;
constexpr float kCornersKept = 2.0f;

const float* fp(const Vec3& v) { return &v.x; }
float* fp(Vec3& v) { return &v.x; }
Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }
float flatLengthSquared(const Vec3& v) { return v.x * v.x + v.z * v.z; }

struct Agent {
    bool active = false;
    bool walking = false;
    CrowdParams params;
    float desiredSpeed = 0;
    Vec3 nvel{0}, disp{0};
    Vec3 swerve{0};       // nvel - dvel at the last avoidance sampling
    bool swerved = false; // sampled since avoidance was last off
    float topologyTime = 0;
    int neighbours = 0;
    int neighbour[NavCrowd::kMaxNeighbours];
    float neighbourDistance[NavCrowd::kMaxNeighbours]; // squared, flat
    int corners = 0;
    bool cornersValid = false; // found on the corridor as it stands
    float cornerVerts[NavCrowd::kMaxCorners * 3];
    unsigned char cornerFlags[NavCrowd::kMaxCorners];
    dtPolyRef cornerPolys[NavCrowd::kMaxCorners];
    CrowdTarget target = CrowdTarget::None;
    dtPolyRef targetRef = 0;
    Vec3 targetPos{0};
    dtPathQueueRef queued = DT_PATHQ_INVALID;
    bool replan = false;     // the request extends the corridor under way rather than replacing it
    float replanTime = 0;    // since the corridor last reached the goal or was planned
};

} // namespace

struct NavCrowd::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtObstacleAvoidanceQuery* avoidance = nullptr;
    dtPathQueue queue;
    dtQueryFilter filter;
    dtObstacleAvoidanceParams presets[kMaxAvoidancePresets];
    Vec3 placement{2, 1.5f, 2};
    int capacity = 0;
    int count = 0;
    bool valid = false;

    // Slots: the per-step hot values apart from the rest, so that the neighbour and push passes
    // read them packed.
    std::vector<Agent> agents;
    std::vector<Vec3> pos, vel, dvel; // dvel: the velocity wanted, before avoidance
    std::vector<float> radius;
    std::unique_ptr<dtPathCorridor[]> corridors;
    std::unique_ptr<dtLocalBoundary[]> walls;
    std::vector<dtPolyRef> merged; // path queue results joined to the corridor under way
    mutable std::vector<float> straight;

    // The grid: walking agents sorted by the bucket of their cell, each entry with what the
    // neighbour search reads of it, so that the search reads the entries alone.
    struct Entry {
        Vec3 pos;
        float halfHeight;
        int agent;
    };
    struct Search {
        Vec3 p;
        float rangeSquared, halfHeight;
        int n;
    };
    std::vector<int> walkers;
    std::vector<std::int32_t> cellX, cellZ;
    std::vector<int> cellStart, cursor;
    std::vector<Entry> sorted;
    float cell = kGridCell, originX = 0, originZ = 0;
    std::int32_t gridX = 1, gridZ = 1;
    std::uint64_t steps = 0;

    // Steering shared among threads (made once the crowd is valid).
    std::unique_ptr<NavCrowdLanes> lanes;

    ~Impl() {
        lanes.reset();
        dtFreeObstacleAvoidanceQuery(avoidance);
        dtFreeNavMeshQuery(query);
    }


    void checkCorridors(float dt);
    void setCorridor(int i, const Vec3& end, const dtPolyRef* path, int polys);
    void planRequests();
    void straightenTopology(float dt);
    void buildGrid();
    void findNeighbours(int i, dtNavMeshQuery* nq);
    void scanRow(int i, std::int32_t z, std::int32_t x0, std::int32_t x1, Search& q);
    void findCorners(int i, dtNavMeshQuery* nq);
    void steer(int i);
    void avoid(int i, dtObstacleAvoidanceQuery* sampler);
    void integrate(int i, float dt);
    void pushApart();
    void moveAlong(int i, dtNavMeshQuery* nq);
};

NavCrowd::NavCrowd(const NavMesh& mesh, int capacity, float maxRadius) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    if (!mesh.isValid() || capacity <= 0) return;
    m.mesh = mesh.impl()->mesh;
    m.capacity = capacity;
    m.placement = Vec3(maxRadius * 2, maxRadius * 1.5f, maxRadius * 2);
    m.query = dtAllocNavMeshQuery();
    m.avoidance = dtAllocObstacleAvoidanceQuery();
    if (!m.query || dtStatusFailed(m.query->init(m.mesh, kQueryNodes))) return;
    if (!m.avoidance || !m.avoidance->init(kMaxNeighbours, kMaxWalls)) return;
    if (!m.queue.init(kMaxPath, kQueueNodes, m.mesh)) return;
    for (int i = 0; i < kMaxAvoidancePresets; ++i) setAvoidancePreset(i, AvoidancePreset{});
    m.agents.resize(static_cast<std::size_t>(capacity));
    m.pos.assign(static_cast<std::size_t>(capacity), Vec3(0));
    m.vel.assign(static_cast<std::size_t>(capacity), Vec3(0));
    m.dvel.assign(static_cast<std::size_t>(capacity), Vec3(0));
    m.radius.assign(static_cast<std::size_t>(capacity), 0.0f);
    m.corridors.reset(new dtPathCorridor[static_cast<std::size_t>(capacity)]);
    m.walls.reset(new dtLocalBoundary[static_cast<std::size_t>(capacity)]);
    for (int i = 0; i < capacity; ++i)
        if (!m.corridors[static_cast<std::size_t>(i)].init(kMaxPath)) return;
    m.merged.resize(kMaxPath);
    m.straight.resize((kMaxPath + 4) * 3);
    m.cellX.assign(static_cast<std::size_t>(capacity), 0);
    m.cellZ.assign(static_cast<std::size_t>(capacity), 0);
    m.walkers.reserve(static_cast<std::size_t>(capacity));
    m.sorted.reserve(static_cast<std::size_t>(capacity));
    m.lanes = std::make_unique<NavCrowdLanes>(m.mesh, NavCrowdLanes::Lane{m.query, m.avoidance},
                                              NavCrowdLanes::Sizes{kQueryNodes, kMaxNeighbours, kMaxWalls});
    m.valid = true;
}

NavCrowd::~NavCrowd() = default;

bool NavCrowd::isValid() const { return impl_->valid; }
int NavCrowd::capacity() const { return impl_->capacity; }
int NavCrowd::activeCount() const { return impl_->count; }

void NavCrowd::setAvoidancePreset(int index, const AvoidancePreset& preset) {
    if (index < 0 || index >= kMaxAvoidancePresets) return;
    dtObstacleAvoidanceParams& p = impl_->presets[index];
    // How the samples are scored: near the velocity wanted, near the current one, passing on the
    // side, and the time to the first contact within the horizon.
    p.velBias = preset.velBias;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = static_cast<unsigned char>(std::clamp(preset.divs, 1, 32));
    p.adaptiveRings = static_cast<unsigned char>(std::clamp(preset.rings, 1, 4));
    p.adaptiveDepth = static_cast<unsigned char>(std::clamp(preset.depth, 1, 8));
}

int NavCrowd::add(const Vec3& position, const CrowdParams& params) {
    Impl& m = *impl_;
    int i = 0;
    while (i < m.capacity && m.agents[static_cast<std::size_t>(i)].active) ++i;
    if (i == m.capacity) return -1;
    const auto s = static_cast<std::size_t>(i);
    Agent& a = m.agents[s];
    a = Agent{};
    a.params = params;
    dtPolyRef ref = 0;
    Vec3 at = position;
    if (dtStatusFailed(m.query->findNearestPoly(fp(position), fp(m.placement), &m.filter, &ref, fp(at)))) {
        ref = 0;
        at = position;
    }
    m.corridors[s].reset(ref, fp(at));
    m.walls[s].reset();
    m.pos[s] = at;
    m.vel[s] = Vec3(0);
    m.dvel[s] = Vec3(0);
    m.radius[s] = params.radius;
    a.walking = ref != 0;
    a.active = true;
    ++m.count;
    return i;
}

void NavCrowd::remove(int agent) {
    Agent& a = impl_->agents[static_cast<std::size_t>(agent)];
    if (a.active) --impl_->count;
    a.active = false;
}

const CrowdParams& NavCrowd::params(int agent) const { return impl_->agents[static_cast<std::size_t>(agent)].params; }
void NavCrowd::setParams(int agent, const CrowdParams& params) {
    impl_->agents[static_cast<std::size_t>(agent)].params = params;
    impl_->radius[static_cast<std::size_t>(agent)] = params.radius;
}

void NavCrowd::requestMove(int agent, NavPolyRef ref, const Vec3& target) {
    Agent& a = impl_->agents[static_cast<std::size_t>(agent)];
    a.targetRef = static_cast<dtPolyRef>(ref);
    a.targetPos = target;
    a.queued = DT_PATHQ_INVALID;
    a.replan = false;
    a.target = ref ? CrowdTarget::Requesting : CrowdTarget::Failed;
}

void NavCrowd::resetMove(int agent) {
    Agent& a = impl_->agents[static_cast<std::size_t>(agent)];
    a.targetRef = 0;
    a.targetPos = Vec3(0);
    impl_->dvel[static_cast<std::size_t>(agent)] = Vec3(0);
    a.queued = DT_PATHQ_INVALID;
    a.replan = false;
    a.target = CrowdTarget::None;
}

void NavCrowd::resetBoundary(int agent) { impl_->walls[static_cast<std::size_t>(agent)].reset(); }

bool NavCrowd::active(int agent) const { return impl_->agents[static_cast<std::size_t>(agent)].active; }
bool NavCrowd::walking(int agent) const { return impl_->agents[static_cast<std::size_t>(agent)].walking; }
Vec3 NavCrowd::position(int agent) const { return impl_->pos[static_cast<std::size_t>(agent)]; }
Vec3 NavCrowd::velocity(int agent) const { return impl_->vel[static_cast<std::size_t>(agent)]; }
void NavCrowd::setVelocity(int agent, const Vec3& v) { impl_->vel[static_cast<std::size_t>(agent)] = v; }
CrowdTarget NavCrowd::target(int agent) const { return impl_->agents[static_cast<std::size_t>(agent)].target; }
NavPolyRef NavCrowd::targetRef(int agent) const { return impl_->agents[static_cast<std::size_t>(agent)].targetRef; }
Vec3 NavCrowd::targetPosition(int agent) const { return impl_->agents[static_cast<std::size_t>(agent)].targetPos; }
int NavCrowd::cornerCount(int agent) const { return impl_->agents[static_cast<std::size_t>(agent)].corners; }
Vec3 NavCrowd::corner(int agent, int index) const {
    return vec(&impl_->agents[static_cast<std::size_t>(agent)].cornerVerts[index * 3]);
}
bool NavCrowd::cornersReachEnd(int agent) const {
    const Agent& a = impl_->agents[static_cast<std::size_t>(agent)];
    return a.corners > 0 && (a.cornerFlags[a.corners - 1] & DT_STRAIGHTPATH_END);
}
NavPolyRef NavCrowd::firstPoly(int agent) const { return impl_->corridors[static_cast<std::size_t>(agent)].getFirstPoly(); }
NavPolyRef NavCrowd::lastPoly(int agent) const { return impl_->corridors[static_cast<std::size_t>(agent)].getLastPoly(); }
Vec3 NavCrowd::corridorEnd(int agent) const { return vec(impl_->corridors[static_cast<std::size_t>(agent)].getTarget()); }
int NavCrowd::neighbourCount(int agent) const { return impl_->agents[static_cast<std::size_t>(agent)].neighbours; }
int NavCrowd::neighbour(int agent, int index) const { return impl_->agents[static_cast<std::size_t>(agent)].neighbour[index]; }

float NavCrowd::corridorLength(int agent) const {
    const Impl& m = *impl_;
    const dtPathCorridor& c = m.corridors[static_cast<std::size_t>(agent)];
    int n = 0;
    const int most = static_cast<int>(m.straight.size() / 3);
    if (dtStatusFailed(m.query->findStraightPath(fp(m.pos[static_cast<std::size_t>(agent)]), c.getTarget(), c.getPath(),
                                                 c.getPathCount(), m.straight.data(), nullptr, nullptr, &n, most)))
        return -1;
    float d = 0;
    for (int i = 1; i < n; ++i) d += glm::length(vec(&m.straight[static_cast<std::size_t>(i) * 3]) - vec(&m.straight[static_cast<std::size_t>(i - 1) * 3]));
    return d;
}

bool NavCrowd::inPlainSight(int agent, NavPolyRef goalRef, const Vec3& goal) const {
    const Impl& m = *impl_;
    const dtPolyRef start = m.corridors[static_cast<std::size_t>(agent)].getFirstPoly();
    if (start == static_cast<dtPolyRef>(goalRef)) return true;
    float t = 0, normal[3];
    dtPolyRef visited[4];
    int count = 0;
    const dtStatus st = m.query->raycast(start, fp(m.pos[static_cast<std::size_t>(agent)]), fp(goal), &m.filter, &t, normal,
                                         visited, &count, 4);
    return dtStatusSucceed(st) && t >= 1;
}

bool NavCrowd::findNearest(const Vec3& target, const Vec3& extents, NavPolyRef& ref, Vec3& nearest) const {
    dtPolyRef r = 0;
    if (dtStatusFailed(impl_->query->findNearestPoly(fp(target), fp(extents), &impl_->filter, &r, fp(nearest))) || !r) {
        ref = 0;
        return false;
    }
    ref = r;
    return true;
}

// --- the step --------------------------------------------------------------------------------

void NavCrowd::update(float dt) {
    Impl& m = *impl_;
    if (!m.valid || dt <= 0) return;
    m.checkCorridors(dt);
    m.planRequests();
    m.straightenTopology(dt);
    m.buildGrid();
    // An agent's neighbours, corners and wanted velocity read only positions, the grid and its
    // own corridor; its avoidance reads the neighbours' wanted velocities, so those all come
    // first.
    m.lanes->each(m.walkers, [&m](int i, const NavCrowdLanes::Lane& l) {
        m.findNeighbours(i, l.query);
        m.findCorners(i, l.query);
        m.steer(i);
    });
    m.lanes->each(m.walkers, [&m](int i, const NavCrowdLanes::Lane& l) { m.avoid(i, l.avoidance); });
    for (int i : m.walkers) m.integrate(i, dt);
    m.pushApart();
    // Each keeps to the mesh along its own corridor.
    m.lanes->each(m.walkers, [&m](int i, const NavCrowdLanes::Lane& l) { m.moveAlong(i, l.query); });
    ++m.steps;
}

void NavCrowd::setWorkers(int most, int fromWalkers) {
    if (impl_->lanes) impl_->lanes->setWorkers(most, fromWalkers);
}

void NavCrowd::Impl::checkCorridors(float dt) {
    // The mesh never changes under a crowd, so polygons stay valid; what is left to check is a
    // corridor that stops short of its goal, extended once its end comes near.
    for (int i = 0; i < capacity; ++i) {
        Agent& a = agents[static_cast<std::size_t>(i)];
        if (!a.active || !a.walking) continue;
        a.replanTime += dt;
        if (a.target != CrowdTarget::Valid) continue;
        const dtPathCorridor& c = corridors[static_cast<std::size_t>(i)];
        if (a.replanTime > kReplanDelay && c.getPathCount() < kNearEndPolys && c.getLastPoly() != a.targetRef) {
            a.target = CrowdTarget::Requesting;
            a.queued = DT_PATHQ_INVALID;
            a.replan = true;
        }
    }
}

void NavCrowd::Impl::setCorridor(int i, const Vec3& end, const dtPolyRef* path, int polys) {
    dtPathCorridor& c = corridors[static_cast<std::size_t>(i)];
    const dtPolyRef from = c.getFirstPoly();
    c.setCorridor(fp(end), path, polys);
    agents[static_cast<std::size_t>(i)].cornersValid = false;
    // The walls about the agent are gathered from the polygon it stands on; a new way from the
    // same polygon (a chased rival's every step) leaves them as they are.
    if (c.getFirstPoly() != from) walls[static_cast<std::size_t>(i)].reset();
}

void NavCrowd::Impl::planRequests() {
    int waiting[kQueuedAtOnce];
    int nwaiting = 0;
    for (int i = 0; i < capacity; ++i) {
        Agent& a = agents[static_cast<std::size_t>(i)];
        if (!a.active || !a.walking) continue;
        dtPathCorridor& c = corridors[static_cast<std::size_t>(i)];
        if (a.target == CrowdTarget::Requesting) {
            // A short search at once, so that the agent sets off toward the goal this step; a
            // longer way is found through the queue and joined on.
            dtPolyRef found[kQuickPathPolys];
            int nfound = 0;
            Vec3 end = a.targetPos;
            query->initSlicedFindPath(c.getFirstPoly(), a.targetRef, fp(pos[static_cast<std::size_t>(i)]), fp(a.targetPos), &filter);
            query->updateSlicedFindPath(kQuickPathIterations, nullptr);
            const dtStatus st = a.replan
                                    ? query->finalizeSlicedFindPathPartial(c.getPath(), c.getPathCount(), found, &nfound, kQuickPathPolys)
                                    : query->finalizeSlicedFindPath(found, &nfound, kQuickPathPolys);
            if (dtStatusFailed(st)) nfound = 0;
            if (nfound > 0 && found[nfound - 1] != a.targetRef &&
                dtStatusFailed(query->closestPointOnPoly(found[nfound - 1], fp(a.targetPos), fp(end), nullptr)))
                nfound = 0;
            if (nfound == 0) {
                // Nothing found: start from where the agent stands.
                end = pos[static_cast<std::size_t>(i)];
                found[0] = c.getFirstPoly();
                nfound = 1;
            }
            setCorridor(i, end, found, nfound);
            if (found[nfound - 1] == a.targetRef) {
                a.target = CrowdTarget::Valid;
                a.replanTime = 0;
            } else {
                a.target = CrowdTarget::WaitingForQueue;
            }
        }
        if (a.target == CrowdTarget::WaitingForQueue) {
            // The longest waiting first.
            if (nwaiting < kQueuedAtOnce) {
                waiting[nwaiting++] = i;
            } else {
                int youngest = 0;
                for (int k = 1; k < nwaiting; ++k)
                    if (agents[static_cast<std::size_t>(waiting[k])].replanTime <
                        agents[static_cast<std::size_t>(waiting[youngest])].replanTime)
                        youngest = k;
                if (a.replanTime > agents[static_cast<std::size_t>(waiting[youngest])].replanTime) waiting[youngest] = i;
            }
        }
    }
    for (int k = 0; k < nwaiting; ++k) {
        const int i = waiting[k];
        Agent& a = agents[static_cast<std::size_t>(i)];
        const dtPathCorridor& c = corridors[static_cast<std::size_t>(i)];
        a.queued = queue.request(c.getLastPoly(), a.targetRef, c.getTarget(), fp(a.targetPos), &filter);
        if (a.queued != DT_PATHQ_INVALID) a.target = CrowdTarget::WaitingForPath;
    }
    queue.update(kQueueIterations);

    for (int i = 0; i < capacity; ++i) {
        Agent& a = agents[static_cast<std::size_t>(i)];
        if (!a.active || a.target != CrowdTarget::WaitingForPath) continue;
        const dtStatus st = queue.getRequestStatus(a.queued);
        if (dtStatusFailed(st)) {
            // Lost in the queue: ask again while the goal still stands.
            a.queued = DT_PATHQ_INVALID;
            a.target = a.targetRef ? CrowdTarget::Requesting : CrowdTarget::Failed;
            a.replanTime = 0;
            continue;
        }
        if (!dtStatusSucceed(st)) continue;
        dtPathCorridor& c = corridors[static_cast<std::size_t>(i)];
        int nres = 0;
        const dtStatus got = queue.getPathResult(a.queued, merged.data(), &nres, kMaxPath);
        a.replanTime = 0;
        const dtPolyRef* path = c.getPath();
        const int npath = c.getPathCount();
        // The search began at the corridor's end, which the agent walked toward meanwhile: the
        // corridor so far comes first, and the result goes on from its last polygon.
        bool ok = !dtStatusFailed(got) && nres > 0 && path[npath - 1] == merged[0];
        Vec3 end = a.targetPos;
        if (ok) {
            if (npath > 1) {
                nres = std::min(nres, kMaxPath - (npath - 1));
                std::memmove(merged.data() + npath - 1, merged.data(), sizeof(dtPolyRef) * static_cast<std::size_t>(nres));
                std::memcpy(merged.data(), path, sizeof(dtPolyRef) * static_cast<std::size_t>(npath - 1));
                nres += npath - 1;
                // Where the two went there and back (A B A), the detour goes.
                for (int j = 1; j + 1 < nres; ++j) {
                    if (merged[static_cast<std::size_t>(j - 1)] != merged[static_cast<std::size_t>(j + 1)]) continue;
                    std::memmove(merged.data() + j - 1, merged.data() + j + 1,
                                 sizeof(dtPolyRef) * static_cast<std::size_t>(nres - (j + 1)));
                    nres -= 2;
                    j = std::max(0, j - 2);
                }
            }
            if (merged[static_cast<std::size_t>(nres - 1)] != a.targetRef &&
                dtStatusFailed(query->closestPointOnPoly(merged[static_cast<std::size_t>(nres - 1)], fp(a.targetPos), fp(end), nullptr)))
                ok = false;
        }
        if (ok) {
            setCorridor(i, end, merged.data(), nres);
            a.target = CrowdTarget::Valid;
        } else {
            a.target = CrowdTarget::Failed;
        }
    }
}

void NavCrowd::Impl::straightenTopology(float dt) {
    int due = -1;
    for (int i = 0; i < capacity; ++i) {
        Agent& a = agents[static_cast<std::size_t>(i)];
        if (!a.active || !a.walking || !a.params.optimizeTopology) continue;
        if (a.target == CrowdTarget::None) continue;
        a.topologyTime += dt;
        if (a.topologyTime >= kTopologyInterval && (due < 0 || a.topologyTime > agents[static_cast<std::size_t>(due)].topologyTime)) due = i;
    }
    if (due < 0) return;
    corridors[static_cast<std::size_t>(due)].optimizePathTopology(query, &filter);
    agents[static_cast<std::size_t>(due)].cornersValid = false;
    agents[static_cast<std::size_t>(due)].topologyTime = 0;
}

void NavCrowd::Impl::buildGrid() {
    walkers.clear();
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    for (int i = 0; i < capacity; ++i) {
        const Agent& a = agents[static_cast<std::size_t>(i)];
        if (!a.active || !a.walking) continue;
        const Vec3& p = pos[static_cast<std::size_t>(i)];
        if (walkers.empty()) minX = maxX = p.x, minZ = maxZ = p.z;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        walkers.push_back(i);
    }
    // Cells over the ground the walkers cover, coarser where they are few and far apart, so that
    // the grid stays small beside them.
    const std::size_t most = std::max<std::size_t>(4096, walkers.size() * 16);
    cell = kGridCell;
    for (;;) {
        gridX = static_cast<std::int32_t>((maxX - minX) / cell) + 1;
        gridZ = static_cast<std::int32_t>((maxZ - minZ) / cell) + 1;
        if (static_cast<std::size_t>(gridX) * static_cast<std::size_t>(gridZ) <= most) break;
        cell *= 2;
    }
    originX = minX, originZ = minZ;
    // A counting sort of the walkers by cell, row after row: the cells of a row lie together.
    const std::size_t cells = static_cast<std::size_t>(gridX) * static_cast<std::size_t>(gridZ);
    cellStart.assign(cells + 1, 0);
    for (int i : walkers) {
        const auto s = static_cast<std::size_t>(i);
        cellX[s] = std::min(static_cast<std::int32_t>((pos[s].x - originX) / cell), gridX - 1);
        cellZ[s] = std::min(static_cast<std::int32_t>((pos[s].z - originZ) / cell), gridZ - 1);
        ++cellStart[static_cast<std::size_t>(cellZ[s]) * static_cast<std::size_t>(gridX) + static_cast<std::size_t>(cellX[s]) + 1];
    }
    for (std::size_t c = 1; c <= cells; ++c) cellStart[c] += cellStart[c - 1];
    sorted.resize(walkers.size());
    cursor.assign(cellStart.begin(), cellStart.end() - 1);
    for (int i : walkers) {
        const auto s = static_cast<std::size_t>(i);
        const std::size_t c = static_cast<std::size_t>(cellZ[s]) * static_cast<std::size_t>(gridX) + static_cast<std::size_t>(cellX[s]);
        sorted[static_cast<std::size_t>(cursor[c]++)] = Entry{pos[s], agents[s].params.height * 0.5f, i};
    }
}

void NavCrowd::Impl::scanRow(int i, std::int32_t z, std::int32_t x0, std::int32_t x1, Search& q) {
    if (z < 0 || z >= gridZ) return;
    x0 = std::max(x0, 0), x1 = std::min(x1, gridX - 1);
    if (x0 > x1) return;
    Agent& a = agents[static_cast<std::size_t>(i)];
    const std::size_t row = static_cast<std::size_t>(z) * static_cast<std::size_t>(gridX);
    const int end = cellStart[row + static_cast<std::size_t>(x1) + 1];
    for (int k = cellStart[row + static_cast<std::size_t>(x0)]; k < end; ++k) {
        const Entry& e = sorted[static_cast<std::size_t>(k)];
        const Vec3 d = q.p - e.pos;
        const float dist = flatLengthSquared(d);
        if (dist > q.rangeSquared || e.agent == i) continue;
        if (q.n == NavCrowd::kMaxNeighbours && dist >= a.neighbourDistance[q.n - 1]) continue;
        if (std::fabs(d.y) >= q.halfHeight + e.halfHeight) continue;
        // Insert in order, the farthest falling off the end when full.
        int at = q.n < NavCrowd::kMaxNeighbours ? q.n++ : q.n - 1;
        while (at > 0 && a.neighbourDistance[at - 1] > dist) {
            a.neighbour[at] = a.neighbour[at - 1];
            a.neighbourDistance[at] = a.neighbourDistance[at - 1];
            --at;
        }
        a.neighbour[at] = e.agent;
        a.neighbourDistance[at] = dist;
    }
}

void NavCrowd::Impl::findNeighbours(int i, dtNavMeshQuery* nq) {
    const auto s = static_cast<std::size_t>(i);
    Agent& a = agents[s];
    const float range = a.params.queryRange;
    Search q{pos[s], range * range, a.params.height * 0.5f, 0};
    const std::int32_t cx = cellX[s], cz = cellZ[s];
    // Square rings of cells about the agent's own, nearest first. The squares reach r cells and
    // the agent's distance to its own cell's nearest side beyond it every way: with the nearest
    // all found within that, the search is over.
    const float fx = q.p.x - originX - static_cast<float>(cx) * cell, fz = q.p.z - originZ - static_cast<float>(cz) * cell;
    const float side = std::max(0.0f, std::min(std::min(fx, cell - fx), std::min(fz, cell - fz)));
    const std::int32_t reach = static_cast<std::int32_t>(std::ceil(range / cell));
    for (std::int32_t z = cz - 1; z <= cz + 1; ++z) scanRow(i, z, cx - 1, cx + 1, q);
    for (std::int32_t r = 2; r <= reach; ++r) {
        const float covered = static_cast<float>(r - 1) * cell + side;
        if (q.n == NavCrowd::kMaxNeighbours && a.neighbourDistance[q.n - 1] <= covered * covered) break;
        scanRow(i, cz - r, cx - r, cx + r, q);
        scanRow(i, cz + r, cx - r, cx + r, q);
        for (std::int32_t z = cz - r + 1; z <= cz + r - 1; ++z) {
            scanRow(i, z, cx - r, cx - r, q);
            scanRow(i, z, cx + r, cx + r, q);
        }
    }
    a.neighbours = q.n;
    // The walls about it, gathered again once it has walked a quarter of its range away.
    dtLocalBoundary& w = walls[s];
    const float moved = flatLengthSquared(q.p - vec(w.getCenter()));
    if (moved > range * range * (0.25f * 0.25f)) w.update(corridors[s].getFirstPoly(), fp(q.p), range, nq, &filter);
}

void NavCrowd::Impl::findCorners(int i, dtNavMeshQuery* nq) {
    const auto s = static_cast<std::size_t>(i);
    Agent& a = agents[s];
    if (a.target == CrowdTarget::None) return;
    dtPathCorridor& c = corridors[s];
    const std::uint64_t turn = steps + static_cast<std::uint64_t>(i);
    // Well short of the next corner the corners stand as they were: they are found again every
    // other step, and at once when the corridor changes.
    if (a.cornersValid && a.corners > 0 && turn % kCornersEvery != 0 &&
        flatLengthSquared(vec(a.cornerVerts) - pos[s]) > kCornersKept * kCornersKept)
        return;
    a.corners = c.findCorners(a.cornerVerts, a.cornerFlags, a.cornerPolys, NavCrowd::kMaxCorners, nq, &filter);
    a.cornersValid = true;
    // The corner after next in plain sight: the corridor is cut short to it.
    if (a.params.optimizeVisibility && a.corners > 0 && turn % kShortcutEvery == 0) {
        const float* next = &a.cornerVerts[std::min(1, a.corners - 1) * 3];
        const int before = c.getPathCount();
        c.optimizePathVisibility(next, a.params.pathOptimizationRange, nq, &filter);
        if (c.getPathCount() != before) a.cornersValid = false; // cut short: the corners move
    }
}

void NavCrowd::Impl::steer(int i) {
    const auto s = static_cast<std::size_t>(i);
    Agent& a = agents[s];
    if (a.target == CrowdTarget::None) return;
    const Vec3 p = pos[s];
    Vec3 dir(0);
    if (a.corners > 0) {
        Vec3 toFirst = vec(&a.cornerVerts[0]) - p;
        toFirst.y = 0;
        if (a.params.anticipateTurns) {
            // Leans toward the corner after, the more the nearer the first one is: the turn is
            // taken as a curve rather than at a point.
            Vec3 toSecond = vec(&a.cornerVerts[std::min(1, a.corners - 1) * 3]) - p;
            toSecond.y = 0;
            const float first = glm::length(toFirst), second = glm::length(toSecond);
            if (second > 0.001f) toSecond /= second;
            dir = toFirst - toSecond * (first * 0.5f);
        } else {
            dir = toFirst;
        }
        dir.y = 0;
        const float len = glm::length(dir);
        dir = len > 1e-6f ? dir / len : Vec3(0);
    }
    // Slows down within two radii of the end of the corridor.
    const float slowRadius = a.params.radius * 2;
    float toEnd = slowRadius;
    if (a.corners > 0 && (a.cornerFlags[a.corners - 1] & DT_STRAIGHTPATH_END)) {
        const Vec3 d = vec(&a.cornerVerts[(a.corners - 1) * 3]) - p;
        toEnd = std::min(std::sqrt(flatLengthSquared(d)), slowRadius);
    }
    a.desiredSpeed = a.params.maxSpeed;
    Vec3 want = dir * (a.desiredSpeed * (slowRadius > 0 ? toEnd / slowRadius : 1.0f));

    if (a.params.separate && a.neighbours > 0) {
        // Away from the neighbours, the more the nearer they stand.
        const float reach = a.params.queryRange;
        Vec3 away(0);
        float weights = 0;
        for (int k = 0; k < a.neighbours; ++k) {
            Vec3 d = p - pos[static_cast<std::size_t>(a.neighbour[k])];
            d.y = 0;
            const float distSquared = flatLengthSquared(d);
            if (distSquared < 1e-5f || distSquared > reach * reach) continue;
            const float dist = std::sqrt(distSquared);
            const float weight = a.params.separationWeight * (1.0f - distSquared / (reach * reach));
            away += d * (weight / dist);
            weights += 1;
        }
        if (weights > 0) {
            want += away / weights;
            const float speed = std::sqrt(flatLengthSquared(want) + want.y * want.y);
            if (speed > a.desiredSpeed) want *= a.desiredSpeed / speed;
        }
    }
    dvel[s] = want;
}

void NavCrowd::Impl::avoid(int i, dtObstacleAvoidanceQuery* sampler) {
    const auto s = static_cast<std::size_t>(i);
    Agent& a = agents[s];
    if (a.params.avoidance < 0 || a.params.avoidance >= kMaxAvoidancePresets) {
        a.nvel = dvel[s];
        a.swerved = false;
        return;
    }
    if (a.swerved && (steps + static_cast<std::uint64_t>(i)) % kAvoidEvery != 0) {
        a.nvel = dvel[s] + a.swerve;
        const float speed = glm::length(a.nvel);
        if (speed > a.desiredSpeed) a.nvel *= a.desiredSpeed / speed;
        return;
    }
    sampler->reset();
    for (int k = 0; k < a.neighbours; ++k) {
        const auto t = static_cast<std::size_t>(a.neighbour[k]);
        sampler->addCircle(fp(pos[t]), radius[t], fp(vel[t]), fp(dvel[t]));
    }
    const dtLocalBoundary& w = walls[s];
    for (int k = 0; k < w.getSegmentCount(); ++k) {
        const float* seg = w.getSegment(k);
        // Only walls facing the agent.
        if (dtTriArea2D(fp(pos[s]), seg, seg + 3) < 0) continue;
        sampler->addSegment(seg, seg + 3);
    }
    sampler->sampleVelocityAdaptive(fp(pos[s]), a.params.radius, a.desiredSpeed, fp(vel[s]), fp(dvel[s]), fp(a.nvel),
                                    &presets[a.params.avoidance]);
    a.swerve = a.nvel - dvel[s];
    a.swerved = true;
}

void NavCrowd::Impl::integrate(int i, float dt) {
    const auto s = static_cast<std::size_t>(i);
    Agent& a = agents[s];
    // The velocity turns toward the one chosen at most by the acceleration allowed.
    Vec3 change = a.nvel - vel[s];
    const float most = a.params.maxAcceleration * dt;
    const float len = glm::length(change);
    if (len > most) change *= most / len;
    vel[s] += change;
    if (glm::length(vel[s]) > 0.0001f) pos[s] += vel[s] * dt;
    else vel[s] = Vec3(0);
}

void NavCrowd::Impl::pushApart() {
    for (int pass = 0; pass < kPushPasses; ++pass) {
        for (int i : walkers) {
            const auto s = static_cast<std::size_t>(i);
            Agent& a = agents[s];
            a.disp = Vec3(0);
            float weights = 0;
            for (int k = 0; k < a.neighbours; ++k) {
                const int j = a.neighbour[k];
                const auto t = static_cast<std::size_t>(j);
                Vec3 d = pos[s] - pos[t];
                d.y = 0;
                const float reach = radius[s] + radius[t];
                const float distSquared = flatLengthSquared(d);
                if (distSquared > reach * reach) continue;
                const float dist = std::sqrt(distSquared);
                float push;
                if (dist < 0.0001f) {
                    // On top of each other: sideways, each its own way.
                    const Vec3& w = dvel[s];
                    d = i > j ? Vec3(-w.z, 0, w.x) : Vec3(w.z, 0, -w.x);
                    push = 0.01f;
                } else {
                    push = (reach - dist) * 0.5f * kPushShare / dist;
                }
                a.disp += d * push;
                weights += 1;
            }
            if (weights > 0) a.disp /= weights;
        }
        for (int i : walkers) pos[static_cast<std::size_t>(i)] += agents[static_cast<std::size_t>(i)].disp;
    }
}

void NavCrowd::Impl::moveAlong(int i, dtNavMeshQuery* nq) {
    const auto s = static_cast<std::size_t>(i);
    Agent& a = agents[s];
    dtPathCorridor& c = corridors[s];
    // Constrained to the mesh: slides along the walls it was pushed into. Where it stands still
    // there is nothing to constrain.
    if (pos[s] != vec(c.getPos())) {
        c.movePosition(fp(pos[s]), nq, &filter);
        pos[s] = vec(c.getPos());
    }
    if (a.target == CrowdTarget::None) c.reset(c.getFirstPoly(), fp(pos[s]));
}

} // namespace zk
