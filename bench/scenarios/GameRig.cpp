#include "GameRig.h"

#include "frontend/AdFacade.h"
#include "frontend/AdNetworkID_Android.h"
#include "frontend/excavatorselectionscript.h"
#include "game/GameStart.h"
#include "game/GameTypes.h"
#include "mission/LevelManager.h"
#include "platform/app/Application.h"
#include "platform/app/Options.h"
#include "platform/app/Settings.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/AdvertService.h"
#include "platform/kits/AndroidBridge.h"
#include "platform/kits/RecordingAdProvider.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace zk {

std::string GameRig::makeTempDir(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
    return pattern;
}

GameRig::GameRig(std::string dataDir) : dir_(std::move(dataDir)) {
    if (dir_.empty()) {
        dir_ = makeTempDir("zk-scenario");
        ownsDir_ = true;
    }
    registerPlatformTypes();
    registerGameTypes();
    Time::reset();
    Input::reset();
    Input::setPlatform(Platform::Desktop);
    Application::reset();
    Random::seed(1);
    AndroidBridge::setRecording(true);
    Settings settings = Settings::read(ZK_DATA_DIR);
    AdNetworkID_Android::configure(settings);
    Settings::setCurrent(std::move(settings));
    Prefs::open(dir_);
    Options o;
    o.headless = true;
    engine_ = std::make_unique<Engine>(o);
    AdvertService::instance().setProvider(std::make_shared<RecordingAdProvider>());
    AdFacade::reset();
}

GameRig::~GameRig() {
    engine_.reset();
    AdFacade::reset();
    AdvertService::instance().setProvider(nullptr);
    Prefs::close();
    if (ownsDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

bool GameRig::startMission(int level, int robot, int maxFrames) {
    Options o;
    o.headless = true;
    o.level = level;
    o.robot = robot;
    engine_->loadStartScene("");
    startFromCommandLine(*engine_, o);
    for (int i = 0; i < maxFrames; ++i) {
        frame();
        if (engine_->scenes().activeSceneName() == "Gameplay") return true;
    }
    return false;
}

} // namespace zk
