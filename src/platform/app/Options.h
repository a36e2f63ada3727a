#pragma once
// The executable's command line. parse() never exits: it returns the options or the message
// that names what is wrong, and the caller exits 2 with it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zk {

struct Options {
    static constexpr long long kMaxMonkeyEvents = 1'000'000'000'000'000;

    bool headless = false;
    bool help = false;
    std::string scene;       // name or build index; empty: build index 0
    int level = 0;           // with robot: start this mission (0: none)
    int robot = 0;
    std::optional<long long> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;  // fixed frame time of headless runs
    std::uint64_t seed = 1;
    std::string inputFile;
    std::string recordFile;
    bool autoplay = false;
    // --monkey N: the game's random player makes N input events; --monkey-from K numbers the
    // first one K (a run that goes on where an earlier one quit).
    std::optional<long long> monkey;
    long long monkeyFrom = 0;
    bool autoplayRounds = false; // the autopilot plays rounds from the menu until the run ends
    std::string screenshot;
    std::string dataDir;     // saved preferences
    std::string platform = "desktop";
    bool fullscreen = false;
    int width = 1280, height = 720;
    bool sizeGiven = false; // --size was given: it wins over the saved window size for this run
    bool checkData = false;
    std::string checkDataDir; // empty: the shipped data
    std::string logFile;
    std::string writeIcons; // --write-icons DIR: draw the desktop icons there and exit
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    struct Result;
    // `levels`: the missions --level may name, 1 to levels (0: any from 1).
    static Result parse(const std::vector<std::string>& args, int levels = 0);
    static std::string usage();
};

struct Options::Result {
    Options options;
    std::string error; // empty when the command line was good
    bool ok() const { return error.empty(); }
};

} // namespace zk
