#pragma once
// The game in this process. The executable hands the game's part (hooks()) to runApp; tests and
// benchmarks that drive the game frame by frame build a GameSession instead, which goes through
// the executable's own start-up (AppStart) with the same hooks: every type registered, the
// clock, input, quit request, random numbers and the game's statics as in a new process, the
// deployment settings read and handed to the game, the saved progress opened, one headless
// Engine on the shipped data and recorded adverts (and external requests). Its end undoes those
// steps last first (the game's adverts and their provider, the engine, the saved progress) and
// leaves the process-wide values as the next session expects them.
//
//   GameSession game;                                   // temporary progress, desktop, seed 1
//   GameSession game({.platform = Platform::Android});  // or a data directory, another seed ...
//   game.engine().scenes().loadScene("MainMenu");
//
// Lifetime: one at a time; a temporary directory goes with the session, a given one stays.
#include "platform/app/App.h"
#include "platform/input/Input.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zk {

class AppStart;
class Engine;
class RecordingAdProvider;

class GameSession {
public:
    struct Setup {
        // Holds the saved progress (and the navigation cache); empty: a new temporary one.
        std::string dataDir = {};
        Platform platform = Platform::Desktop;
        // Random's seed, as --seed (1 is the executable's default); 0 is the state a process
        // starts in.
        std::uint64_t seed = 1;
        // data/settings.json read and handed to the game; off where the test has no use for it.
        bool settings = true;
        // A headless Engine on the shipped data; off where the test builds its world by hand.
        bool engine = true;
    };

    GameSession();
    explicit GameSession(Setup setup);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Throws std::logic_error for a session set up without one.
    Engine& engine();
    // The adverts' provider for the session's whole life.
    const std::shared_ptr<RecordingAdProvider>& ads() const { return ads_; }
    const std::string& dataDir() const { return dir_; }

    // What the game adds to the executable's main loop (its types, its deployment settings, the
    // start of --level, the autopilot, the monkey, its part of the summary); the window is the
    // front end's to add.
    static GameHooks hooks();
    // A new temporary directory named after `prefix`. Throws std::runtime_error.
    static std::string makeTempDir(const char* prefix);

private:
    void begin(const Setup& setup);
    void end();

    std::string dir_;
    bool ownsDir_ = false;
    std::shared_ptr<RecordingAdProvider> ads_;
    std::unique_ptr<AppStart> start_;
};

} // namespace zk
