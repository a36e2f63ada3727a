/*
 * Builds the set of hooks through which the game joins the common start-up, and runs that start-up
 * for callers who step the game by hand. hooks() gathers functions and constants without running
 * the game; begin() turns a Setup into an AppStart plan, adds those hooks and runs it. The
 * destructor calls end(), and so does the constructor when the start fails, so both ways out share
 * one clean-up.
 */
#include "game/GameSession.h"

#include "frontend/AdFacade.h"
#include "frontend/AdNetworkID_Android.h"
#include "game/Autopilot.h"
#include "game/FocusPause.h"
#include "game/GameIcon.h"
#include "game/GameMusic.h"
#include "game/GameStart.h"
#include "game/GameStatics.h"
#include "game/GameSummary.h"
#include "game/GameTypes.h"
#include "game/Monkey.h"
#include "platform/app/AppStart.h"
#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/app/Summary.h"
#include "platform/kits/adverts/RecordingAdProvider.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace zk {

namespace {
// The session alive, if any: a second one would set up the process's game over the first's.
bool sessionAlive = false;
} // namespace

GameHooks GameSession::hooks() {
    GameHooks hooks;
    hooks.registerTypes = registerGameTypes;
    hooks.addSteps = [](StartUp& steps) {
        // Before the settings, which configure hands some of them.
        steps.insertAfter(AppStart::kProcess, {"game statics", resetGameStatics, {}});
        // The game's adverts go while their provider is still there to hear of it.
        steps.insertAfter(AppStart::kAdverts, {"game adverts", {}, AdFacade::reset});
    };
    hooks.configure = AdNetworkID_Android::configure;
    hooks.start = [](Engine& engine, const Options& o) {
        // Attached before the command line is acted on, so the music already follows scene loads
        // when --level asks for the level select.
        GameMusic::attach(engine);
        FocusPause::attach(engine);
        startFromCommandLine(engine, o);
    };
    hooks.levels = kLevels;
    hooks.levelScene = kMissionScene;
    hooks.autoplay = Autopilot::start;
    hooks.monkey = Monkey::start;
    hooks.writeIcons = [](const std::string& dir) {
        std::string error;
        if (GameIcon::writeAll(dir, error)) return 0;
        std::fprintf(stderr, "zarnovik: %s\n", error.c_str());
        return 2;
    };
    hooks.summary = [](Engine& engine, Summary& s) {
        summariseGame(engine, s);
        if (Autopilot* pilot = Autopilot::running()) pilot->summarise(s);
        if (Monkey* monkey = Monkey::running()) monkey->summarise(s);
    };
    return hooks;
}

std::string GameSession::makeTempDir(const char* prefix) {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string:
    // "zk-game" becomes "zk-game-" and six characters of its choice.
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
    return pattern;
}

GameSession::GameSession() : GameSession(Setup{}) {}

GameSession::GameSession(Setup setup) {
    // Thrown before the flag is set and outside the try, so a refused second session does not
    // reach end() and the first one's flag stands.
    if (sessionAlive) throw std::logic_error("a game session is already running in this process");
    sessionAlive = true;
    dir_ = std::move(setup.dataDir);
    try {
        if (dir_.empty()) {
            dir_ = makeTempDir("zk-game");
            ownsDir_ = true;
        }
        begin(setup);
    } catch (...) {
        // No destructor runs for an object whose constructor throws, so the clean-up is done here.
        end();
        throw;
    }
}

GameSession::~GameSession() { end(); }

Engine& GameSession::engine() {
    if (!start_ || !start_->engine()) throw std::logic_error("this game session was set up without an engine");
    return *start_->engine();
}

void GameSession::begin(const Setup& setup) {
    AppStart::Plan plan;
    plan.platform = setup.platform;
    plan.seed = setup.seed;
    plan.readSettings = setup.settings;
    plan.progress = AppStart::Progress::Directory;
    plan.progressDir = dir_;
    if (setup.engine)
        plan.engine = [] {
            Options o;
            o.headless = true;
            return o;
        };
    plan.adverts = [this] {
        ads_ = std::make_shared<RecordingAdProvider>();
        return AppStart::Adverts{ads_, nullptr};
    };
    // Stored before run(), so that if a step throws, end() finds the AppStart and destroys it.
    start_ = std::make_unique<AppStart>(std::move(plan), hooks());
    start_->run();
}

void GameSession::end() {
    // The start-up goes first, since the saved progress it opened lies in the directory removed
    // next. A removal that fails is ignored.
    start_.reset();
    if (ownsDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    sessionAlive = false;
}

} // namespace zk
