/*
 * Starts the executable again and again, timing each start from the child's launch to its log line
 * for the menu's first frame. The headless pass comes first, and the windowed one follows only if
 * it succeeded and a display is set. Both use one temporary directory, so the windowed starts find
 * what the headless ones left there.
 */
#include "StartupScenario.h"

#include "ChildProcess.h"
#include "Figures.h"
#include "GameRig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zk {
namespace {

// Has to agree with the executable's log text: if the line is not found, the start counts as
// failed.
constexpr const char* kFirstFrame = "first frame shown: scene \"MainMenu\"";

// Milliseconds to the menu's first frame, or nothing (with the reason told) when it never came.
std::optional<double> startOnce(const std::string& dir, bool window) {
    std::vector<std::string> args{ZK_EXE, "--frames", "2", "--data-dir", dir};
    if (!window) args.push_back("--headless");
    ChildProcess game(args);
    const auto shown = game.waitForErrorLine(kFirstFrame);
    const int rc = game.wait();
    if (!shown || rc != 0) {
        std::fprintf(stderr, "start-up: %s run without the menu's first frame (exit %d)\n%s", window ? "a windowed" : "a headless",
                     rc, game.err().c_str());
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(*shown - game.started()).count();
}

bool measure(const std::string& dir, bool window, int runs) {
    const std::string name = std::string("start-up to the menu's first frame, ") + (window ? "in a window" : "headless");
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const std::optional<double> t = startOnce(dir, window);
        if (!t) return false;
        ms.push_back(*t);
    }
    if (!window) printFigure(name + ", first run on a new data directory", ms.front(), "ms", 1);
    // The headless pass leaves out its first run, printed above: 10 runs leave 9 here, while a
    // windowed pass keeps all 10.
    std::vector<double> later(ms.begin() + (window ? 0 : 1), ms.end());
    const std::string n = std::to_string(later.size());
    // This call has to come first: quantile sorts later, which makes its front the fastest and its
    // back the slowest.
    printFigure(name + ", median of " + n, quantile(later, 0.5), "ms", 1);
    printFigure(name + ", fastest of " + n, later.front(), "ms", 1);
    printFigure(name + ", slowest of " + n, later.back(), "ms", 1);
    return true;
}

} // namespace

int runStartup(int runs) {
    // With a single run, the headless pass would have nothing left after setting its first aside,
    // and front() needs an element.
    runs = std::max(runs, 2);
    const std::string dir = GameRig::makeTempDir("zk-startup");
    bool ok = measure(dir, false, runs);
    const char* display = std::getenv("DISPLAY");
    if (ok && display && *display) ok = measure(dir, true, runs);
    else if (ok) std::fprintf(stderr, "start-up: no display, so no windowed start (run under scripts/with-display)\n");
    std::filesystem::remove_all(dir);
    printLoadAverage("start-up");
    return ok ? 0 : 1;
}

} // namespace zk
