#pragma once
// The game in this process as a headless run of the executable has it (a GameSession: saved
// progress in a temporary directory of its own, which also holds the navigation cache, unless
// one is handed in), with frames stepped by hand so that a scenario times what it likes.
//
// Lifetime: one at a time; the directory goes with it unless it was handed in.
#include "game/GameSession.h"
#include "platform/app/Engine.h"

#include <string>

namespace zk {

class GameRig {
public:
    // `dataDir` empty: a fresh temporary one.
    explicit GameRig(std::string dataDir = {});

    Engine& engine() { return session_.engine(); }
    World& world() { return session_.engine().world(); }
    const std::string& dataDir() const { return session_.dataDir(); }

    // One frame of `dt` seconds.
    void frame(double dt = 1.0 / 60) { engine().frame(dt, dt); }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Starts a mission as `--level N --robot R` does; frames until the mission's first frame has
    // run (false when it did not come within `maxFrames`).
    bool startMission(int level, int robot, int maxFrames = 600);

    // Whether the build list has a scene of that name.
    bool hasScene(const std::string& name);
    // Starts the game in `scene` as `--scene` does; frames until the scene's first frame has run
    // (false when it is not in the build list or did not come within `maxFrames`).
    bool startScene(const std::string& scene, int maxFrames = 600);

    // A temporary directory, made now.
    static std::string makeTempDir(const char* prefix) { return GameSession::makeTempDir(prefix); }

private:
    GameSession session_;
};

} // namespace zk
