#include "RenderScenario.h"

#include "Figures.h"
#include "GameRig.h"

#include "game/Autopilot.h"
#include "platform/app/InputPlayer.h"
#include "platform/app/Options.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/desktop/GlWindow.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderList.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneManager.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <epoxy/gl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zk {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kLevel = 5, kRobot = 1;
constexpr double kSceneWarmUp = 5; // seconds of a story scene before timing

// The skip button cuts the start delay short; the briefing's play starts the mission.
constexpr const char* kStart = "{\"t\": 1.0, \"click\": \"Canvas/SkipButton\"}\n"
                               "{\"t\": 3.0, \"click\": \"Canvas/Briefing/Play\"}\n";

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// CPU time of the whole process (every llvmpipe thread too: the work, whatever the machine's
// load), or of this thread alone (what the driver does before its threads rasterise).
double cpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The driver's rendering threads (llvmpipe names them "llvmpipe-N").
int driverThreads() {
    int n = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("llvmpipe", 0) == 0) ++n;
    }
    return n;
}

// Sorts ms in place, so the order in which the frames ran is lost. With 300 frames the median is
// the 150th smallest time and the p99 the 297th, which leaves three slower frames above it.
void printTimes(const std::string& name, std::vector<double>& ms) {
    printFigure(name + " median", quantile(ms, 0.5), "ms", 3);
    printFigure(name + " p99", quantile(ms, 0.99), "ms", 3);
}

// The window and the desktop player's renderer, with the screen's size set to the window's.
struct Drawing {
    GlWindow window;
    Renderer renderer;
    int w = 0, h = 0;

    bool open(const char* scenario) {
        std::string error;
        if (!window.open(scenario, kWidth, kHeight, false, false, error)) {
            std::fprintf(stderr, "%s: %s\n", scenario, error.c_str());
            return false;
        }
        window.drawableSize(w, h);
        Screen::setSize(w, h);
        return true;
    }
    bool startRenderer(const char* scenario) {
        if (renderer.initialise(Options().fontPath)) return true;
        std::fprintf(stderr, "%s: the renderer could not start\n", scenario);
        return false;
    }
    static void pump() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
    }
    // One frame as the player sees it, untimed.
    void frame(GameRig& rig) {
        pump();
        rig.frame();
        renderer.render(rig.world(), w, h);
        window.swap();
    }
};

// Times up to `frames` frames of `rig`'s game (fewer when `over` says the run has ended) and
// prints each part's figures under `name`; ZK_RENDER_SHOT=file.png writes the last frame.
void timeFrames(Drawing& d, GameRig& rig, const std::string& name, int frames, const std::function<bool()>& over) {
    World& world = rig.world();
    std::vector<double> game, draw, drawCpu, issue, swap, whole;
    std::size_t renderers = 0;
    int timed = 0;
    for (; timed < frames && !over(); ++timed) {
        const auto t0 = std::chrono::steady_clock::now();
        Drawing::pump();
        rig.frame();
        game.push_back(msSince(t0));
        const auto t1 = std::chrono::steady_clock::now();
        const double cpu = cpuMs();
        const double own = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        d.renderer.render(world, d.w, d.h);
        issue.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - own);
        glFinish();
        draw.push_back(msSince(t1));
        drawCpu.push_back(cpuMs() - cpu);
        const auto t2 = std::chrono::steady_clock::now();
        d.window.swap();
        swap.push_back(msSince(t2));
        whole.push_back(msSince(t0));
        renderers = std::max(renderers, RenderList<MeshRenderer>::all().size());
    }
    printTimes(name + ", drawing", draw);
    printTimes(name + ", drawing CPU time (all threads)", drawCpu);
    printTimes(name + ", drawing CPU time of this thread (issuing it)", issue);
    printTimes(name + ", game", game);
    printTimes(name + ", swap", swap);
    printTimes(name + ", whole frame", whole);
    printFigure(name + ", frames timed", static_cast<double>(timed), "frames", 0);
    printFigure(name + ", mesh renderers enabled (most seen)", static_cast<double>(renderers), "renderers", 0);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("%s, GL: %s; LP_NUM_THREADS %s; %d llvmpipe threads\n", name.c_str(),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), threads ? threads : "unset (the driver's default)",
                driverThreads());
    printLoadAverage(name);
    // What was timed, to look at.
    if (const char* shot = std::getenv("ZK_RENDER_SHOT")) d.renderer.screenshot(shot, d.w, d.h);
}

} // namespace

int runRender(int frames) {
    Log::setStderrLevel(LogLevel::Error);
    Drawing d;
    if (!d.open("render")) return 1;
    GameRig rig;
    if (!d.startRenderer("render")) return 1;
    InputScript::Result start = parseInputScript(kStart, "start");
    if (!start.ok()) {
        std::fprintf(stderr, "render: %s\n", start.error.c_str());
        return 1;
    }
    std::optional<InputPlayer> player;
    player.emplace(std::move(*start.script));
    rig.engine().addFrameHooks({[&](double dt, double) { player->beforeFrame(rig.world(), dt); }, [] {}});
    if (!rig.startMission(kLevel, kRobot)) {
        std::fprintf(stderr, "render: level %d did not start\n", kLevel);
        return 1;
    }
    World& world = rig.world();
    // Through the briefing into play, drawing as the player would, until the spawners have
    // placed the first enemies (about two seconds after play).
    std::vector<GameObject*> found;
    while (!player->finished() || found.empty()) {
        if (Time::unscaledTime() > 30) {
            std::fprintf(stderr, "render: no enemies came within 30 s\n");
            return 1;
        }
        d.frame(rig);
        world.findAllWithTag("Enemy", found);
    }
    const std::string name = "render level " + std::to_string(kLevel) + " " + std::to_string(d.w) + "x" +
                             std::to_string(d.h);
    printFigure(name + ", enemies at the start of timing", static_cast<double>(found.size()), "enemies", 0);
    timeFrames(d, rig, name, frames, [] { return false; });
    world.clear(); // the scene's components go while the GL context still exists
    return 0;
}

int runRenderScene(const std::string& scene, int frames) {
    Log::setStderrLevel(LogLevel::Error);
    const std::string name = "render scene " + scene + " " + std::to_string(kWidth) + "x" + std::to_string(kHeight);
    Drawing d;
    if (!d.open("render")) return 1;
    GameRig rig;
    if (!rig.hasScene(scene)) {
        printNotAvailable(name + ", whole frame median", "no scene \"" + scene + "\" in the build list");
        return 0;
    }
    if (!d.startRenderer("render")) return 1;
    // The autopilot plays the scene as `--autoplay --scene` has it, drawn as the player would
    // see it; the first seconds (its briefing) are not timed.
    Options o;
    o.scene = scene;
    o.autoplay = true;
    Autopilot::start(rig.engine(), o);
    if (!rig.startScene(scene)) {
        std::fprintf(stderr, "render: the scene %s did not start\n", scene.c_str());
        return 1;
    }
    while (Time::unscaledTime() < kSceneWarmUp && !Application::isQuitRequested()) d.frame(rig);
    timeFrames(d, rig, name, frames, [] { return Application::isQuitRequested(); });
    const Autopilot* pilot = Autopilot::running();
    printText(name + ", outcome",
              pilot && !pilot->played().empty() ? pilot->played().front().outcome : "still playing");
    rig.world().clear();
    return 0;
}

} // namespace zk
