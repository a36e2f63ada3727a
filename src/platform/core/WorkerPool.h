#pragma once
// A few threads kept for sharing out loops over many independent items (a crowd's agents): the
// items are cut into one run of consecutive items a thread, the caller taking the first run, and
// run() returns when every run is done. What an item does must read only what no other item of
// the same loop writes, so that the results are the same however many threads there are.
//
// The work must not throw (a throw on a worker thread ends the process). One loop at a time:
// run() is not to be called from two threads at once, nor from inside a loop.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zk {

class WorkerPool {
public:
    // `workers` threads besides the caller's (0: the caller does everything).
    explicit WorkerPool(int workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int workers() const { return static_cast<int>(threads_.size()); }
    // Calls work(begin, end, lane) on the runs of [0, count); lane 0 is the caller's, lanes
    // 1 .. workers() the threads', so a lane may own scratch space of its own.
    void run(int count, const std::function<void(int begin, int end, int lane)>& work);

    // Worker threads worth having on this machine: its hardware threads less the caller's, at
    // most `most`.
    static int suitableWorkers(int most);

private:
    void serve(int lane);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int, int, int)>* work_ = nullptr;
    int count_ = 0;
    int lanes_ = 1;
    int running_ = 0;
    std::uint64_t round_ = 0;
    bool stopping_ = false;
};

} // namespace zk
