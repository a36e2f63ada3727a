// Scenarios of the whole game, each in a process of its own so that memory and class statics
// start fresh: `zk_scenarios` runs them all, `zk_scenarios NAME [ARG]` one of them:
//   battle GUNNERS       frame times of a battle at that scale
//   simulation LEVEL     simulated seconds per wall second of an autopilot mission
//   startup RUNS         the executable's start to the menu's first frame (in a window too
//                        when there is a display)
//   sceneload cached|uncached   menu to level select, level select to the mission
//   memory LEVEL         peak and growth of memory over missions replayed
//   render FRAMES        drawing level 5 in play at 1280x720 (needs a display)
//   idle SECONDS         CPU share of the main menu idling in a window, vsync on and off
//                        (needs a display)
// All run headless in this process except where they start the executable, and render.
#include "BattleScenario.h"
#include "IdleScenario.h"
#include "MemoryScenario.h"
#include "RenderScenario.h"
#include "SceneLoadScenario.h"
#include "SimulationSpeedScenario.h"
#include "StartupScenario.h"

#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Scenario {
    std::string name;
    std::string arg;
};

int runOne(const std::string& name, const std::string& arg) {
    if (name == "battle") return zk::runBattle(std::atoi(arg.c_str()));
    if (name == "simulation") return zk::runSimulationSpeed(std::atoi(arg.c_str()));
    if (name == "startup") return zk::runStartup(std::atoi(arg.c_str()));
    if (name == "sceneload" && (arg == "cached" || arg == "uncached")) return zk::runSceneLoad(arg == "cached");
    if (name == "memory") return zk::runMemory(std::atoi(arg.c_str()));
    if (name == "render") return zk::runRender(arg.empty() ? 300 : std::atoi(arg.c_str()));
    if (name == "idle") return zk::runIdle(arg.empty() ? 10 : std::atoi(arg.c_str()));
    std::fprintf(stderr, "zk_scenarios: no scenario '%s %s'\n", name.c_str(), arg.c_str());
    return 2;
}

// This program again, with one scenario.
int spawnSelf(const Scenario& s) {
    std::vector<std::string> args{"/proc/self/exe", s.name};
    if (!s.arg.empty()) args.push_back(s.arg);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return 1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2) return runOne(argv[1], argc >= 3 ? argv[2] : "");
    std::vector<Scenario> all{
        {"battle", "10"},  {"battle", "100"},       {"battle", "1000"}, {"battle", "2000"},
        {"startup", "10"}, {"sceneload", "cached"}, {"sceneload", "uncached"},
        {"simulation", "5"}, {"memory", "20"},
    };
    if (std::getenv("DISPLAY")) { // drawing needs a window
        all.push_back({"render", "300"});
        all.push_back({"idle", "10"});
    }
    int failed = 0;
    for (const Scenario& s : all)
        if (spawnSelf(s) != 0) {
            std::fprintf(stderr, "zk_scenarios: %s %s failed\n", s.name.c_str(), s.arg.c_str());
            ++failed;
        }
    return failed == 0 ? 0 : 1;
}
