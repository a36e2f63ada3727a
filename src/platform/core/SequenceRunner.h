#pragma once
// The World's timed sequences (Sequence.h): each owned by a behaviour, run at once up to its
// first wait, then resumed once a frame, after update, in the frame its wait is over. A sequence
// ends when it returns or throws, when it is stopped, or when its owner is gone or inactive at
// its turn. What one throws is reported as any callback's failure (World::guarded), once.
//
// A sequence may start and stop others, its own included, while it runs: one that is stopped
// while on the call stack ends as soon as it suspends.
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zk {

class Behaviour;
class World;

class SequenceRunner {
public:
    explicit SequenceRunner(World& world) : world_(world) {}
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Runs `co` up to its first wait and keeps it if it did not end there. The World has
    // checked that `owner` may start one.
    SequenceId start(Behaviour& owner, Sequence::CoHandle co);
    // Resumes the sequences whose wait is over; ones started meanwhile wait for the next frame.
    void run();
    void stop(Handle owner);
    bool isRunning(SequenceId id) const;
    std::size_t running() const;
    // Every sequence goes, unfinished.
    void clear();

private:
    struct Entry {
        Handle owner;
        Sequence::CoHandle co;
        std::uint64_t id;
    };
    // A coroutine on the call stack right now; stopping it must wait until it suspends.
    struct OnStack {
        Sequence::CoHandle co;
        Handle owner;
    };

    void resume(Sequence::CoHandle co, Handle owner);
    bool onStack(Sequence::CoHandle co) const;
    bool stopRequested(Sequence::CoHandle co);
    void finish(Sequence::CoHandle co, Behaviour& owner);

    World& world_;
    std::vector<Entry> sequences_;
    std::vector<OnStack> stack_;
    std::vector<Sequence::CoHandle> stopWhenSuspended_;
    std::uint64_t nextId_ = 1;
};

} // namespace zk
