#pragma once
// Writes what a player did as an input script (docs/input-scripts.md) that a headless run can
// replay: a header saying how the run started, then for each frame its times and the input
// queued for it, and once a simulated second (and at the end) the state hash the replay must
// meet. It watches Input's queue, so it records whatever the window, a script or a bot queued;
// pointer moves are kept to the last one before each other pointer event or the frame's start,
// and the mouse's own touch (finger 0) is left out, as replaying the mouse makes it again.
//
// Lifetime: open() installs it as Input's queue observer until finish() or destruction; one at a
// time. beforeFrame() and afterFrame() are called around every frame (Engine's frame hooks). Add
// it to the world as a system too: a front end that clears the scene after its last frame (the
// window does, before its GL context goes) leaves the run's end state to it that way.
#include "platform/app/InputScript.h"
#include "platform/app/StateHash.h"
#include "platform/core/WorldSystem.h"

#include <fstream>
#include <string>
#include <vector>

namespace zk {

class World;

class InputRecorder final : public WorldSystem {
public:
    InputRecorder() = default;
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates (or replaces) the file and writes the header. False with `error` set when the file
    // cannot be written.
    bool open(const std::string& path, const InputScript::Header& header, std::string& error);
    // The frame about to run (Time::frameCount() + 1): its times and the input queued for it.
    void beforeFrame(double dt, double realDt);
    void afterFrame(StateHash::Now& now);
    void afterFrame(World& world) {
        StateHash::Now now(world);
        afterFrame(now);
    }
    void onSceneCleared(World& world) override;
    // Writes the state hash after the last frame (of `world` as it is, unless the scene was
    // cleared since), then closes the file. Input queued for frames that never ran is dropped.
    // Harmless when not open.
    void finish(World* world = nullptr);

    bool isOpen() const { return out_.is_open(); }
    // A line of the recording did not reach the file (a full disk): the run is not a success.
    bool failed() const { return writeFailed_; }

private:
    void observe(const InputEvent& e);
    void flushMove();
    void write(const std::string& line);

    std::ofstream out_;
    std::string path_;
    std::vector<ScriptEvent> pending_;
    ScriptEvent move_;
    bool hasMove_ = false;
    double clock_ = 0; // unscaled time at the start of the coming frame
    int screenW_ = 0, screenH_ = 0;
    StateHash seconds_;
    std::uint64_t endHash_ = 0;
    bool endKnown_ = false; // endHash_ is the state after lastFrame_
    bool inFrame_ = false;
    long long lastFrame_ = 0, lastCheck_ = 0;
    bool writeFailed_ = false;
};

} // namespace zk
