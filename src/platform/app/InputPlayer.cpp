/*
 * Replays scripted input by sorting the events into a frame queue and a time queue and feeding
 * what is due into Input before a frame runs. beforeFrame() first carries out deferred releases,
 * then merges both queues and applies the events, which may defer new releases for later frames.
 * Its clock is the sum of the frame times passed in, so it has to be called once per frame, in
 * order. afterFrame() compares state hashes and counts the matches and mismatches.
 */
#include "platform/app/InputPlayer.h"

#include "platform/app/StateHash.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace zk {
namespace {
// Sums of frame times are not exact: an event at 1.5 s is due in the frame that starts at
// 1.4999999 s.
constexpr double kTimeSlack = 1e-6;

// Looks at the root object alone: an element whose Canvas sits lower in the hierarchy is treated
// as a 3D object.
bool onCanvas(Transform& t) { return t.root()->gameObject().getComponent<Canvas>() != nullptr; }
} // namespace

InputPlayer::InputPlayer(InputScript script) : script_(std::move(script)) {
    // A frame number above 0 takes precedence over a time. Events without one are sorted by `t`,
    // which must therefore be set. The queues hold indices, so script_.events must not be
    // reordered afterwards.
    for (std::size_t i = 0; i < script_.events.size(); ++i)
        (script_.events[i].frame > 0 ? byFrame_ : byTime_).push_back(i);
    const auto& ev = script_.events;
    // Stable, so events with the same frame or time keep their order in the file.
    std::stable_sort(byFrame_.begin(), byFrame_.end(), [&](std::size_t a, std::size_t b) { return ev[a].frame < ev[b].frame; });
    std::stable_sort(byTime_.begin(), byTime_.end(), [&](std::size_t a, std::size_t b) { return *ev[a].t < *ev[b].t; });
}

InputScript::FrameTime InputPlayer::frameTime(long long frame, double fallback) const {
    const auto it = script_.frameTimes.find(frame);
    return it != script_.frameTimes.end() ? it->second : InputScript::FrameTime{fallback, fallback};
}

bool InputPlayer::finished() const {
    return nextFrame_ >= byFrame_.size() && nextTime_ >= byTime_.size() && deferred_.empty();
}

void InputPlayer::beforeFrame(World& world, double dt) {
    const long long frame = Time::frameCount() + 1;
    // Releases first: a click in one frame and another in the next press and release in turn.
    for (std::size_t i = 0; i < deferred_.size();) {
        // A copy, because the erase below invalidates references into the vector. After an erase
        // `i` stays, as the next entry has moved into its place.
        const Deferred d = deferred_[i];
        // A click pressed in frame 10 is stored with frame 11: it waits while the coming frame is
        // 10 and is released once it is 11. Stick releases have frame 0 and go by the clock.
        if (d.frame > 0 ? d.frame > frame : d.time > clock_ + kTimeSlack) {
            ++i;
            continue;
        }
        deferred_.erase(deferred_.begin() + static_cast<std::ptrdiff_t>(i));
        // A stick release counts only while its hold is the latest. If one position is set at 0 s
        // for 2 s and another at 1 s, hold_ has moved from 1 to 2, so the release due at 2 s is
        // dropped and the second position stays.
        if (d.kind == Deferred::Kind::ClickRelease)
            primary(ScriptEvent::Phase::Up, d.position);
        else if (d.hold == hold_)
            Input::setGamepadStick({0, 0});
    }
    due_.clear();
    const auto& ev = script_.events;
    while (nextFrame_ < byFrame_.size() && ev[byFrame_[nextFrame_]].frame <= frame) due_.push_back(byFrame_[nextFrame_++]);
    while (nextTime_ < byTime_.size() && *ev[byTime_[nextTime_]].t <= clock_ + kTimeSlack) due_.push_back(byTime_[nextTime_++]);
    // Events due together go in the order of the file.
    std::sort(due_.begin(), due_.end());
    // These are indices into the script, so the sort above restores file order across the two
    // queues.
    for (std::size_t i : due_) apply(world, ev[i], frame);
    // Advanced last, so that everything above sees the start time of this frame. With frames of
    // 0.5 s, an event at 1.5 s is applied in the fourth frame, when the clock has reached 1.5.
    clock_ += dt;
}

