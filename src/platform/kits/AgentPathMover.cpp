/*
 * Picks the path point an agent should head for and moves on to the next once the agent is near
 * enough. update() does this only with a path, an unfinished walk and hasAgent() true; next()
 * chooses the following index, and pending_ marks that steerTo() still has to be given the current
 * point.
 */
#include "platform/kits/AgentPathMover.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/kits/PathContainer.h"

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
    // The path must have at least one point, since Loop takes the remainder by n; update() returns
    // earlier when there is none.
    const int n = pathContainer->pointCount();
    switch (pathLoopFromName(loop).value_or(PathLoop::Loop)) {
    case PathLoop::Loop: return (index + 1) % n;
    case PathLoop::Once: return index + 1 < n ? index + 1 : -1;
    case PathLoop::PingPong:
        if (n == 1) return 0;
        // With three points and direction 1, index 2 would go on to 3, so the direction flips and
        // the result is 1.
        if (index + direction_ < 0 || index + direction_ >= n) direction_ = -direction_;
        return index + direction_;
    }
    return -1;
}

void AgentPathMover::update() {
    PathContainer* path = pathContainer.get();
    if (!path || finished_ || !hasAgent()) return;
    const int n = path->pointCount();
    if (n == 0) return;
    // Covers the -1 that setPathContainer() stores for an empty path, and a path that has since
    // lost points.
    if (current_ < 0 || current_ >= n) {
        current_ = 0;
        pending_ = true;
    }
    Vec3 offset = path->point(current_) - transform().position();
    // Height is left out, so a point above or below the agent still counts as reached.
    offset.y = 0;
    if (glm::length(offset) <= reachDistance) {
        const int following = next(current_);
        if (following < 0) {
            finished_ = true;
            return;
        }
        current_ = following;
        pending_ = true;
    } else if (agentIdle()) {
        // Someone else steered the agent and let go away from our point: take the walk up again.
        pending_ = true;
    }
    if (pending_) {
        steerTo(path->point(current_));
        pending_ = false;
    }
}

bool AgentPathMover::hasAgent() const { return false; }

bool AgentPathMover::agentIdle() const { return false; }

void AgentPathMover::steerTo(const Vec3& target) { (void)target; }

} // namespace zk
