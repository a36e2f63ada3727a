// Scenarios of the whole game, each in a process of its own so that memory and class statics
// start fresh: `zk_scenarios` runs them all, `zk_scenarios NAME [ARG]` one of them:
//   battle GUNNERS       frame times of a battle at that scale
//   simulation LEVEL|SCENE  simulated seconds per wall second of an autopilot mission, or of
//                        the autopilot's run of a story scene (level1 ... level16)
//   startup RUNS         the executable's start to the menu's first frame (in a window too
//                        when there is a display)
//   sceneload cached|uncached   menu to level select, level select to the mission
//   sceneload SCENE      menu to a story scene, its navigation mesh cached
//   memory LEVEL|story   peak and growth of memory over missions replayed, or over the story
//                        missions played in turn
//   render FRAMES        drawing level 5 in play at 1280x720 (needs a display)
//   render-scene SCENE   drawing a story scene as the autopilot plays it (needs a display)
//   idle SECONDS         CPU share of the main menu idling in a window, vsync on and off,
//                        and of the level select (a still screen)
//                        (needs a display)
// All run headless in this process except where they start the executable, and the drawing.
// A story scene's figures read "not available" while the build list lacks the scene.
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

// The story campaign's scene that the story figures are of.
constexpr const char* kStoryScene = "level1";

bool isNumber(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

int runOne(const std::string& name, const std::string& arg) {
    if (name == "battle") return zk::runBattle(std::atoi(arg.c_str()));
    if (name == "simulation" && isNumber(arg)) return zk::runSimulationSpeed(std::atoi(arg.c_str()));
    if (name == "simulation" && !arg.empty()) return zk::runSimulationSpeed(arg);
    if (name == "startup") return zk::runStartup(std::atoi(arg.c_str()));
    if (name == "sceneload" && (arg == "cached" || arg == "uncached")) return zk::runSceneLoad(arg == "cached");
    if (name == "sceneload" && !arg.empty()) return zk::runSceneLoad(arg);
    if (name == "memory" && arg == "story") return zk::runMemoryStory();
    if (name == "memory") return zk::runMemory(std::atoi(arg.c_str()));
    if (name == "render") return zk::runRender(arg.empty() ? 300 : std::atoi(arg.c_str()));
    if (name == "render-scene" && !arg.empty()) return zk::runRenderScene(arg, 300);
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
        {"battle", "10"},          {"battle", "100"},          {"battle", "1000"},  {"battle", "2000"},
        {"battle", "5000"},        {"battle", "10000"},        {"startup", "10"},   {"sceneload", "cached"},
        {"sceneload", "uncached"}, {"sceneload", kStoryScene}, {"simulation", "5"}, {"simulation", kStoryScene},
        {"memory", "20"},          {"memory", "story"},
    };
    if (std::getenv("DISPLAY")) { // drawing needs a window
        all.push_back({"render", "300"});
        all.push_back({"render-scene", kStoryScene});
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
