#pragma once
// Moves its object along a smooth curve (Catmull-Rom) through the points of a PathContainer at
// `speed` units per second of game time, facing along the curve when `orient` is set. An object
// that does not stand at the start of the curve first goes there in a straight line at the same
// speed. The curve is sampled when the path is handed over (or at start); moving the container
// afterwards does not bend it. Without a path it does nothing.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/kits/paths/PathLoop.h"

#include <string>
#include <vector>

namespace zk {

class PathContainer;
template <class T> class TypeBuilder;

class SplinePathMover final : public Behaviour {
    ZK_TYPE(SplinePathMover)
    Ref<PathContainer> pathContainer;
    float speed = 5.0f;
    std::string loop = "Loop"; // PathLoop by name; Loop closes the curve
    bool orient = true;

    static void describe(TypeBuilder<SplinePathMover>& t);

    void setPathContainer(PathContainer* path);
    PathContainer* getPathContainer() const { return pathContainer.get(); }
    // Distance travelled along the curve, in 0 .. length().
    float distance() const { return distance_; }
    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    bool joining() const { return joining_; }
    bool finished() const { return finished_; }
    // The point of the curve `d` units from its start.
    Vec3 pointAt(float d) const;

    void start() override;
    void update() override;

private:
    void build();

    std::vector<Vec3> samples_;
    std::vector<float> lengths_; // arc length at each sample
    float distance_ = 0;
    int direction_ = 1;
    bool joining_ = false;
    bool finished_ = false;
    bool built_ = false;
};

} // namespace zk
