#include "platform/core/WorkerPool.h"

#include <algorithm>

namespace zk {

namespace {
// The run of lane `lane` of `lanes` over [0, count): as even as the count allows.
void runOf(int count, int lanes, int lane, int& begin, int& end) {
    const std::int64_t c = count, l = lanes;
    begin = static_cast<int>(c * lane / l);
    end = static_cast<int>(c * (lane + 1) / l);
}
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

void WorkerPool::run(int count, const std::function<void(int, int, int)>& work) {
    if (count <= 0) return;
    const int lanes = std::min(count, workers() + 1);
    if (lanes == 1) {
        work(0, count, 0);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        work_ = &work;
        count_ = count;
        lanes_ = lanes;
        running_ = lanes - 1;
        ++round_;
    }
    wake_.notify_all();
    int begin = 0, end = 0;
    runOf(count, lanes, 0, begin, end);
    work(begin, end, 0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return running_ == 0; });
    work_ = nullptr;
}

void WorkerPool::serve(int lane) {
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void(int, int, int)>* work = nullptr;
        int begin = 0, end = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round_;
            // A lane beyond this round's (fewer items than threads) has nothing to do.
            if (lane >= lanes_) continue;
            work = work_;
            runOf(count_, lanes_, lane, begin, end);
        }
        (*work)(begin, end, lane);
        {
            std::lock_guard lock(mutex_);
            if (--running_ > 0) continue;
        }
        done_.notify_one();
    }
}

} // namespace zk
