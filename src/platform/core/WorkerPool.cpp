#include "platform/core/WorkerPool.h"

#include <algorithm>

namespace zk {

namespace {
// Runs a few times more than there are lanes: a lane held up leaves the rest to the others.
constexpr int kRunsPerLane = 4;
} // namespace

WorkerPool::WorkerPool(int workers) {
    for (int lane = 1; lane <= std::max(0, workers); ++lane) threads_.emplace_back([this, lane] { serve(lane); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int WorkerPool::suitableWorkers(int most) {
    const int hw = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(hw - 1, 0, std::max(0, most));
}

void WorkerPool::drain(int lane) {
    for (;;) {
        const int begin = next_.fetch_add(chunk_, std::memory_order_relaxed);
        if (begin >= count_) return;
        (*work_)(begin, std::min(begin + chunk_, count_), lane);
    }
}

void WorkerPool::run(int count, const std::function<void(int, int, int)>& work) {
    if (count <= 0) return;
    if (workers() == 0 || count == 1) {
        work(0, count, 0);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        work_ = &work;
        count_ = count;
        chunk_ = std::max(1, count / ((workers() + 1) * kRunsPerLane));
        next_.store(0, std::memory_order_relaxed);
        active_ = true;
        ++round_;
    }
    wake_.notify_all();
    drain(0);
    // Every run is taken: what is left is the runs the threads are still on.
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return inFlight_ == 0; });
    active_ = false;
    work_ = nullptr;
}

void WorkerPool::serve(int lane) {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round_;
            // Woken after the round was over: nothing to join.
            if (!active_) continue;
            ++inFlight_;
        }
        drain(lane);
        bool last = false;
        {
            std::lock_guard lock(mutex_);
            last = --inFlight_ == 0;
        }
        if (last) done_.notify_one();
    }
}

} // namespace zk
