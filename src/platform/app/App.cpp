#include "platform/app/App.h"

#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/app/Settings.h"
#include "platform/app/Summary.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/AdvertService.h"
#include "platform/kits/AndroidBridge.h"
#include "platform/kits/HouseAdProvider.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/DataChecker.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneManager.h"

#include <iostream>

#include <cstdio>

namespace zk {
namespace {

int runHeadless(Engine& engine, const Options& o, const GameHooks& hooks) {
    long long frames = o.frames.value_or(-1);
    if (!o.frames && !o.seconds) frames = 600; // a headless run always ends
    long long n = 0;
    for (;; ++n) {
        if (frames >= 0 && n >= frames) break;
        if (o.seconds && Time::unscaledTime() + 1e-9 >= *o.seconds) break;
        engine.frame(o.dt, o.dt);
        if (Application::isQuitRequested()) break;
    }
    Summary s;
    s.set("scene", engine.scenes().activeSceneName());
    s.set("buildIndex", static_cast<long long>(engine.scenes().activeSceneIndex()));
    s.set("frames", static_cast<long long>(Time::frameCount()));
    s.set("time", Time::timeAsDouble());
    s.set("unscaledTime", static_cast<double>(Time::unscaledTime()));
    s.set("timeScale", static_cast<double>(Time::timeScale()));
    s.set("outcome", std::string("none"));
    s.set("seed", static_cast<long long>(o.seed));
    s.set("quit", Application::isQuitRequested());
    if (hooks.summary) hooks.summary(engine, s);
    for (const auto& [k, v] : Prefs::all()) s.pref(k, v);
    s.set("errors", static_cast<long long>(Log::errorCount()));
    s.set("warnings", static_cast<long long>(Log::warningCount()));
    std::printf("%s\n", s.toJson().c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace

int runApp(int argc, char** argv, const GameHooks& hooks) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const Options::Result parsed = Options::parse(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "zarnovik: %s\n(zarnovik --help lists the options)\n", parsed.error.c_str());
        return 2;
    }
    Options o = parsed.options; // the settings may supply the font
    if (o.help) {
        std::fputs(Options::usage().c_str(), stdout);
        return 0;
    }
    if (!o.logFile.empty() && !Log::openFile(o.logFile)) {
        std::fprintf(stderr, "zarnovik: cannot open the log file '%s'\n", o.logFile.c_str());
        return 2;
    }
    Input::setPlatform(o.platform == "android" ? Platform::Android : Platform::Desktop);
    Random::seed(o.seed);
    registerPlatformTypes();
    if (hooks.registerTypes) hooks.registerTypes();

    // Release values come from data/settings.json; a bad file stops here, not mid-game.
    HouseAdProvider::Config houseAds;
    try {
        Settings settings = Settings::read(ZK_DATA_DIR);
        o.fontPath = settings.text("fontPath");
        houseAds = HouseAdProvider::configFrom(settings, ZK_DATA_DIR, o.seed);
        AndroidBridge::setRecording(o.headless || !hooks.runWindowed || !settings.flag("androidBridge.openExternally"));
        if (hooks.configure) hooks.configure(settings);
        Settings::setCurrent(std::move(settings));
    } catch (const DataError& e) {
        std::fprintf(stderr, "zarnovik: the settings are not usable:\n%s\n", e.what());
        return 2;
    }
    if (o.checkData) return checkData(o.checkDataDir.empty() ? std::string(ZK_DATA_DIR) : o.checkDataDir, std::cout);

    if (o.dataDir.empty())
        Prefs::openDefault();
    else
        Prefs::open(o.dataDir);

    int rc = 0;
    {
        Engine engine(o);
        auto adverts = std::make_shared<HouseAdProvider>(std::move(houseAds));
        AdvertService::instance().setProvider(adverts);
        engine.world().addSystem(adverts.get());
        engine.loadStartScene(o.scene);
        if (hooks.start) hooks.start(engine, o);
        if (!o.headless && hooks.runWindowed)
            rc = hooks.runWindowed(engine, o);
        else
            rc = runHeadless(engine, o, hooks);
        // The adverts' interface goes with the world.
        AdvertService::instance().setProvider(nullptr);
    }
    Prefs::close();
    Log::closeFile();
    return rc;
}

} // namespace zk
