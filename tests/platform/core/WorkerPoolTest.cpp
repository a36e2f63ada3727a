#include "platform/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace zk {
namespace {

TEST(WorkerPoolTest, EveryItemRunsOnceInItsLanesRun) {
    for (int workers : {0, 1, 3}) {
        WorkerPool pool(workers);
        EXPECT_EQ(pool.workers(), workers);
        // Fewer items than lanes, an uneven share, and the pool used again and again.
        for (int count : {0, 1, 2, 5, 1001, 7, 1001}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, " << count << " items");
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
            std::vector<std::atomic<int>> lanes(static_cast<std::size_t>(workers + 1));
            std::atomic<bool> badRun{false};
            pool.run(count, [&](int begin, int end, int lane) {
                if (begin >= end || lane < 0 || lane > workers) badRun = true;
                else ++lanes[static_cast<std::size_t>(lane)];
                for (int i = begin; i < end; ++i) ++runs[static_cast<std::size_t>(i)];
            });
            EXPECT_FALSE(badRun);
            for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
            for (const auto& l : lanes) EXPECT_LE(l.load(), 1) << "one run a lane";
        }
    }
}

} // namespace
} // namespace zk
