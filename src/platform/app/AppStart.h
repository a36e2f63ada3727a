#pragma once
// How a run of the game sets the process up and takes it down, in one order for the executable
// (runApp) and for the game run inside a test or a benchmark (the game's session):
//
//   types           every component type registered (the engine's, then the program's)
//   process         the clock, input, quit request, external requests and sky as a new process
//                   has them, the platform and the random seed chosen
//   settings        data/settings.json read and handed to the front end, then to the program's
//                   configure, and kept as Settings::current()
//   saved progress  the preferences opened (a directory, the player's own, or in memory)
//   engine          the Engine
//   adverts         the adverts' provider given to the advert service (and to the world)
//
// Taking down is the same list backwards. What differs between runs is in the Plan: a step with
// nothing to do (no settings, no engine) is still in the list, so the program and the caller
// can place their own steps after it by name (GameHooks::addSteps, steps().insertAfter).
#include "platform/app/Options.h"
#include "platform/app/StartUp.h"
#include "platform/input/Input.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zk {

class AdvertProvider;
class Engine;
class Settings;
class WorldSystem;
struct GameHooks;

class AppStart {
public:
    static constexpr const char* kTypes = "types";
    static constexpr const char* kProcess = "process";
    static constexpr const char* kSettings = "settings";
    static constexpr const char* kProgress = "saved progress";
    static constexpr const char* kEngine = "engine";
    static constexpr const char* kAdverts = "adverts";

    enum class Progress { None, Directory, PlayersOwn, InMemory };
    struct Adverts {
        std::shared_ptr<AdvertProvider> provider;
        WorldSystem* system = nullptr; // the provider's part in the world, if it has one
    };
    struct Plan {
        Platform platform = Platform::Desktop;
        std::uint64_t seed = 1;
        // data/settings.json read, handed to `takeSettings` (the front end's values) and then to
        // the program's configure; a DataError from either ends the start-up.
        bool readSettings = true;
        std::function<void(const Settings&)> takeSettings;
        Progress progress = Progress::None;
        std::string progressDir; // Progress::Directory
        // Replaces whatever the opened store holds (a replay starts from its recording's).
        std::optional<std::map<std::string, int>> progressValues;
        // The engine's options, asked for when its step runs (the settings may have added to
        // them); empty: no engine.
        std::function<Options()> engine;
        // Makes the adverts' provider when its step runs; empty: none.
        std::function<Adverts()> adverts;
    };

    // The list, with the program's own steps (hooks.addSteps) in place; nothing runs yet.
    AppStart(Plan plan, const GameHooks& hooks);
    // Undoes what is set up.
    ~AppStart();
    AppStart(const AppStart&) = delete;
    AppStart& operator=(const AppStart&) = delete;

    StartUp& steps() { return steps_; }
    void run() { steps_.run(); }
    void undo() { steps_.undo(); }

    // Null until the engine step has run, or when the plan has none.
    Engine* engine() const { return engine_.get(); }

private:
    void add(const GameHooks& hooks);

    Plan plan_;
    std::unique_ptr<Engine> engine_;
    Adverts adverts_;
    StartUp steps_;
};

} // namespace zk
