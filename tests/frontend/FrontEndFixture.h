#pragma once
// The front end's scenes behind a real scene manager, with the build order the screens move by
// (0 "MainMenu", 1 "Garage", 2 "LevelSelect", 3 "Gameplay"; tests/data/frontend/scenes): the
// main menu from its scene file, the others built in code by each test. The game's session
// without its engine: a real preferences store in a temporary directory, recorded adverts and
// external requests, and clean statics.
//
//   open("Garage", [&](World& w) { ... });  // registers the scene, loads it, wakes it
//   frame();                                // one frame of 1/60 s
#include "game/GameSession.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/adverts/RecordingAdProvider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace zk::test {

class FrontEndFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override;
    void TearDown() override;

    // Registers the scene under `name` (the last registration wins) and switches to it.
    void open(const std::string& name, std::function<void(World&)> build);
    // Switches to a scene registered before.
    void reopen(const std::string& name);
    void frame(double dt = kFrame);
    void frames(int n, double dt = kFrame);
    // Frames until at least `s` seconds of game time have passed.
    void seconds(double s);
    const std::string& scene() const { return scenes.activeSceneName(); }
    GameObject& object(const std::string& path) const;

    World world;
    UiSystem ui{world};
    TweenService tweens;
    PhysicsWorld physics;
    SceneManager scenes{ZK_TEST_DATA_DIR "/frontend"};
    GameSession game{{.seed = 0, .settings = false, .engine = false}};
    std::shared_ptr<RecordingAdProvider> ads = game.ads();
    std::unique_ptr<LogCapture> log;
};

} // namespace zk::test
