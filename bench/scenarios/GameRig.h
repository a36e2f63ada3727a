#pragma once
// The game in this process, as the executable sets it up for a headless run: every type
// registered, the deployment settings read, the saved progress in a temporary directory of its
// own (which also holds the navigation cache), recorded adverts and one Engine. A scenario
// steps its frames by hand and times what it likes.
//
// Lifetime: one at a time; the directory goes with it unless it was handed in.
#include "platform/app/Engine.h"

#include <memory>
#include <string>

namespace zk {

class GameRig {
public:
    // `dataDir` empty: a fresh temporary one. `headless` false keeps real audio out anyway.
    explicit GameRig(std::string dataDir = {});
    ~GameRig();
    GameRig(const GameRig&) = delete;
    GameRig& operator=(const GameRig&) = delete;

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    const std::string& dataDir() const { return dir_; }

    // One frame of `dt` seconds.
    void frame(double dt = 1.0 / 60) { engine_->frame(dt, dt); }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Starts a mission as `--level N --robot R` does; frames until the mission's first frame has
    // run (false when it did not come within `maxFrames`).
    bool startMission(int level, int robot, int maxFrames = 600);

    // A temporary directory, made now.
    static std::string makeTempDir(const char* prefix);

private:
    std::string dir_;
    bool ownsDir_ = false;
    std::unique_ptr<Engine> engine_;
};

} // namespace zk
