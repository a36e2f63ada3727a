#pragma once
// The test mission scene (tests/data/mission/scenes/Gameplay.json: every object the mission
// controller expects, children by index as the controller uses them), loaded through the scene
// manager, for the mission's tests. The GameManager comes before the camera in the file, as in
// the shipped scene, so the controller's set-up must come first by execution order, not by scene
// order. The build list is the game's (0 MainMenu, 1 Garage, 2 LevelSelect, 3 Gameplay); the
// first three are empty scenes here. `zarnovik --check-data tests/data/mission` checks the scenes
// (and reports the settings and materials files a test's data does without).
//
//   MissionFixture m;                       // temp prefs, recording adverts, clean statics
//   m.level.NumOfEnemies = 5; m.open(5, 3); // level 5, robot 3: loads the scene and wakes it
//   m.frame();                              // one frame of 1/50 s
#include "mission/LevelManager.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/World.h"
#include "platform/kits/adverts/RecordingAdProvider.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/UiSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace zk {

class CustomContoller;
class EnemySpawner;
class JoystickEvent;
class SmoothFollow;
class TankSpawner;
class PlayerSpawner;

namespace test {

class MissionFixture {
public:
    MissionFixture();
    ~MissionFixture();
    MissionFixture(const MissionFixture&) = delete;
    MissionFixture& operator=(const MissionFixture&) = delete;

    // The record `open` puts into the holder.
    LevelManager level;

    // Chooses the level (as the level select would) and the robot, then loads the scene.
    void open(int levelNumber, int robot = 1);
    void load();
    // Points the members below at the objects of the scene now loaded.
    void bind();
    GameObject& object(const std::string& path) const;
    void frame(double dt = 0.02);
    void frames(int n, double dt = 0.02);

    std::string text(const Ref<GameObject>& o) const;
    std::string text(GameObject& o) const;
    bool imageEnabled(GameObject& o) const;
    std::string sprite(GameObject& o) const;

    World world;
    UiSystem ui{world};
    TweenService tweens;
    AnimationSystem animation;
    SceneManager scenes;
    std::shared_ptr<RecordingAdProvider> ads;
    std::string prefsDir;

    // Filled by bind().
    GameObject* camera = nullptr;
    GameObject* gameManager = nullptr;
    CustomContoller* controller = nullptr;
    SmoothFollow* follow = nullptr;
    JoystickEvent* joystick = nullptr;
    EnemySpawner* enemySpawner = nullptr;
    TankSpawner* tankSpawner = nullptr;
    PlayerSpawner* playerSpawner = nullptr;
    GameObject* level1Player = nullptr;
    std::vector<GameObject*> robots;
    std::vector<GameObject*> panels;
    std::vector<GameObject*> spawnGroups;
    std::vector<GameObject*> startPoses;
};

} // namespace test
} // namespace zk
