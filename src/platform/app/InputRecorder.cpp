/*
 * Turns the input queued between frames into lines of a script file. Once open() has installed the
 * observer, observe() gathers events in pending_, beforeFrame() writes the frame's times and then
 * those events, and afterFrame() adds a state hash when one is due. finish() adds the closing hash
 * and closes the file. While no file is open, the frame calls do nothing.
 */
#include "platform/app/InputRecorder.h"

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"

#include <cmath>

namespace zk {

InputRecorder::~InputRecorder() { finish(); }

// A recording still going is finished first. The observer is installed last, so a failed open()
// leaves none behind.
bool InputRecorder::open(const std::string& path, const InputScript::Header& header, std::string& error) {
    finish();
    writeFailed_ = false;
    // An ofstream waits for ever on a FIFO nobody reads: look at the path first.
    if (const std::string why = DataFile::canWrite(path); !why.empty()) {
        error = "cannot write the recording '" + path + "': " + why;
        return false;
    }
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording '" + path + "'";
        return false;
    }
    path_ = path;
    write(formatScriptHeader(header));
    // The stream buffers, so the flush brings out a write error here, while it can still be
    // returned to the caller.
    out_.flush();
    if (!out_) {
        out_.close();
        error = "cannot write the recording '" + path + "'";
        return false;
    }
    Input::setQueueObserver([this](const InputEvent& e) { observe(e); });
    return true;
}

void InputRecorder::observe(const InputEvent& e) {
    ScriptEvent s;
    s.frame = Time::frameCount() + 1; // queued input is applied at the start of the next frame
    switch (e.kind) {
    case InputEvent::Kind::Key:
        s.kind = ScriptEvent::Kind::Key;
        s.key = e.key;
        s.down = e.down;
        break;
    case InputEvent::Kind::GamepadButton:
        s.kind = ScriptEvent::Kind::Gamepad;
        s.pad = e.button;
        s.down = e.down;
        break;
    case InputEvent::Kind::GamepadStick:
        s.kind = ScriptEvent::Kind::Joystick;
        s.axes = e.position;
        break;
    case InputEvent::Kind::PointerMove:
        s.kind = ScriptEvent::Kind::Pointer;
        s.phase = ScriptEvent::Phase::Move;
        s.position = e.position;
        // Only the newest move is held: moves to 10, 20 and 30 followed by a press record just the
        // 30, then the press.
        move_ = s;
        hasMove_ = true;
        return;
    case InputEvent::Kind::Pointer:
        // The held move must go ahead of the press or release, or the replay would have the
        // pointer arrive after it.
        flushMove();
        s.kind = ScriptEvent::Kind::Pointer;
        s.phase = e.down ? ScriptEvent::Phase::Down : ScriptEvent::Phase::Up;
        s.button = e.code;
        s.position = e.position;
        break;
    case InputEvent::Kind::Touch:
        if (e.code == 0) return; // the mouse's own touch
        flushMove();
        s.kind = ScriptEvent::Kind::Touch;
        s.finger = e.code;
        // Every phase other than Began and Ended is written as a move.
        s.phase = e.phase == TouchPhase::Began ? ScriptEvent::Phase::Down
                  : e.phase == TouchPhase::Ended ? ScriptEvent::Phase::Up
                                                 : ScriptEvent::Phase::Move;
        s.position = e.position;
        break;
    }
    pending_.push_back(s);
}

void InputRecorder::flushMove() {
    if (!hasMove_) return;
    pending_.push_back(move_);
    hasMove_ = false;
}

void InputRecorder::beforeFrame(double dt, double realDt) {
    if (!isOpen()) return;
    // Lets onSceneCleared() tell a scene load inside a frame from the clearing that ends the run.
    inFrame_ = true;
    const long long frame = Time::frameCount() + 1;
    write(formatFrameTime(frame, {dt, realDt}));
    // The stored size starts at 0 by 0, so the first frame writes the real one. It goes before the
    // frame's input, whose positions are in pixels of that size.
    if (Screen::width() != screenW_ || Screen::height() != screenH_) {
        screenW_ = Screen::width();
        screenH_ = Screen::height();
        ScriptEvent s;
        s.kind = ScriptEvent::Kind::Screen;
        s.frame = frame;
        s.width = screenW_;
        s.height = screenH_;
        write(formatScriptEvent(s));
    }
    flushMove();
    // For the reader: the frame decides, the time is rounded.
    const double t = std::round(clock_ * 1e4) / 1e4;
    for (ScriptEvent& s : pending_) {
        s.t = t;
        write(formatScriptEvent(s));
    }
    pending_.clear();
    // Advanced after the events are written, so they carry the frame's start: with frames of 0.02
    // s, input of the first has t 0 and of the second 0.02.
    clock_ += dt;
}

void InputRecorder::afterFrame(StateHash::Now& now) {
    if (!isOpen()) return;
    inFrame_ = false;
    lastFrame_ = Time::frameCount();
    // Another frame has run, so an end state kept earlier no longer holds.
    endKnown_ = false;
    if (seconds_.afterFrame(now)) {
        write(formatCheck(lastFrame_, StateHash::hex(seconds_.recent().back())));
        lastCheck_ = lastFrame_;
        // Flushed at each check, so a run that ends abruptly leaves the file complete up to here.
        out_.flush();
    }
}

void InputRecorder::onSceneCleared(World& world) {
    // Scene loads clear it within a frame; outside one, this is the end of the run going.
    if (!isOpen() || inFrame_ || endKnown_) return;
    endHash_ = StateHash::of(world);
    endKnown_ = true;
}

void InputRecorder::finish(World* world) {
    if (!isOpen()) return;
    Input::setQueueObserver(nullptr);
    // A hash kept by onSceneCleared() wins, as the world given here may have been emptied since.
    if (!endKnown_ && world) {
        endHash_ = StateHash::of(*world);
        endKnown_ = true;
    }
    // Skipped if no frame ran or the last one already has its check. With checks at frames 60 and
    // 120, a run ending at 130 gets one more, and a run ending at 120 does not.
    if (lastFrame_ > 0 && lastCheck_ != lastFrame_ && endKnown_) write(formatCheck(lastFrame_, StateHash::hex(endHash_)));
    out_.close();
    // Closing writes out what is still buffered, so a full disk may show only now.
    if (out_.fail() && !writeFailed_) {
        writeFailed_ = true;
        Log::warn("the recording '{}' could not be written in full", path_);
    }
    pending_.clear();
    hasMove_ = false;
}

// A failed stream stays failed, so the flag keeps the warning to one for the whole recording.
void InputRecorder::write(const std::string& line) {
    out_ << line << '\n';
    if (!out_ && !writeFailed_) {
        writeFailed_ = true;
        Log::warn("the recording '{}' could not be written in full", path_);
    }
}

} // namespace zk
