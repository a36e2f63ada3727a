#pragma once
// The executable's main loop, shared by the game's main(): parses the command line, sets the
// process up (AppStart: the settings, the saved preferences, the Engine ...), runs the Engine
// headless or in a window and takes the process down again.
#include <functional>
#include <string>

namespace zk {

class Engine;
class Settings;
class StartUp;
class Summary;
struct Options;

struct GameHooks {
    std::function<void()> registerTypes;
    // The program's own steps, placed by name in the start-up's list (AppStart), which every
    // run goes through on the way up and back down.
    std::function<void(StartUp&)> addSteps;
    // Takes the game's values from the deployment settings (data/settings.json); a DataError it
    // throws ends the run with exit code 2 and the message.
    std::function<void(const Settings&)> configure;
    // After the first scene is loaded (e.g. --level/--robot start a mission).
    std::function<void(Engine&, const Options&)> start;
    // The missions --level may name: 1 to `levels` (0: any from 1).
    int levels = 0;
    // The scene that plays a mission: --scene naming it (or its build index) without --level
    // ends the run with exit code 2, for there would be no mission to play.
    std::string levelScene;
    // --autoplay: the game's bot, set going after `start`. It plays through Input from the
    // engine's frame hooks, so it works in both front ends and is recorded like a player.
    std::function<void(Engine&, const Options&)> autoplay;
    // --monkey: the game's random player, set going like the autopilot; it ends the run itself.
    std::function<void(Engine&, const Options&)> monkey;
    // The game's part of the headless summary (outcome, counters).
    std::function<void(Engine&, Summary&)> summary;
    // --write-icons DIR: draws the program's desktop icons there; returns the exit status.
    std::function<int(const std::string& dir)> writeIcons;
    // The windowed player; without it every run is headless.
    std::function<int(Engine&, const Options&)> runWindowed;
};

int runApp(int argc, char** argv, const GameHooks& hooks);

} // namespace zk
