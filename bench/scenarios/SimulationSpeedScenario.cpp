#include "SimulationSpeedScenario.h"

#include "ChildProcess.h"
#include "Figures.h"
#include "GameRig.h"

#include "game/Autopilot.h"
#include "game/GameStart.h"
#include "platform/app/Options.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zk {
namespace {

// A mission ends with its countdown (five minutes at most); past this the pilot is stuck.
constexpr double kMostSimulated = 20 * 60;
constexpr double kDt = 1.0 / 60;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The autopilot's run in this process, timed from the mission's first frame to the end of the
// run; `start` starts the game and frames it to there (false when the mission did not come).
bool inProcess(const std::string& name, const std::function<bool(GameRig&, Options&)>& start) {
    GameRig rig;
    Options o;
    o.headless = true;
    o.autoplay = true;
    if (!start(rig, o)) return false;
    const double gameTime0 = Time::timeAsDouble();
    long long frames = 0;
    const auto t0 = Clock::now();
    const double cpu0 = threadCpuSeconds();
    while (!Application::isQuitRequested() && frames * kDt < kMostSimulated) {
        rig.frame(kDt);
        ++frames;
    }
    const double wall = secondsSince(t0);
    const double cpu = threadCpuSeconds() - cpu0;
    const double simulated = static_cast<double>(frames) * kDt;
    const Autopilot* pilot = Autopilot::running();
    const bool played = pilot && !pilot->played().empty();
    printFigure(name + ", simulated", simulated, "s", 1);
    printFigure(name + ", of which game time (not frozen)", Time::timeAsDouble() - gameTime0, "s", 1);
    printFigure(name + ", wall", wall, "s", 3);
    printFigure(name + ", speed", simulated / wall, "x real time", 0);
    printFigure(name + ", speed by CPU time", simulated / cpu, "x real time", 0);
    printText(name + ", outcome", played ? pilot->played().front().outcome : "unfinished");
    return true;
}

// The same run as a player's command line gives it (`args` after the executable's path, with
// --headless and the longest run added), start-up included.
bool throughTheExecutable(const std::string& name, std::vector<std::string> args) {
    const std::string dir = GameRig::makeTempDir("zk-simulation");
    args.insert(args.begin(), ZK_EXE);
    for (const std::string& a : {std::string("--headless"), std::string("--seconds"),
                                 std::to_string(static_cast<int>(kMostSimulated)), std::string("--data-dir"), dir})
        args.push_back(a);
    ChildProcess game(args);
    const int rc = game.wait();
    const double wall = secondsSince(game.started());
    std::filesystem::remove_all(dir);
    const auto summary = nlohmann::json::parse(game.out(), nullptr, false);
    if (rc != 0 || summary.is_discarded() || !summary.contains("unscaledTime")) {
        std::fprintf(stderr, "simulation: the executable's run failed (exit %d)\n%s", rc, game.err().c_str());
        return false;
    }
    const double simulated = summary["unscaledTime"].get<double>();
    printFigure(name + ", through the executable, simulated", simulated, "s", 1);
    printFigure(name + ", through the executable, wall", wall, "s", 3);
    printFigure(name + ", through the executable, speed", simulated / wall, "x real time", 0);
    return true;
}

} // namespace

int runSimulationSpeed(int level) {
    Log::setStderrLevel(LogLevel::Error);
    const std::string name = "simulation, level " + std::to_string(level) + " autopilot mission";
    const bool ok = inProcess(name, [level](GameRig& rig, Options& o) {
        Engine& engine = rig.engine();
        o.level = level;
        o.robot = 1;
        engine.loadStartScene("");
        startFromCommandLine(engine, o);
        Autopilot::start(engine, o);
        // The level select and the mission's load (its navigation mesh) are start-up, not simulation.
        for (int i = 0; i < 600 && engine.scenes().activeSceneName() != "Gameplay"; ++i) rig.frame(kDt);
        if (engine.scenes().activeSceneName() == "Gameplay") return true;
        std::fprintf(stderr, "simulation: the mission did not start\n");
        return false;
    });
    if (!ok || !throughTheExecutable(name, {"--autoplay", "--level", std::to_string(level), "--robot", "1"})) return 1;
    printLoadAverage(name);
    return 0;
}

int runSimulationSpeed(const std::string& scene) {
    Log::setStderrLevel(LogLevel::Error);
    const std::string name = "simulation, scene " + scene + " autopilot run";
    if (!GameRig().hasScene(scene)) {
        printNotAvailable(name + ", speed", "no scene \"" + scene + "\" in the build list");
        return 0;
    }
    const bool ok = inProcess(name, [&scene](GameRig& rig, Options& o) {
        o.scene = scene;
        Autopilot::start(rig.engine(), o); // before the scene, as the executable starts it
        if (rig.startScene(scene)) return true;
        std::fprintf(stderr, "simulation: the scene %s did not start\n", scene.c_str());
        return false;
    });
    if (!ok || !throughTheExecutable(name, {"--autoplay", "--scene", scene})) return 1;
    printLoadAverage(name);
    return 0;
}

} // namespace zk
