/*
 * Keeps the worker pool and the Detour queries behind a shared steering pass. Both are made when a
 * large enough step first asks through prepare(); setWorkers() drops the pool but keeps the lanes,
 * so the next pool uses them again.
 */
#include "platform/nav/NavCrowdLanes.h"

#include <algorithm>

namespace zk {

NavCrowdLanes::~NavCrowdLanes() {
    pool_.reset();
    // Starts at 1 because lane 0 holds the crowd's own queries, which are not freed here.
    for (std::size_t l = 1; l < lanes_.size(); ++l) {
        dtFreeObstacleAvoidanceQuery(lanes_[l].avoidance);
        dtFreeNavMeshQuery(lanes_[l].query);
    }
}

void NavCrowdLanes::setWorkers(int most, int fromItems) {
    mostWorkers_ = most;
    sharedFrom_ = std::max(1, fromItems);
    pool_.reset();
}

bool NavCrowdLanes::prepare() {
    if (!pool_) {
        const int workers = mostWorkers_ < 0 ? WorkerPool::suitableWorkers(kMostWorkers) : mostWorkers_;
        if (workers <= 0) return false;
        pool_ = std::make_unique<WorkerPool>(workers);
    }
    if (lanes_.empty()) lanes_.push_back(own_);
    while (static_cast<int>(lanes_.size()) <= pool_->workers()) {
        const Lane l{dtAllocNavMeshQuery(), dtAllocObstacleAvoidanceQuery()};
        // Stored before it is checked, so the destructor also frees a lane that failed halfway.
        lanes_.push_back(l);
        if (!l.query || dtStatusFailed(l.query->init(mesh_, sizes_.queryNodes)) || !l.avoidance ||
            !l.avoidance->init(sizes_.maxNeighbours, sizes_.maxWalls)) {
            // Out of memory: the caller steers alone.
            pool_.reset();
            mostWorkers_ = 0;
            return false;
        }
    }
    return true;
}

} // namespace zk
