/*
 * Measures what share of one core the game's process uses while it sits in a window. Each
 * measurement prepares a fresh data directory holding the vsync setting, launches the executable
 * on it as a child, waits for its first-frame line, then reads the child's CPU counters before and
 * after a sleep. The entry point needs a display and runs three such measurements in order; the
 * first that fails stops the rest and makes the result 1.
 */
#include "IdleScenario.h"

#include "ChildProcess.h"
#include "Figures.h"
#include "GameRig.h"
#include "platform/prefs/PlayerSettings.h"
#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zk {
namespace {

// User and system time of a process so far, in seconds (/proc/PID/stat, fields 14 and 15).
std::optional<double> cpuSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    const auto close = line.rfind(')'); // the name may hold spaces
    if (close == std::string::npos) return std::nullopt;
    // Skipping the bracket and the space after it leaves field 3 first, which is why the count
    // below starts at 3.
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::atoll(field.c_str());
        if (i == 15) stime = std::atoll(field.c_str());
    }
    // Both counters are in clock ticks: at 100 ticks a second, 250 user and 50 system ticks give 3
    // s.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// `scene` empty: the game as it starts, on the main menu.
bool measure(bool vsync, int seconds, const std::string& scene = "") {
    const std::string dir = GameRig::makeTempDir("zk-idle");
    Prefs::open(dir);
    PlayerSettings::set(PlayerSettings::Id::Vsync, vsync ? 1 : 0);
    Prefs::close();
    const int settle = 2;
    // For 10 s measured the child is told to run 14: two to settle, ten timed, two over so that it
    // should outlast the second reading.
    std::vector<std::string> args{ZK_EXE, "--seconds", std::to_string(seconds + settle + 2), "--data-dir", dir};
    if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
    ChildProcess game(args);
    const std::string shown = scene.empty() ? "MainMenu" : scene;
    bool ok = game.waitForErrorLine("first frame shown: scene \"" + shown + "\"").has_value();
    std::optional<double> before, after;
    std::chrono::steady_clock::time_point from, to;
    if (ok) {
        std::this_thread::sleep_for(std::chrono::seconds(settle));
        // Clock first, counters second, at both ends, so the small gap between the two readings
        // cancels out.
        from = std::chrono::steady_clock::now();
        before = cpuSeconds(game.pid());
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        to = std::chrono::steady_clock::now();
        after = cpuSeconds(game.pid());
    }
    // Waiting comes before the checks, so a failed run also ends and its directory is removed.
    const int rc = game.wait();
    std::filesystem::remove_all(dir);
    if (!ok || !before || !after || rc != 0) {
        std::fprintf(stderr, "idle: the menu did not idle in a window (exit %d)\n%s", rc, game.err().c_str());
        return false;
    }
    const double wall = std::chrono::duration<double>(to - from).count();
    const std::string what = scene.empty() ? "main menu" : scene;
    // 3 s of CPU over 10 s of wall time prints 30 %; several busy threads can take it past 100.
    printFigure(what + " idling in a window, vsync " + (vsync ? "on" : "off") + ", CPU share of one core",
                100.0 * (*after - *before) / wall, "%", 1);
    return true;
}

} // namespace

int runIdle(int seconds) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "idle: no display (run under scripts/with-display)\n");
        return 1;
    }
    // The time slept becomes the divisor of the share, so zero or a negative argument is raised to
    // 2.
    seconds = std::max(seconds, 2);
    // The menu's city turns under its camera, so every frame is a new picture; the level select
    // stands still until it is touched, which a still screen costs.
    const bool ok = measure(true, seconds) && measure(false, seconds) && measure(true, seconds, "LevelSelect");
    printLoadAverage("idle");
    return ok ? 0 : 1;
}

} // namespace zk
