#include "frontend/FrontEndFixture.h"

#include "frontend/AdFacade.h"
#include "frontend/excavatorselectionscript.h"
#include "game/GameTypes.h"
#include "mission/LevelManager.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/AdvertService.h"
#include "platform/kits/AndroidBridge.h"
#include "platform/prefs/Prefs.h"

#include <cstdlib>
#include <filesystem>

namespace zk::test {

void FrontEndFixture::SetUp() {
    registerPlatformTypes();
    registerGameTypes();
    Time::reset();
    Input::reset();
    Input::setPlatform(Platform::Desktop);
    Application::reset();
    AndroidBridge::setRecording(true);
    AndroidBridge::clearRequests();
    excavatorselectionscript::robot = 1;
    excavatorselectionscript::sel = false;
    excavatorselectionscript::isPopUpAppeard = false;
    LevelManager::Instance().currentLevel.reset();

    world.addSystem(&physics);
    world.addSystem(&tweens);
    world.addSystem(&scenes);
    scenes.readBuildList();
    // The main menu comes from its file; the others are built by the tests.
    for (const char* name : {"Garage", "LevelSelect", "Gameplay"}) scenes.registerScene(name, [](World&) {});

    ads = std::make_shared<RecordingAdProvider>();
    AdvertService::instance().setProvider(ads);
    AdFacade::reset();

    std::string pattern = (std::filesystem::temp_directory_path() / "zk-frontend-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    prefsDir = pattern;
    Prefs::open(prefsDir);
    log = std::make_unique<LogCapture>();
}

void FrontEndFixture::TearDown() {
    log.reset();
    world.clear();
    world.removeSystem(&scenes);
    world.removeSystem(&tweens);
    world.removeSystem(&physics);
    AdFacade::reset();
    AdvertService::instance().setProvider(nullptr);
    Prefs::close();
    std::error_code ec;
    std::filesystem::remove_all(prefsDir, ec);
    Input::reset();
    Input::setPlatform(Platform::Desktop);
    Application::reset();
    AndroidBridge::clearRequests();
}

void FrontEndFixture::open(const std::string& name, std::function<void(World&)> build) {
    scenes.registerScene(name, std::move(build));
    reopen(name);
}

void FrontEndFixture::reopen(const std::string& name) {
    scenes.loadScene(name);
    // The manager switches scenes at the end of a frame.
    world.endFrame();
    ASSERT_EQ(scene(), name);
}

void FrontEndFixture::frame(double dt) {
    Input::beginFrame();
    world.update(dt, dt);
    world.endFrame();
}

void FrontEndFixture::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) frame(dt);
}

void FrontEndFixture::seconds(double s) {
    const double until = Time::timeAsDouble() + s - 1e-9;
    while (Time::timeAsDouble() < until) frame();
}

GameObject& FrontEndFixture::object(const std::string& path) const {
    GameObject* o = world.findIncludingInactive(path);
    if (!o) throw std::runtime_error("the test scene has no " + path);
    return *o;
}

} // namespace zk::test
