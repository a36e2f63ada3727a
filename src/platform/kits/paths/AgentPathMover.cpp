#include "platform/kits/paths/AgentPathMover.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/kits/paths/PathContainer.h"
#include "platform/nav/NavMeshAgent.h"

#include <glm/geometric.hpp>

namespace zk {

ZK_DEFINE_TYPE(AgentPathMover, "AgentPathMover")

void AgentPathMover::describe(TypeBuilder<AgentPathMover>& t) {
    t.field("pathContainer", &AgentPathMover::pathContainer);
    t.field("loop", &AgentPathMover::loop);
    t.field("reachDistance", &AgentPathMover::reachDistance);
    // Before the behaviours that steer the same agent, so that theirs is the destination kept.
    t.order(-50);
}

void AgentPathMover::setPathContainer(PathContainer* path) {
    pathContainer = path;
    current_ = path && path->pointCount() > 0 ? 0 : -1;
    direction_ = 1;
    finished_ = false;
    pending_ = true;
}

void AgentPathMover::onEnable() { pending_ = true; }

int AgentPathMover::next(int index) {
    const int n = pathContainer->pointCount();
    switch (pathLoopFromName(loop).value_or(PathLoop::Loop)) {
    case PathLoop::Loop: return (index + 1) % n;
    case PathLoop::Once: return index + 1 < n ? index + 1 : -1;
    case PathLoop::PingPong:
        if (n == 1) return 0;
        if (index + direction_ < 0 || index + direction_ >= n) direction_ = -direction_;
        return index + direction_;
    }
    return -1;
}

namespace {
constexpr float kArrivalSlack = 0.25f;

float flatDistance(Vec3 a, const Vec3& b) {
    a -= b;
    a.y = 0;
    return glm::length(a);
}
} // namespace

void AgentPathMover::fetchAhead(bool near) const {
    if (near) {
        if (const PathContainer* p = pathContainer.get()) __builtin_prefetch(p);
        return;
    }
    __builtin_prefetch(&gameObject());
    const char* t = reinterpret_cast<const char*>(&transform());
    __builtin_prefetch(t + 64);
    __builtin_prefetch(t + sizeof(Transform) - 1);
    Object::fetchAhead(pathContainer.handle());
}

void AgentPathMover::update() {
    PathContainer* path = pathContainer.get();
    NavMeshAgent* agent = getComponent<NavMeshAgent>();
    if (!path || !agent || finished_) return;
    const int n = path->pointCount();
    if (n == 0) return;
    if (current_ < 0 || current_ >= n) {
        current_ = 0;
        pending_ = true;
    }
    Vec3 point = path->point(current_);
    bool reached = flatDistance(point, transform().position()) <= reachDistance;
    // The crowd brakes to a halt a hair short of its stopping distance.
    const auto idle = [&] {
        return !agent->pathPending() &&
               (!agent->hasPath() || agent->remainingDistance() <= agent->stoppingDistance() + kArrivalSlack);
    };
    // Asked only when it matters: the path left is the costly part, and while another behaviour
    // steers the agent each frame a destination is owed anyway.
    if (!reached && !pending_ && idle()) {
        // Standing still short of the point: either the agent got as near as the mesh and its
        // stopping distance let it, or someone else steered it and let go.
        if (flatDistance(agent->destination(), issued_) < 0.01f) reached = true;
        else pending_ = true;
    }
    if (reached) {
        const int following = next(current_);
        if (following < 0) {
            finished_ = true;
            return;
        }
        current_ = following;
        pending_ = true;
        point = path->point(current_);
    }
    if (pending_ && agent->setDestination(point)) {
        issued_ = agent->destination();
        pending_ = false;
    }
}

} // namespace zk