void InputPlayer::primary(ScriptEvent::Phase phase, Vec2 p) {
    // As the desktop does with its mouse: button 0 and the touch of finger 0 together.
    switch (phase) {
    case ScriptEvent::Phase::Down:
        Input::queuePointer(0, true, p);
        Input::queueTouch(0, TouchPhase::Began, p);
        primaryHeld_ = true;
        break;
    case ScriptEvent::Phase::Up:
        Input::queuePointer(0, false, p);
        Input::queueTouch(0, TouchPhase::Ended, p);
        primaryHeld_ = false;
        break;
    case ScriptEvent::Phase::Move:
        Input::queuePointerMove(p);
        // A touch moves only between its start and its end, so with the button up just the pointer
        // moves.
        if (primaryHeld_) Input::queueTouch(0, TouchPhase::Moved, p);
        break;
    }
}

void InputPlayer::apply(World& world, const ScriptEvent& e, long long frame) {
    switch (e.kind) {
    case ScriptEvent::Kind::Pointer:
        // A move concerns the pointer as a whole, so its button number is ignored.
        if (e.button == 0 || e.phase == ScriptEvent::Phase::Move)
            primary(e.phase, e.position);
        else
            Input::queuePointer(e.button, e.phase == ScriptEvent::Phase::Down, e.position);
        break;
    case ScriptEvent::Kind::Touch: {
        const TouchPhase ph = e.phase == ScriptEvent::Phase::Down ? TouchPhase::Began
                              : e.phase == ScriptEvent::Phase::Up ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
        Input::queueTouch(e.finger, ph, e.position);
        break;
    }
    case ScriptEvent::Kind::Click: click(world, e, frame); break;
    case ScriptEvent::Kind::Key: Input::queueKey(e.key, e.down); break;
    case ScriptEvent::Kind::Gamepad: Input::queueGamepadButton(e.pad, e.down); break;
    case ScriptEvent::Kind::Joystick:
        Input::setGamepadStick(e.axes);
        // Counted even without a hold time, so that a new position also cancels the pending
        // release of an earlier one.
        ++hold_;
        if (e.holdFor) deferred_.push_back({Deferred::Kind::StickRelease, 0, clock_ + *e.holdFor, {}, hold_});
        break;
    case ScriptEvent::Kind::Screen: Screen::setSize(e.width, e.height); break;
    }
}

void InputPlayer::click(World& world, const ScriptEvent& e, long long frame) {
    // Looked up when the click is due, so the target may be created during the run.
    GameObject* o = world.find(e.target);
    if (!o) {
        Log::error("{}:{}: click: there is no active object '{}'", script_.fileName, e.line, e.target);
        return;
    }
    Vec2 at;
    if (onCanvas(o->transform())) {
        at = RectTransform::screenRectOf(o->transform()).center();
    } else {
        const Camera* cam = Camera::main();
        if (!cam) {
            Log::error("{}:{}: click: '{}' is a 3D object and there is no main camera", script_.fileName, e.line, e.target);
            return;
        }
        const Vec3 p = cam->worldToScreenPoint(o->transform().position());
        // At or behind the camera's plane the projected x and y give no usable point to press.
        if (p.z <= 0) {
            Log::error("{}:{}: click: '{}' is behind the main camera", script_.fileName, e.line, e.target);
            return;
        }
        at = Vec2(p.x, p.y);
    }
    primary(ScriptEvent::Phase::Down, at);
    // The position is kept with the release, so press and release land on the same spot even if
    // the target moves or disappears in between.
    deferred_.push_back({Deferred::Kind::ClickRelease, frame + 1, 0, at, 0});
}

void InputPlayer::afterFrame(StateHash::Now& state) {
    const long long frame = Time::frameCount();
    const auto it = script_.checks.find(frame);
    // Leaves before state.value() is asked for, so frames without a check do not request a hash
    // here.
    if (it == script_.checks.end()) return;
    const std::string now = StateHash::hex(state.value());
    if (now == it->second) {
        ++checksMet_;
        return;
    }
    ++checksFailed_;
    // Later mismatches are counted but not logged. Zero can mean "none" because the frames played
    // are numbered from 1.
    if (firstMismatch_ == 0) {
        firstMismatch_ = frame;
        Log::error("{}: the replay left the recording at frame {} (state {}, recorded {})", script_.fileName, frame, now,
                   it->second);
    }
}

} // namespace zk
