#include "platform/app/App.h"

#include "platform/app/AppSettings.h"
#include "platform/app/AppStart.h"
#include "platform/app/Engine.h"
#include "platform/app/InputPlayer.h"
#include "platform/app/InputRecorder.h"
#include "platform/app/Options.h"
#include "platform/app/StateHash.h"
#include "platform/app/Summary.h"
#include "platform/core/Application.h"
#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/adverts/HouseAdProvider.h"
#include "platform/kits/android/AndroidBridge.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/BuildList.h"
#include "platform/scene/DataChecker.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Settings.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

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

// The name of the scene --scene asks for (a build index looked up in the build list); empty
// when there is none or the list cannot be read.
std::string sceneNamed(const std::string& scene) {
    if (scene.empty()) return {};
    int index = -1;
    const auto [p, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (ec != std::errc() || p != scene.data() + scene.size()) return scene;
    try {
        const BuildList list = BuildList::read(DataDir::path());
        const std::string* name = list.nameAt(index);
        return name ? *name : std::string();
    } catch (const DataError&) {
        return {};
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
    if (engine.startSceneFailed()) return 2;
    Summary s;
    s.set("scene", engine.scenes().activeSceneName());
    s.set("buildIndex", static_cast<long long>(engine.scenes().activeSceneIndex()));
    s.set("frames", static_cast<long long>(Time::frameCount()));
    s.set("time", Time::timeAsDouble());
    s.set("unscaledTime", static_cast<double>(Time::unscaledTime()));
    s.set("timeScale", static_cast<double>(Time::timeScale()));
    s.set("outcome", std::string("none"));
    s.set("seed", static_cast<unsigned long long>(o.seed)); // all 64 bits, as --seed took them
    s.set("quit", Application::isQuitRequested());
    if (hooks.summary) hooks.summary(engine, s);
    for (const auto& [k, v] : Prefs::all()) s.pref(k, v);
    s.set("errors", static_cast<long long>(Log::errorCount()));
    s.set("warnings", static_cast<long long>(Log::warningCount()));
    s.set("stateHash", StateHash::hex(StateHash::of(engine.world())));
    std::vector<std::string> hashes;
    for (std::uint64_t h : seconds.recent()) hashes.push_back(StateHash::hex(h));
    s.set("hashes", std::move(hashes));
    if (seconds.seconds() > StateHash::kKeptSeconds) {
        // A long run lists its last hour; the digest stands for every second of it.
        s.set("hashedSeconds", static_cast<unsigned long long>(seconds.seconds()));
        s.set("hashesDigest", StateHash::hex(seconds.digest()));
    }
    if (player && !player->script().checks.empty()) {
        s.set("replayChecks", static_cast<long long>(player->checksMet() + player->checksFailed()));
        s.set("replayMismatch", player->firstMismatch());
    }
    std::printf("%s\n", s.toJson().c_str());
    std::fflush(stdout);
    return 0;
}

// A step of the run's own that cannot go on: the message, and the run exits 2.
struct Refused {
    std::string message;
};

int startAndRun(Options& o, std::optional<InputScript> script, const GameHooks& hooks) {
    const std::optional<std::map<std::string, int>> recordedPrefs =
        script && script->header ? script->header->prefs : std::nullopt;
    // The hashes a second are for the summary, which only a headless run prints.
    const bool windowed = !o.headless && hooks.runWindowed;
    InputRecorder recorder;
    std::optional<InputPlayer> player;
    StateHash seconds;

    // Release values come from data/settings.json; a bad file stops here, not mid-game.
    HouseAdProvider::Config houseAds;
    AppStart::Plan plan;
    plan.platform = o.platform == "android" ? Platform::Android : Platform::Desktop;
    plan.seed = o.seed;
    plan.takeSettings = [&](const Settings& settings) {
        const AppSettings app = AppSettings::read(settings);
        o.fontPath = app.fontPath;
        houseAds = HouseAdProvider::configFrom(settings, DataDir::path(), o.seed);
        AndroidBridge::setRecording(o.headless || !hooks.runWindowed || !app.openExternally);
    };
    // --check-data reads the settings of the directory it checks, with the rest of its files.
    plan.readSettings = !o.checkData;
    if (!o.checkData) {
        // A replay never touches the player's own progress.
        plan.progress = !o.dataDir.empty() ? AppStart::Progress::Directory
                        : recordedPrefs    ? AppStart::Progress::InMemory
                                           : AppStart::Progress::PlayersOwn;
        plan.progressDir = o.dataDir;
        plan.progressValues = recordedPrefs;
        plan.engine = [&o] { return o; };
        plan.adverts = [&] {
            auto house = std::make_shared<HouseAdProvider>(std::move(houseAds));
            return AppStart::Adverts{house, house.get()};
        };
    }
    AppStart start(std::move(plan), hooks);
    // The header holds the saved progress the replay of this recording is to start from.
    const auto openRecording = [&] {
        if (o.recordFile.empty()) return;
        InputScript::Header h;
        h.seed = o.seed;
        if (!o.scene.empty()) h.scene = o.scene;
        if (o.level != 0) h.level = o.level, h.robot = o.robot;
        h.platform = o.platform;
        h.prefs = Prefs::all();
        std::string error;
        if (!recorder.open(o.recordFile, h, error)) throw Refused{error};
    };
    // Ahead of the adverts' system, so the recording sees each frame before they do.
    const auto followFrames = [&] {
        Engine* engine = start.engine();
        if (script) player.emplace(std::move(*script));
        engine->addFrameHooks({[&, engine](double dt, double realDt) {
                                   if (player) player->beforeFrame(engine->world(), dt);
                                   recorder.beforeFrame(dt, realDt);
                               },
                               [&, engine] {
                                   StateHash::Now now(engine->world()); // one hash a frame at most
                                   if (player) player->afterFrame(now);
                                   if (!windowed) seconds.afterFrame(now);
                                   recorder.afterFrame(now);
                               }});
        if (recorder.isOpen()) engine->world().addSystem(&recorder);
    };
    if (!o.checkData) {
        start.steps().insertAfter(AppStart::kProgress, {"recording", openRecording, {}});
        start.steps().insertAfter(AppStart::kEngine, {"replay and recording", followFrames, {}});
    }
    try {
        start.run();
    } catch (const DataError& e) {
        if (start.steps().failed() != AppStart::kSettings) throw;
        std::fprintf(stderr, "zarnovik: the settings are not usable:\n%s\n", e.what());
        return 2;
    } catch (const Refused& r) {
        std::fprintf(stderr, "zarnovik: %s\n", r.message.c_str());
        return 2;
    }
    if (o.checkData)
        return checkData(o.checkDataDir.empty() ? DataDir::path() : o.checkDataDir, std::cout,
                         AppSettings::dataChecks(hooks));

    Engine& engine = *start.engine();
    if (const std::string problem = engine.loadStartScene(o.scene); !problem.empty()) {
        std::fprintf(stderr, "zarnovik: %s\n", problem.c_str());
        recorder.finish(&engine.world());
        engine.world().removeSystem(&recorder);
        return 2;
    }
    if (hooks.start) hooks.start(engine, o);
    if (o.autoplay) {
        if (hooks.autoplay) hooks.autoplay(engine, o);
        else Log::warn("--autoplay: this program has no autopilot");
    }
    if (o.monkey) {
        if (hooks.monkey) hooks.monkey(engine, o);
        else Log::warn("--monkey: this program has no random player");
    }
    int rc = windowed ? hooks.runWindowed(engine, o)
                      : runHeadless(engine, o, hooks, player ? &*player : nullptr, seconds);
    if (engine.startSceneFailed()) {
        std::fprintf(stderr, "zarnovik: the start scene could not be loaded (the log above says why)\n");
        rc = 2;
    }
    recorder.finish(&engine.world());
    engine.world().removeSystem(&recorder);
    if (recorder.failed()) {
        std::fprintf(stderr, "zarnovik: the recording '%s' could not be written in full\n", o.recordFile.c_str());
        if (rc == 0) rc = 1;
    }
    return rc; // and the start-up's steps are undone, last first
}

} // namespace

int runApp(int argc, char** argv, const GameHooks& hooks) {
    keepLargeBlocksOutOfTheHeap();
    std::vector<std::string> args(argv + 1, argv + argc);
    Options::Result parsed = Options::parse(args, hooks.levels);
    if (parsed.ok() && !hooks.levelScene.empty() && parsed.options.level == 0 &&
        sceneNamed(parsed.options.scene) == hooks.levelScene)
        parsed.error = "--scene " + parsed.options.scene + ": no level was chosen: use --level N --robot R";
    if (!parsed.ok()) {
        std::fprintf(stderr, "zarnovik: %s\n(zarnovik --help lists the options)\n", parsed.error.c_str());
        return 2;
    }
    Options o = parsed.options; // the settings may supply the font
    if (o.help) {
        std::fputs(Options::usage().c_str(), stdout);
        return 0;
    }
    if (!o.writeIcons.empty()) {
        if (hooks.writeIcons) return hooks.writeIcons(o.writeIcons);
        std::fputs("zarnovik: this program has no icons to write\n", stderr);
        return 2;
    }
    if (!DataDir::found()) {
        std::string places;
        for (const std::string& p : DataDir::searched()) places += "\n  " + p;
        std::fprintf(stderr, "zarnovik: the game's data is not installed: none of these holds scenes/build.json:%s\n",
                     places.c_str());
        return 2;
    }
    if (std::string why; !o.logFile.empty() && !Log::openFile(o.logFile, &why)) {
        std::fprintf(stderr, "zarnovik: cannot write the log file '%s': %s\n", o.logFile.c_str(), why.c_str());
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
    Log::debug("game data from \"{}\"", DataDir::path());
    int rc = startAndRun(o, std::move(script), hooks);
    // A log that stopped taking lines has lost some: the run cannot be called a success.
    if (std::string why; !Log::closeFile(&why)) {
        std::fprintf(stderr, "zarnovik: the log file '%s' stopped taking lines: %s\n", o.logFile.c_str(), why.c_str());
        if (rc == 0) rc = 1;
    }
    return rc;
}

} // namespace zk
