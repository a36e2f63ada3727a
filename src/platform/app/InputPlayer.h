#pragma once
// Plays an InputScript into Input, a frame at a time, through the same queue the desktop fills
// from its window: the primary pointer as the mouse and its touch, touches, keys, gamepad
// buttons and the gamepad stick. It never changes game state itself.
//
// beforeFrame() runs before each frame's input is sampled (Engine's frame hooks) and queues what
// is due for that frame; afterFrame() compares the state with the recording's checks. A click
// presses the centre of a UI element's rect (or a 3D object's projected position) in the frame it
// is due and releases it in the next frame, so the control acts one frame after the event. A
// click whose target is missing or behind the camera logs an error naming the script's line and
// the run goes on.
//
// Lifetime: one per run; reads Time::frameCount(), so Time starts at 0 with the run.
#include "platform/app/InputScript.h"
#include "platform/app/StateHash.h"

#include <cstdint>
#include <vector>

namespace zk {

class World;

class InputPlayer {
public:
    explicit InputPlayer(InputScript script);

    const InputScript& script() const { return script_; }
    // The recorded times of the frame, else `fallback` for both.
    InputScript::FrameTime frameTime(long long frame, double fallback) const;
    // For the frame about to run (Time::frameCount() + 1), `dt` seconds of unscaled time long.
    void beforeFrame(World& world, double dt);
    // After the frame ended: the recording's check for it, if it has one.
    void afterFrame(StateHash::Now& now);
    void afterFrame(World& world) {
        StateHash::Now now(world);
        afterFrame(now);
    }

    // Every event applied and every release done.
    bool finished() const;
    int checksMet() const { return checksMet_; }
    int checksFailed() const { return checksFailed_; }
    long long firstMismatch() const { return firstMismatch_; } // 0 when none

private:
    struct Deferred {
        enum class Kind { ClickRelease, StickRelease } kind;
        long long frame = 0; // due at this frame, or
        double time = 0;     // at this time when frame is 0
        Vec2 position{0, 0};
        std::uint64_t hold = 0;
    };

    void apply(World& world, const ScriptEvent& e, long long frame);
    void click(World& world, const ScriptEvent& e, long long frame);
    void primary(ScriptEvent::Phase phase, Vec2 p);

    InputScript script_;
    std::vector<std::size_t> byFrame_, byTime_; // into script_.events, in due order
    std::size_t nextFrame_ = 0, nextTime_ = 0;
    std::vector<Deferred> deferred_;
    std::vector<std::size_t> due_;
    double clock_ = 0;         // unscaled time at the start of the coming frame
    bool primaryHeld_ = false; // the scripted mouse button 0
    std::uint64_t hold_ = 0;   // the stick's current hold, so a later one is not released early
    int checksMet_ = 0, checksFailed_ = 0;
    long long firstMismatch_ = 0;
};

} // namespace zk
