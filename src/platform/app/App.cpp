#include "platform/app/App.h"

#include "platform/app/Engine.h"
#include "platform/app/InputPlayer.h"
#include "platform/app/InputRecorder.h"
#include "platform/app/Options.h"
#include "platform/app/StateHash.h"
#include "platform/app/Summary.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/adverts/AdvertService.h"
#include "platform/kits/adverts/HouseAdProvider.h"
#include "platform/kits/android/AndroidBridge.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/DataChecker.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Settings.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zk {
namespace {

// Every scene change frees and allocates large blocks (the scene's text, navigation and physics
// arrays). glibc's dynamic threshold would take such blocks into the heap once the first one is
// freed, where the next scene's small pieces settle around them, and the resident set crept up
// scene after scene for hours. Fixed thresholds keep large blocks mapped (returned at free) and
// trim the heap's top; the game's own large blocks come a few dozen times a scene change, never
// every frame.
void keepLargeBlocksOutOfTheHeap() {
#if defined(__GLIBC__)
    constexpr int kLarge = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLarge);
    mallopt(M_TRIM_THRESHOLD, kLarge);
#endif
}

// A replay starts as its recording did, except for what the command line sets itself.
void startAsRecorded(const InputScript::Header& h, Options& o, const std::vector<std::string>& args) {
    const auto given = [&](const char* flag) { return std::find(args.begin(), args.end(), flag) != args.end(); };
    if (h.seed && !given("--seed")) o.seed = *h.seed;
    if (h.platform && !given("--platform")) o.platform = *h.platform;
    if (!given("--scene") && !given("--level")) {
        if (h.scene) o.scene = *h.scene;
        if (h.level && h.robot) o.level = *h.level, o.robot = *h.robot;
    }
}

int runHeadless(Engine& engine, const Options& o, const GameHooks& hooks, const InputPlayer* player,
                const StateHash& seconds) {
    long long frames = o.frames.value_or(-1);
    // A headless run always ends; a replay where its recording did.
    const long long recorded = player ? player->script().lastTimedFrame() : 0;
    // The monkey ends its run when its events are done.
    if (!o.frames && !o.seconds) frames = recorded > 0 ? recorded : (o.monkey ? -1 : 600);
    long long n = 0;
    for (;; ++n) {
        if (frames >= 0 && n >= frames) break;
        if (o.seconds && Time::unscaledTime() + 1e-9 >= *o.seconds) break;
        const InputScript::FrameTime t =
            player ? player->frameTime(Time::frameCount() + 1, o.dt) : InputScript::FrameTime{o.dt, o.dt};
        engine.frame(t.dt, t.real);
        engine.frameShown();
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
    s.set("stateHash", StateHash::hex(StateHash::of(engine.world())));
    std::vector<std::string> hashes;
    for (std::uint64_t h : seconds.perSecond()) hashes.push_back(StateHash::hex(h));
    s.set("hashes", std::move(hashes));
    if (player && !player->script().checks.empty()) {
        s.set("replayChecks", static_cast<long long>(player->checksMet() + player->checksFailed()));
        s.set("replayMismatch", player->firstMismatch());
    }
    std::printf("%s\n", s.toJson().c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace

int runApp(int argc, char** argv, const GameHooks& hooks) {
    keepLargeBlocksOutOfTheHeap();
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
    std::optional<InputScript> script;
    if (!o.inputFile.empty()) {
        InputScript::Result r = loadInputScript(o.inputFile);
        if (!r.ok()) {
            std::fprintf(stderr, "zarnovik: the input script is not usable:\n%s\n", r.error.c_str());
            return 2;
        }
        script = std::move(r.script);
        if (script->header) startAsRecorded(*script->header, o, args);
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

    const std::optional<std::map<std::string, int>> recordedPrefs =
        script && script->header ? script->header->prefs : std::nullopt;
    if (!o.dataDir.empty())
        Prefs::open(o.dataDir);
    else if (recordedPrefs)
        Prefs::openInMemory(); // a replay never touches the player's own progress
    else
        Prefs::openDefault();
    if (recordedPrefs) {
        for (const auto& [key, value] : Prefs::all()) Prefs::deleteKey(key);
        Prefs::setInts(std::vector<std::pair<std::string, int>>(recordedPrefs->begin(), recordedPrefs->end()));
    }
    InputRecorder recorder;
    if (!o.recordFile.empty()) {
        InputScript::Header h;
        h.seed = o.seed;
        if (!o.scene.empty()) h.scene = o.scene;
        if (o.level != 0) h.level = o.level, h.robot = o.robot;
        h.platform = o.platform;
        h.prefs = Prefs::all();
        std::string error;
        if (!recorder.open(o.recordFile, h, error)) {
            std::fprintf(stderr, "zarnovik: %s\n", error.c_str());
            Prefs::close();
            Log::closeFile();
            return 2;
        }
    }

    int rc = 0;
    {
        Engine engine(o);
        std::optional<InputPlayer> player;
        if (script) player.emplace(std::move(*script));
        // The hashes a second are for the summary, which only a headless run prints.
        const bool windowed = !o.headless && hooks.runWindowed;
        StateHash seconds;
        engine.addFrameHooks({[&](double dt, double realDt) {
                                  if (player) player->beforeFrame(engine.world(), dt);
                                  recorder.beforeFrame(dt, realDt);
                              },
                              [&] {
                                  StateHash::Now now(engine.world()); // one hash a frame at most
                                  if (player) player->afterFrame(now);
                                  if (!windowed) seconds.afterFrame(now);
                                  recorder.afterFrame(now);
                              }});
        if (recorder.isOpen()) engine.world().addSystem(&recorder);
        auto adverts = std::make_shared<HouseAdProvider>(std::move(houseAds));
        AdvertService::instance().setProvider(adverts);
        engine.world().addSystem(adverts.get());
        engine.loadStartScene(o.scene);
        if (hooks.start) hooks.start(engine, o);
        if (o.autoplay) {
            if (hooks.autoplay) hooks.autoplay(engine, o);
            else Log::warn("--autoplay: this program has no autopilot");
        }
        if (o.monkey) {
            if (hooks.monkey) hooks.monkey(engine, o);
            else Log::warn("--monkey: this program has no random player");
        }
        if (windowed)
            rc = hooks.runWindowed(engine, o);
        else
            rc = runHeadless(engine, o, hooks, player ? &*player : nullptr, seconds);
        recorder.finish(&engine.world());
        engine.world().removeSystem(&recorder);
        // The adverts' interface goes with the world.
        AdvertService::instance().setProvider(nullptr);
    }
    Prefs::close();
    Log::closeFile();
    return rc;
}

} // namespace zk
