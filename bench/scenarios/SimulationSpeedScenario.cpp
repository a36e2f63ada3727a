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
#include <string>

namespace zk {
namespace {

// A mission ends with its countdown (five minutes at most); past this the pilot is stuck.
constexpr double kMostSimulated = 20 * 60;
constexpr double kDt = 1.0 / 60;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

} // namespace

int runSimulationSpeed(int level) {
    Log::setStderrLevel(LogLevel::Error);
    const std::string name = "simulation, level " + std::to_string(level) + " autopilot mission";
    {
        GameRig rig;
        Engine& engine = rig.engine();
        Options o;
        o.headless = true;
        o.level = level;
        o.robot = 1;
        o.autoplay = true;
        engine.loadStartScene("");
        startFromCommandLine(engine, o);
        Autopilot::start(engine, o);
        // The level select and the mission's load (its navigation mesh) are start-up, not simulation.
        for (int i = 0; i < 600 && engine.scenes().activeSceneName() != "Gameplay"; ++i) rig.frame(kDt);
        if (engine.scenes().activeSceneName() != "Gameplay") {
            std::fprintf(stderr, "simulation: the mission did not start\n");
            return 1;
        }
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
    }

    // The same run as a player's command line gives it, start-up included.
    const std::string dir = GameRig::makeTempDir("zk-simulation");
    ChildProcess game({ZK_EXE, "--autoplay", "--level", std::to_string(level), "--robot", "1", "--headless",
                       "--seconds", std::to_string(static_cast<int>(kMostSimulated)), "--data-dir", dir});
    const int rc = game.wait();
    const double wall = secondsSince(game.started());
    std::filesystem::remove_all(dir);
    const auto summary = nlohmann::json::parse(game.out(), nullptr, false);
    if (rc != 0 || summary.is_discarded() || !summary.contains("unscaledTime")) {
        std::fprintf(stderr, "simulation: the executable's run failed (exit %d)\n%s", rc, game.err().c_str());
        return 1;
    }
    const double simulated = summary["unscaledTime"].get<double>();
    printFigure(name + ", through the executable, simulated", simulated, "s", 1);
    printFigure(name + ", through the executable, wall", wall, "s", 3);
    printFigure(name + ", through the executable, speed", simulated / wall, "x real time", 0);
    printLoadAverage(name);
    return 0;
}

} // namespace zk
