/*
 * Times how long the game takes to get from the main menu into another scene, stepping frames in
 * this process without pause. One entry point goes through the level select into a mission, the
 * other loads a named scene directly; both leave the frame loop and the figures to timeTo. Where a
 * cached navigation mesh is wanted, a child run of the executable on the same data directory must
 * finish before the timed load begins.
 */
#include "SceneLoadScenario.h"

#include "ChildProcess.h"
#include "Figures.h"
#include "GameRig.h"

#include "frontend/MainMenuButtonScript.h"
#include "frontend/SelectionScene.h"
#include "frontend/excavatorselectionscript.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace zk {
namespace {

// Shared by the warming run and the timed load, so the mesh cached is the one the load needs.
constexpr int kLevel = 5;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Frames until `scene` has run its first frame, timed from `asked` or, without it, from the
// start of the frame that switched to the scene; false when it did not come within `most`.
bool timeTo(GameRig& rig, const std::string& scene, const std::string& name, std::optional<Clock::time_point> asked,
            int most = 300) {
    int frames = 0;
    double longest = 0;
    bool arrived = false;
    for (int i = 0; i < most; ++i) {
        const auto t0 = Clock::now();
        rig.frame();
        // Read before `arrived` is updated: if frame 10 makes the scene active, `first` turns true
        // in frame 11, which is still counted before the loop ends.
        const bool first = arrived; // the frame after the switch is the scene's first
        arrived = arrived || rig.engine().scenes().activeSceneName() == scene;
        // Taking the frame's start, not the present moment, keeps the work of the switching frame
        // in the total.
        if (arrived && !asked) asked = t0;
        if (asked) {
            ++frames;
            longest = std::max(longest, msSince(t0));
        }
        if (first) break;
    }
    if (!arrived) {
        std::fprintf(stderr, "scene load: %s never came\n", scene.c_str());
        return false;
    }
    // `asked` surely holds a value here: arriving sets it when the caller gave none.
    printFigure(name, msSince(*asked), "ms", 1);
    printFigure(name + ", frames", frames, "frames", 0);
    printFigure(name + ", longest frame", longest, "ms", 1);
    return true;
}

} // namespace

int runSceneLoad(bool cached) {
    Log::setStderrLevel(LogLevel::Error);
    const std::string dir = GameRig::makeTempDir("zk-sceneload");
    if (cached) {
        ChildProcess warm({ZK_EXE, "--headless", "--level", std::to_string(kLevel), "--robot", "1", "--frames", "30",
                           "--data-dir", dir});
        if (warm.wait() != 0) {
            std::fprintf(stderr, "scene load: the warming run failed\n%s", warm.err().c_str());
            return 1;
        }
    }
    const std::string name = std::string("scene load, ") + (cached ? "navigation mesh cached" : "nothing cached");
    bool ok = false;
    {
        // The inner block destroys the rig before the directory is deleted; a directory handed in
        // is not the rig's to remove.
        GameRig rig(dir);
        rig.engine().loadStartScene("");
        rig.frames(3);
        auto* menu = rig.world().findObjectOfType<MainMenuButtonScript>();
        if (!menu) {
            std::fprintf(stderr, "scene load: the main menu did not come\n");
            return 1;
        }
        // The button's own half-second press delay is the menu's, not the load's: the clock
        // starts with the frame at whose end the menu's scene goes.
        menu->invoke("play");
        ok = timeTo(rig, "LevelSelect", name + ": main menu to level select", std::nullopt);
        auto* select = ok ? rig.world().findObjectOfType<SelectionScene>() : nullptr;
        if (select) {
            excavatorselectionscript::robot = 1;
            // Unlike the step before, the clock starts at the request, so the frames of the
            // loading screen count too. The robot is set first, ahead of the level being opened.
            const auto asked = Clock::now();
            select->invoke("OpenLevel", kLevel);
            ok = timeTo(rig, "Gameplay", name + ": level " + std::to_string(kLevel) + " through the loading screen", asked);
        }
    }
    std::filesystem::remove_all(dir);
    printLoadAverage(name);
    return ok ? 0 : 1;
}

// Pass a std::string: a bare string literal would convert to bool and pick the other overload.
int runSceneLoad(const std::string& scene) {
    Log::setStderrLevel(LogLevel::Error);
    const std::string name = "scene load, navigation mesh cached: main menu to scene " + scene;
    const std::string dir = GameRig::makeTempDir("zk-sceneload");
    bool ok = false;
    {
        GameRig rig(dir);
        // Asking the build list takes a rig, so it exists before the warming run. A missing scene
        // is reported as not available and returns 0, not as a failure.
        if (!rig.hasScene(scene)) {
            printNotAvailable(name, "no scene \"" + scene + "\" in the build list");
            std::filesystem::remove_all(dir);
            return 0;
        }
        ChildProcess warm({ZK_EXE, "--headless", "--scene", scene, "--frames", "30", "--data-dir", dir});
        if (warm.wait() != 0) {
            std::fprintf(stderr, "scene load: the warming run failed\n%s", warm.err().c_str());
            return 1;
        }
        rig.engine().loadStartScene("");
        rig.frames(3);
        if (!rig.world().findObjectOfType<MainMenuButtonScript>()) {
            std::fprintf(stderr, "scene load: the main menu did not come\n");
            return 1;
        }
        // Started before the call, so the load is counted whether its work falls in loadScene
        // itself or in the frames after it.
        const auto asked = Clock::now();
        rig.engine().scenes().loadScene(scene);
        ok = timeTo(rig, scene, name, asked);
    }
    std::filesystem::remove_all(dir);
    printLoadAverage(name);
    return ok ? 0 : 1;
}

} // namespace zk
