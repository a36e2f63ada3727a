/*
 * Manages the ownership of coroutine frames and turns each wait into a condition stored in the
 * coroutine's promise. The wait functions only describe the wait; its clock target is worked out
 * in await_suspend, when the coroutine actually suspends.
 */
#include "platform/core/Sequence.h"

#include "platform/core/Time.h"

namespace zk {

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        // The frame held so far is destroyed first, or it would leak; the source is then emptied
        // so that only one Sequence destroys the new one.
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

void WaitAwaiter::await_suspend(Sequence::CoHandle h) {
    WaitCondition c;
    c.kind = kind;
    c.frame = Time::frameCount();
    // Targets are set when the wait begins, on the engine's double clocks, so that a chain of
    // waits does not drift.
    if (kind == WaitCondition::Kind::Scaled) c.until = Time::timeAsDouble() + seconds;
    if (kind == WaitCondition::Kind::Realtime) c.until = Time::realtimeAsDouble() + seconds;
    if (predicate) {
        c.predicate = std::move(*predicate);
        delete predicate;
        predicate = nullptr;
    }
    h.promise().wait = std::move(c);
}

WaitAwaiter wait(float seconds) {
    // Zero and negative waits become a plain next-frame wait, with no clock target.
    if (seconds <= 0) return {WaitCondition::Kind::NextFrame, 0, nullptr};
    return {WaitCondition::Kind::Scaled, static_cast<double>(seconds), nullptr};
}

WaitAwaiter waitRealtime(float seconds) {
    if (seconds <= 0) return {WaitCondition::Kind::NextFrame, 0, nullptr};
    return {WaitCondition::Kind::Realtime, static_cast<double>(seconds), nullptr};
}

WaitAwaiter nextFrame() { return {WaitCondition::Kind::NextFrame, 0, nullptr}; }

WaitAwaiter waitUntil(std::function<bool()> predicate) {
    return {WaitCondition::Kind::Until, 0, new std::function<bool()>(std::move(predicate))};
}

} // namespace zk
