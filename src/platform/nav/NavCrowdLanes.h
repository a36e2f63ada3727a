#pragma once
// Internal to src/platform/nav: the threads a large crowd shares its agents' steering among, and
// the Detour queries each of them steers with (Detour's queries keep scratch state, so each
// thread has its own). Lane 0 is the caller's, with the crowd's own queries.
#include "platform/core/WorkerPool.h"

#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourObstacleAvoidance.h>

#include <memory>
#include <vector>

namespace zk {

class NavCrowdLanes {
public:
    struct Lane {
        dtNavMeshQuery* query = nullptr;
        dtObstacleAvoidanceQuery* avoidance = nullptr;
    };
    struct Sizes {
        int queryNodes, maxNeighbours, maxWalls;
    };

    // A crowd of fewer than this many walkers is not worth waking the threads for: its steering
    // takes about a millisecond, and on a busy machine a thread that is switched out while it
    // holds a run keeps the step waiting longer than that.
    static constexpr int kSharedFrom = 2048;
    static constexpr int kMostWorkers = 3;

    NavCrowdLanes(const dtNavMesh* mesh, Lane own, Sizes sizes) : mesh_(mesh), own_(own), sizes_(sizes) {}
    ~NavCrowdLanes();
    NavCrowdLanes(const NavCrowdLanes&) = delete;
    NavCrowdLanes& operator=(const NavCrowdLanes&) = delete;

    // At most `most` threads besides the caller's (-1: as suit the machine, 0: none), for
    // `fromItems` items or more.
    void setWorkers(int most, int fromItems);

    // work(item, lane) for every item, shared among the lanes when there are enough of them.
    template <class F> void each(const std::vector<int>& items, F&& work) {
        const int n = static_cast<int>(items.size());
        if (n < sharedFrom_ || mostWorkers_ == 0 || !prepare()) {
            for (int i : items) work(i, own_);
            return;
        }
        pool_->run(n, [&](int begin, int end, int lane) {
            const Lane& l = lanes_[static_cast<std::size_t>(lane)];
            for (int k = begin; k < end; ++k) work(items[static_cast<std::size_t>(k)], l);
        });
    }

private:
    // The pool and a lane for each of its threads; false when there are none to be had.
    bool prepare();

    const dtNavMesh* mesh_;
    Lane own_;
    Sizes sizes_;
    int mostWorkers_ = -1;
    int sharedFrom_ = kSharedFrom;
    std::unique_ptr<WorkerPool> pool_;
    std::vector<Lane> lanes_; // lanes_[0] is own_
};

} // namespace zk
