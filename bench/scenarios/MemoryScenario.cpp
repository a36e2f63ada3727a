#include "MemoryScenario.h"

#include "Figures.h"
#include "GameRig.h"

#include "game/Autopilot.h"
#include "mission/CustomContoller.h"
#include "platform/app/Options.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace zk {
namespace {

constexpr double kDt = 1.0 / 60;
constexpr double kWarmUp = 2 * 60;
constexpr double kPlay = 10 * 60;
// A mission still going after this long is tried again, as from the pause dialog: a session
// of many short missions loads the scene many times.
constexpr double kLongestMission = 90;
// A story mission ends with its countdown; past this its pilot is stuck.
constexpr double kLongestStory = 10 * 60;

struct Sample {
    double resident = 0, heap = 0;
};
Sample sample() { return {residentMiB(), heapInUseMiB()}; }

struct Growth {
    Sample warm, end, warmStart, lastStart;
    bool haveWarmStart = false;
    // A mission starts at `t` seconds of the run.
    void missionStarts(double t) {
        if (t < kWarmUp) return;
        const Sample s = sample();
        if (!haveWarmStart) warmStart = s, haveWarmStart = true;
        lastStart = s;
    }
    void print(const std::string& name, double firstMissionPeak, int missions) const {
        printFigure(name + ", peak resident in the first mission", firstMissionPeak, "MiB", 1);
        printFigure(name + ", peak resident over the run", peakResidentMiB(), "MiB", 1);
        printFigure(name + ", missions played", missions, "missions", 0);
        printFigure(name + ", resident after the warm-up", warm.resident, "MiB", 2);
        printFigure(name + ", resident growth over 10 min after it", end.resident - warm.resident, "MiB", 2);
        printFigure(name + ", heap growth over 10 min after it", end.heap - warm.heap, "MiB", 2);
        if (haveWarmStart) {
            printFigure(name + ", resident growth from mission start to mission start",
                        lastStart.resident - warmStart.resident, "MiB", 2);
            printFigure(name + ", heap growth from mission start to mission start", lastStart.heap - warmStart.heap,
                        "MiB", 2);
        }
        printLoadAverage(name);
    }
};

// The story scenes, in the order of the campaign: those of level1 to level16 the build list has.
std::vector<std::string> storyScenes(GameRig& rig) {
    std::vector<std::string> scenes;
    for (int i = 1; i <= 16; ++i)
        if (const std::string name = "level" + std::to_string(i); rig.hasScene(name)) scenes.push_back(name);
    return scenes;
}

} // namespace

int runMemoryStory() {
    Log::setStderrLevel(LogLevel::Error);
    const std::string name = "memory, story missions played in turn";
    GameRig rig;
    Engine& engine = rig.engine();
    const std::vector<std::string> scenes = storyScenes(rig);
    if (scenes.empty()) {
        printNotAvailable(name + ", peak resident over the run",
                          "no story scene (level1 to level16) in the build list");
        return 0;
    }
    engine.loadStartScene("");
    rig.frames(3);
    // Each mission gets a pilot of its own, as `--autoplay --scene` would give it, started
    // before its scene loads; a timed mission always ends (its countdown), and its pilot then
    // ends its run, which the next mission's start takes back.
    Growth growth;
    double firstMissionPeak = 0;
    int missions = 0, won = 0;
    bool playing = false;
    double missionStart = 0;
    long long frames = 0;
    for (; frames * kDt < kWarmUp + kPlay; ++frames) {
        const double t = static_cast<double>(frames) * kDt;
        if (!playing) {
            Application::reset();
            Options o;
            o.headless = true;
            o.autoplay = true;
            o.scene = scenes[static_cast<std::size_t>(missions) % scenes.size()];
            Autopilot::start(engine, o);
            engine.scenes().loadScene(o.scene);
            ++missions;
            playing = true;
            missionStart = t;
            growth.missionStarts(t);
        }
        if (t >= kWarmUp && t - kDt < kWarmUp) growth.warm = sample();
        rig.frame(kDt);
        const Autopilot* pilot = Autopilot::running();
        if (Application::isQuitRequested() || (pilot && !pilot->played().empty())) {
            if (missions == 1) firstMissionPeak = peakResidentMiB();
            if (pilot && !pilot->played().empty() && pilot->played().front().outcome == "success") ++won;
            playing = false;
        } else if (t - missionStart > kLongestStory) {
            std::fprintf(stderr, "memory: the story mission %s did not end within %.0f s\n",
                         scenes[static_cast<std::size_t>(missions - 1) % scenes.size()].c_str(), kLongestStory);
            return 1;
        }
    }
    growth.end = sample();
    if (firstMissionPeak == 0) firstMissionPeak = peakResidentMiB();
    growth.print(name, firstMissionPeak, missions);
    printFigure(name + ", missions won", won, "missions", 0);
    return 0;
}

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
    Growth growth;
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
            growth.missionStarts(t);
        }
        if (t >= kWarmUp && t - kDt < kWarmUp) growth.warm = sample();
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
    growth.end = sample();
    if (firstMissionPeak == 0) firstMissionPeak = peakResidentMiB();
    growth.print("memory, level " + std::to_string(level) + " missions replayed", firstMissionPeak, missions);
    return 0;
}

} // namespace zk
