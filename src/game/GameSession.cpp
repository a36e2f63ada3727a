#include "game/GameSession.h"

#include "frontend/AdFacade.h"
#include "frontend/AdNetworkID_Android.h"
#include "frontend/excavatorselectionscript.h"
#include "game/Autopilot.h"
#include "game/GameStart.h"
#include "game/GameSummary.h"
#include "game/GameTypes.h"
#include "game/Monkey.h"
#include "mission/LevelManager.h"
#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/app/Summary.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/kits/adverts/AdvertService.h"
#include "platform/kits/adverts/RecordingAdProvider.h"
#include "platform/kits/android/AndroidBridge.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Settings.h"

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
    hooks.configure = AdNetworkID_Android::configure;
    hooks.start = startFromCommandLine;
    hooks.autoplay = Autopilot::start;
    hooks.monkey = Monkey::start;
    hooks.summary = [](Engine& engine, Summary& s) {
        summariseGame(engine, s);
        if (Autopilot* pilot = Autopilot::running()) pilot->summarise(s);
        if (Monkey* monkey = Monkey::running()) monkey->summarise(s);
    };
    return hooks;
}

std::string GameSession::makeTempDir(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
    return pattern;
}

GameSession::GameSession() : GameSession(Setup{}) {}

GameSession::GameSession(Setup setup) {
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
        end();
        throw;
    }
}

GameSession::~GameSession() { end(); }

Engine& GameSession::engine() {
    if (!engine_) throw std::logic_error("this game session was set up without an engine");
    return *engine_;
}

void GameSession::begin(const Setup& setup) {
    const GameHooks game = hooks();
    registerPlatformTypes();
    game.registerTypes();
    Time::reset();
    Input::reset();
    Input::setPlatform(setup.platform);
    Application::reset();
    Random::seed(setup.seed);
    AndroidBridge::setRecording(true);
    AndroidBridge::clearRequests();
    excavatorselectionscript::robot = 1;
    excavatorselectionscript::sel = false;
    excavatorselectionscript::isPopUpAppeard = false;
    LevelManager::Instance().currentLevel.reset();
    if (setup.settings) {
        Settings settings = Settings::read(ZK_DATA_DIR);
        game.configure(settings);
        Settings::setCurrent(std::move(settings));
    }
    Prefs::open(dir_);
    if (setup.engine) {
        Options o;
        o.headless = true;
        engine_ = std::make_unique<Engine>(o);
    }
    ads_ = std::make_shared<RecordingAdProvider>();
    AdvertService::instance().setProvider(ads_);
    AdFacade::reset();
}

void GameSession::end() {
    engine_.reset();
    AdFacade::reset();
    AdvertService::instance().setProvider(nullptr);
    Prefs::close();
    if (ownsDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Input::reset();
    Input::setPlatform(Platform::Desktop);
    Application::reset();
    AndroidBridge::clearRequests();
    Time::setTimeScale(1);
    Screen::setSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    sessionAlive = false;
}

} // namespace zk
