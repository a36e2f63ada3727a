#pragma once
// The timed-mission test scene (tests/data/timed/scenes/Timed.json: the camera with
// TimeController and GameDialogs, the dialogs, panels, the three forms with their control
// panels, 3D buttons by name in front of the camera, the spawners on "GameManager"), loaded
// through the scene manager under a chosen build index: the build list is made for the test,
// the scene at that index and empty scenes ("Scene0", "Scene1" ...) everywhere else, so a button
// that loads another index can be seen to do so. `zarnovik --check-data tests/data/timed`
// checks the scene (and reports the settings and materials files a test's data does without).
//
//   TimedFixture t;       // temp prefs, clean statics, a level record chosen (`level`)
//   t.open(3);            // the test scene as build index 3, awake
//   t.frame();            // one frame of 1/50 s
//   t.touch("play");      // the pointer goes down on the 3D button "play", one frame
#include "mission/LevelManager.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/UiSystem.h"

#include <string>

namespace zk {

class GameDialogs;
class TimeController;

namespace test {

class TimedFixture {
public:
    static constexpr const char* kScene = "Timed";

    TimedFixture();
    ~TimedFixture();
    TimedFixture(const TimedFixture&) = delete;
    TimedFixture& operator=(const TimedFixture&) = delete;

    // Chosen as the level select would before `open`; clear LevelManager's holder for none.
    LevelManager level;

    void open(int buildIndex);
    GameObject& object(const std::string& path) const;
    void frame(double dt = 0.02);
    void frames(int n, double dt = 0.02);
    // Runs frames until `seconds` of frame time have passed.
    void run(double seconds, double dt = 0.02);
    // The pointer goes down on the object (through the camera) and a frame runs; it goes up
    // again before the next frame.
    void touch(const std::string& path);
    // A click on the UI button at that path: its bindings run.
    void click(const std::string& path);

    std::string text(const std::string& path) const;
    bool active(const std::string& path) const;
    const std::string& activeScene() const { return scenes.activeSceneName(); }
    int activeIndex() const { return scenes.activeSceneIndex(); }

    World world;
    UiSystem ui{world};
    TweenService tweens;
    PhysicsWorld physics{world};
    SceneManager scenes;
    std::string prefsDir;

    // Filled by open().
    GameObject* camera = nullptr;
    TimeController* timer = nullptr;
    GameDialogs* dialogs = nullptr;
    GameObject* boy = nullptr;
    GameObject* wolfBoy = nullptr;
    GameObject* wolf = nullptr;
};

} // namespace test
} // namespace zk
