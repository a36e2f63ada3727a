#pragma once
// A few threads kept for sharing out loops over many independent items (a crowd's agents). The
// items are handed out in runs of consecutive items to whoever asks next, the caller among them,
// and run() returns when every item is done: a thread that wakes late (on a busy machine) finds
// the work already done by the others and costs nothing. What an item does must read only what
// no other item of the same loop writes, so that the results are the same however the items
// fall to the threads.
//
// The work must not throw (a throw on a worker thread ends the process). One loop at a time:
// run() is not to be called from two threads at once, nor from inside a loop.
#include <atomic>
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
    // Calls work(begin, end, lane) on runs of [0, count) until all are done; lane 0 is the
    // caller's, lanes 1 .. workers() the threads', so a lane may own scratch space of its own
    // (one lane never runs two runs at once).
    void run(int count, const std::function<void(int begin, int end, int lane)>& work);

    // Worker threads worth having on this machine: its hardware threads less the caller's, at
    // most `most`.
    static int suitableWorkers(int most);

private:
    void serve(int lane);
    void drain(int lane);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    // The loop under way; set before its round starts, read by the threads that join it.
    const std::function<void(int, int, int)>* work_ = nullptr;
    int count_ = 0;
    int chunk_ = 1;
    std::atomic<int> next_{0};
    bool active_ = false; // threads may still join the round
    int inFlight_ = 0;    // threads that joined it and are not done
    std::uint64_t round_ = 0;
    bool stopping_ = false;
};

} // namespace zk
