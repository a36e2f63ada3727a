/*
 * Drives the engine frame by frame until a wanted scene is running, with a frame limit so that a
 * scene that never comes ends in false.
 */
#include "GameRig.h"

#include "game/GameStart.h"
#include "platform/app/Options.h"
#include "platform/scene/SceneManager.h"

namespace zk {

GameRig::GameRig(std::string dataDir) : session_({.dataDir = std::move(dataDir)}) {}

bool GameRig::startMission(int level, int robot, int maxFrames) {
    Options o;
    o.headless = true;
    o.level = level;
    o.robot = robot;
    engine().loadStartScene("");
    startFromCommandLine(engine(), o);
    for (int i = 0; i < maxFrames; ++i) {
        frame();
        if (engine().scenes().activeSceneName() == "Gameplay") return true;
    }
    return false;
}

bool GameRig::hasScene(const std::string& name) { return engine().scenes().buildList().indexOf(name) >= 0; }

bool GameRig::startScene(const std::string& scene, int maxFrames) {
    // A non-empty string from loadStartScene() counts as a failure, and no frame is run then.
    if (!hasScene(scene) || !engine().loadStartScene(scene).empty()) return false;
    for (int i = 0; i < maxFrames; ++i) {
        // Read before the frame, so true means the scene has also run a frame; startMission()
        // checks after it instead.
        const bool arrived = engine().scenes().activeSceneName() == scene; // its first frame is the next
        frame();
        if (arrived) return true;
    }
    return false;
}

} // namespace zk
