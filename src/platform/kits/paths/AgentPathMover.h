#pragma once
// Walks its object's NavMeshAgent through the points of a PathContainer, one destination at a
// time. It sets a destination only when it moves on to a point, or when the agent stands idle
// away from the point it heads for, so another behaviour that steers the same agent (a gunner
// chasing a rival) wins while it steers, and the walk goes on once it lets go. Runs early in
// each frame for the same reason. Without a path or an agent it does nothing.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/kits/paths/PathLoop.h"

#include <string>

namespace zk {

class PathContainer;
template <class T> class TypeBuilder;

class AgentPathMover final : public Behaviour {
    ZK_TYPE(AgentPathMover)
    Ref<PathContainer> pathContainer;
    std::string loop = "Loop";   // PathLoop by name
    float reachDistance = 1.0f; // a point counts as reached this close (horizontally)

    static void describe(TypeBuilder<AgentPathMover>& t);

    // Starts the walk over at the first point of `path` (nullptr stops it).
    void setPathContainer(PathContainer* path);
    PathContainer* getPathContainer() const { return pathContainer.get(); }
    // Index of the point being walked to; -1 when there is none.
    int currentPoint() const { return current_; }
    // A Once walk that reached its last point.
    bool finished() const { return finished_; }

    void onEnable() override;
    void update() override;
    void fetchAhead(bool near) const override;

private:
    int next(int index);

    int current_ = -1;
    int direction_ = 1;
    bool finished_ = false;
    bool pending_ = false; // a destination is owed to the agent
    Vec3 issued_{0, 0, 0};  // the destination last given, as the agent snapped it
};

} // namespace zk
