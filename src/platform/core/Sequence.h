#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour.
//
//   Sequence Door::open() { light(); co_await wait(0.5f); swing(); }
//   startSequence(open());
//
// Starting one runs it at once up to its first wait. A wait of s scaled seconds resumes in the
// first frame whose clock has reached the target (a wait of 0 resumes on the next frame);
// waitRealtime counts real time, so it runs on while the game is frozen. A sequence ends when it
// returns, when its behaviour's object is destroyed or deactivated, or on stopAllSequences().
// Sequences take their arguments by value: a reference to a caller's local would dangle at the
// first wait.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>

namespace zk {

struct WaitCondition {
    enum class Kind { None, Scaled, Realtime, NextFrame, Until };
    Kind kind = Kind::None;
    double until = 0;        // target clock for Scaled and Realtime
    std::int64_t frame = 0;  // frame in which the wait began; never resume within it
    std::function<bool()> predicate;
};

class Sequence {
public:
    struct promise_type {
        WaitCondition wait;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using CoHandle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(CoHandle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Hands the coroutine to the runner.
    CoHandle release() {
        CoHandle h = handle_;
        handle_ = {};
        return h;
    }

private:
    CoHandle handle_;
};

// What `co_await wait(...)` awaits. It is trivially destructible on purpose: GCC 12 destroys
// some temporaries of a co_await expression twice, so the predicate of waitUntil travels as a
// raw pointer that await_suspend hands to the sequence, which owns it from then on.
struct WaitAwaiter {
    WaitCondition::Kind kind = WaitCondition::Kind::None;
    double seconds = 0;
    std::function<bool()>* predicate = nullptr;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::CoHandle h);
    void await_resume() const noexcept {}
};
static_assert(std::is_trivially_destructible_v<WaitAwaiter>);

WaitAwaiter wait(float seconds);
WaitAwaiter waitRealtime(float seconds);
WaitAwaiter nextFrame();
WaitAwaiter waitUntil(std::function<bool()> predicate);

// Identifies a started sequence, to ask whether it still runs.
struct SequenceId {
    std::uint64_t value = 0;
    bool operator==(const SequenceId&) const = default;
};

} // namespace zk
