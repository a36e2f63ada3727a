#include "MemoryScenario.h"

#include "Figures.h"
#include "GameRig.h"

#include "game/Autopilot.h"
#include "mission/CustomContoller.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

#include <cstdio>
#include <memory>
#include <string>

namespace zk {
namespace {

constexpr double kDt = 1.0 / 60;
constexpr double kWarmUp = 2 * 60;
constexpr double kPlay = 10 * 60;
// A mission still going after this long is tried again, as from the pause dialog: a session
// of many short missions loads the scene many times.
constexpr double kLongestMission = 90;

struct Sample {
    double resident = 0, heap = 0;
};
Sample sample() { return {residentMiB(), heapInUseMiB()}; }

} // namespace

int runMemory(int level) {
    Log::setStderrLevel(LogLevel::Error);
    GameRig rig;
    Engine& engine = rig.engine();
    if (!rig.startMission(level, 1)) {
        std::fprintf(stderr, "memory: level %d did not start\n", level);
        return 1;
    }
    bool reloaded = true; // the mission just loaded
    engine.scenes().onSceneLoaded([&reloaded](World&, const std::string&) { reloaded = true; });
    std::unique_ptr<Autopilot> pilot;
    double firstMissionPeak = 0;
    int missions = 0;
    bool replaying = false;
    double missionStart = 0;
    Sample warm, end, warmStart, lastStart;
    bool haveWarmStart = false;
    long long frames = 0;
    for (; frames * kDt < kWarmUp + kPlay; ++frames) {
        const double t = static_cast<double>(frames) * kDt;
        if (reloaded) {
            // Each mission gets a pilot of its own, as `--level` would give it.
            reloaded = replaying = false;
            Application::reset();
            pilot = std::make_unique<Autopilot>(engine, Autopilot::Plan{level, 1});
            ++missions;
            missionStart = t;
            const Sample s = sample();
            if (t >= kWarmUp) {
                if (!haveWarmStart) warmStart = s, haveWarmStart = true;
                lastStart = s;
            }
        }
        if (t >= kWarmUp && t - kDt < kWarmUp) warm = sample();
        rig.frame(kDt);
        if (pilot) pilot->afterFrame();
        if (!replaying && pilot && (!pilot->played().empty() || t - missionStart > kLongestMission)) {
            if (missions == 1) firstMissionPeak = peakResidentMiB();
            auto* c = rig.world().findObjectOfType<CustomContoller>();
            if (!c) {
                std::fprintf(stderr, "memory: the mission ended without its controller\n");
                return 1;
            }
            c->invoke("Replay");
            replaying = true;
            pilot.reset();
        }
    }
    end = sample();
    if (firstMissionPeak == 0) firstMissionPeak = peakResidentMiB();
    const std::string name = "memory, level " + std::to_string(level) + " missions replayed";
    printFigure(name + ", peak resident in the first mission", firstMissionPeak, "MiB", 1);
    printFigure(name + ", peak resident over the run", peakResidentMiB(), "MiB", 1);
    printFigure(name + ", missions played", missions, "missions", 0);
    printFigure(name + ", resident after the warm-up", warm.resident, "MiB", 2);
    printFigure(name + ", resident growth over 10 min after it", end.resident - warm.resident, "MiB", 2);
    printFigure(name + ", heap growth over 10 min after it", end.heap - warm.heap, "MiB", 2);
    if (haveWarmStart) {
        printFigure(name + ", resident growth from mission start to mission start", lastStart.resident - warmStart.resident,
                    "MiB", 2);
        printFigure(name + ", heap growth from mission start to mission start", lastStart.heap - warmStart.heap, "MiB", 2);
    }
    printLoadAverage(name);
    return 0;
}

} // namespace zk
