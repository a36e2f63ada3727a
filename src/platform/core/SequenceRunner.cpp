/*
 * Drives coroutines by hand: start() runs one up to its first suspension, and run() polls the
 * listed ones, resuming those whose wait condition holds. Both go through resume(), which keeps a
 * stack of what is executing, so stop() can tell a suspended coroutine it may destroy from one it
 * must just mark. stopRequested() consumes the mark once control comes back, and finish() reports
 * and destroys.
 */
#include "platform/core/SequenceRunner.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <algorithm>

namespace zk {
namespace {
bool ready(const WaitCondition& w) {
    // Holds for each kind of wait, so an Until predicate is first asked one frame after the wait
    // began.
    if (Time::frameCount() <= w.frame) return false;
    switch (w.kind) {
    case WaitCondition::Kind::None:
    case WaitCondition::Kind::NextFrame: return true;
    // The slack absorbs rounding: with a target of 2.0, a clock at 1.99999995 already counts.
    case WaitCondition::Kind::Scaled: return Time::timeAsDouble() + Time::kClockEpsilon >= w.until;
    case WaitCondition::Kind::Realtime: return Time::realtimeAsDouble() + Time::kClockEpsilon >= w.until;
    case WaitCondition::Kind::Until: return w.predicate && w.predicate();
    }
    return true;
}
} // namespace

SequenceRunner::~SequenceRunner() { clear(); }

SequenceId SequenceRunner::start(Behaviour& owner, Sequence::CoHandle co) {
    const SequenceId id{nextId_++};
    resume(co, owner.handle());
    // Asked even if the coroutine has ended, so that its mark goes too; a stale one could match a
    // later coroutine given the same address.
    const bool stopped = stopRequested(co);
    if (co.done() || stopped) {
        finish(co, owner);
        return id;
    }
    sequences_.push_back({owner.handle(), co, id.value});
    return id;
}

void SequenceRunner::run() {
    // The count is fixed up front, so entries added by a resumed sequence are not visited in this
    // pass. Entries are emptied rather than erased inside the loop, which keeps the indexes valid.
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Sequence::CoHandle co = sequences_[i].co;
        if (!co) continue;
        auto* owner = static_cast<Behaviour*>(Object::resolve(sequences_[i].owner));
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            co.destroy();
            sequences_[i].co = {};
            continue;
        }
        if (!ready(co.promise().wait)) continue;
        resume(co, sequences_[i].owner); // may start more sequences: sequences_ can grow (and move) here
        const bool stopped = stopRequested(co);
        if (co.done() || stopped) {
            finish(co, *owner);
            sequences_[i].co = {};
        }
    }
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const Entry& e) { return !e.co; }),
                     sequences_.end());
}

void SequenceRunner::stop(Handle owner) {
    for (auto& e : sequences_) {
        if (!e.co || !(e.owner == owner)) continue;
        // Destroying an executing coroutine is undefined behaviour, so one on the stack just loses
        // its entry here; the start() or run() call that resumed it destroys it.
        if (!onStack(e.co)) e.co.destroy();
        e.co = {};
    }
    // Sequences of this owner that are running right now (even in their first run, before they
    // are listed) end as soon as they suspend.
    for (const auto& s : stack_)
        if (s.owner == owner &&
            std::find(stopWhenSuspended_.begin(), stopWhenSuspended_.end(), s.co) == stopWhenSuspended_.end())
            stopWhenSuspended_.push_back(s.co);
}

bool SequenceRunner::isRunning(SequenceId id) const {
    for (const auto& e : sequences_)
        if (e.id == id.value && e.co) return true;
    return false;
}

std::size_t SequenceRunner::running() const {
    std::size_t n = 0;
    for (const auto& e : sequences_)
        if (e.co) ++n;
    return n;
}

void SequenceRunner::clear() {
    for (auto& e : sequences_)
        if (e.co) e.co.destroy();
    sequences_.clear();
}

void SequenceRunner::resume(Sequence::CoHandle co, Handle owner) {
    stack_.push_back({co, owner});
    // What the body throws is kept in the promise by unhandled_exception(), so control still
    // reaches the pop.
    co.resume();
    stack_.pop_back();
}

bool SequenceRunner::onStack(Sequence::CoHandle co) const {
    for (const auto& s : stack_)
        if (s.co == co) return true;
    return false;
}

bool SequenceRunner::stopRequested(Sequence::CoHandle co) {
    auto it = std::find(stopWhenSuspended_.begin(), stopWhenSuspended_.end(), co);
    if (it == stopWhenSuspended_.end()) return false;
    stopWhenSuspended_.erase(it);
    return true;
}

// A sequence that ended or was stopped goes; what it threw is reported as any callback's would be.
void SequenceRunner::finish(Sequence::CoHandle co, Behaviour& owner) {
    if (const std::exception_ptr error = co.promise().error)
        world_.guarded(owner, "sequence", [&] { std::rethrow_exception(error); });
    co.destroy();
}

} // namespace zk
