#pragma once
// The running game: the World and the systems it drives (physics, navigation, animation, audio,
// tweens, UI, scene loading), created together and torn down together. Both front ends, the
// headless runner and the desktop player, run one Engine; tests may build a World by hand instead.
#include "platform/core/World.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zk {

struct Options;

class SceneManager;

class Engine {
public:
    explicit Engine(const Options& options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& world() { return world_; }
    SceneManager& scenes() { return *scenes_; }
    // Asks for the first scene: --scene (a name or a build index), else build index 0. Returns
    // "" when the load is asked for, else what is wrong (the build list could not be read, no
    // such scene), for the caller to exit 2 with.
    std::string loadStartScene(const std::string& scene);
    // The first scene load came to nothing (its file unreadable or its data wrong: logged), so
    // the run has nothing to play. The engine then asks the application to quit.
    bool startSceneFailed() const { return startFailed_; }
    // One frame of `dt` seconds of unscaled time (`realDt` of wall time).
    void frame(double dt, double realDt);
    // Around every frame, in the order added: `before` ahead of the input sampling, with the
    // frame's times (scripted input, recording); `after` once the frame has ended (state hashes).
    struct FrameHooks {
        std::function<void(double dt, double realDt)> before;
        std::function<void()> after;
    };
    void addFrameHooks(FrameHooks hooks) { hooks_.push_back(std::move(hooks)); }
    // The front end has shown the frame just run (the window: swapped it in; headless: run it).
    // The first time that frame ran a loaded scene (its behaviours started and updated: the
    // frame after the load), logs the scene and how long after the program started:
    //   [info] first frame shown: scene "MainMenu", 84.2 ms after the program started
    void frameShown();
    // A scene was loaded at the end of the frame just run: none of its behaviours has started or
    // updated yet, so a picture of it now would show it as no frame of play has.
    bool sceneLoadedThisFrame() const { return loadedThisFrame_; }

    // The settings' master, music and effects volumes into the mixer (AudioMix); the engine
    // does it at its start and on every change of the settings.
    static void applyVolumes();

private:
    World world_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    SceneManager* scenes_ = nullptr;
    std::vector<FrameHooks> hooks_;
    bool shown_ = false;
    std::string buildListError_;
    int scenesLoaded_ = 0;
    bool loadedThisFrame_ = false;
    bool startSettled_ = false, startFailed_ = false;
    int settingsListener_ = 0;
    std::string frameScene_; // the scene loaded when the frame began, until one is shown
};

// Lists every engine component type with the type registry, once.
void registerPlatformTypes();

} // namespace zk
