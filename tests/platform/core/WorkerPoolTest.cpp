/*
 * Runs a pool over item counts from none to 1001 and checks how it splits them into ranges. Each
 * range comes with a lane number from 0 to the number of workers inclusive, so there is one lane
 * more than there are workers. Atomic counters record the visits to each item and the runs inside
 * each lane.
 */
#include "platform/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace zk {
namespace {

TEST(WorkerPoolTest, EveryItemRunsOnceAndNoLaneRunsTwoRunsAtOnce) {
    for (int workers : {0, 1, 3}) {
        WorkerPool pool(workers);
        EXPECT_EQ(pool.workers(), workers);
        // Fewer items than lanes, an uneven share, and the pool used again and again.
        for (int count : {0, 1, 2, 5, 1001, 7, 1001, 64}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, " << count << " items");
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
            std::vector<std::atomic<int>> busy(static_cast<std::size_t>(workers + 1));
            std::atomic<bool> badRun{false}, overlap{false};
            pool.run(count, [&](int begin, int end, int lane) {
                // Tested before the lane is used as an index; an empty range counts as an error
                // too, so zero items must mean no call.
                if (begin >= end || begin < 0 || end > count || lane < 0 || lane > workers) {
                    badRun = true;
                    return;
                }
                if (busy[static_cast<std::size_t>(lane)]++ != 0) overlap = true;
                for (int i = begin; i < end; ++i) ++runs[static_cast<std::size_t>(i)];
                --busy[static_cast<std::size_t>(lane)];
            });
            EXPECT_FALSE(badRun);
            EXPECT_FALSE(overlap) << "a lane's scratch space would be shared";
            for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
        }
    }
}

} // namespace
} // namespace zk
