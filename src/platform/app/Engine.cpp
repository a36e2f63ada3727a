/*
 * Builds the world and its systems, asks for the first scene and runs the frames. The constructor
 * reads the build list and listens for settings changes and scene loads; loadStartScene() is meant
 * to come next, then frame() and frameShown() in turn. The load listener raises scenesLoaded_,
 * from which frame() tells whether a scene came in during the frame and whether the first load
 * succeeded. A build list that fails to read does not stop construction: its message is kept for
 * loadStartScene() to return.
 */
#include "platform/app/Engine.h"

#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/app/Options.h"
#include "platform/audio/AudioMix.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/core/DataDir.h"
#include "platform/core/Log.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/input/Input.h"
#include "platform/kits/KitTypes.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PlayerSettings.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenService.h"
#include "platform/tween/TweenTypes.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

#include <charconv>
#include <chrono>
#include <fmt/format.h>

namespace zk {
namespace {
// Taken while the program's statics are set up, before main() runs.
const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();
} // namespace

void registerPlatformTypes() {
    TypeRegistry::add(Transform::staticType());
    TypeRegistry::add(Camera::staticType());
    registerGraphicsTypes();
    registerAnimTypes();
    registerAudioTypes();
    registerKitTypes();
    registerTweenTypes();
    registerNavTypes();
    registerPhysicsTypes();
    registerUiTypes();
}

// systems_ owns the systems and world_ gets plain pointers to them, so the two must be taken apart
// in the order the destructor uses.
Engine::Engine(const Options& options) {
    // Headless runs record what would have sounded; the desktop plays it.
    systems_.push_back(std::make_unique<AudioSystem>(options.headless ? AudioSystem::Backend::Recording
                                                                      : AudioSystem::Backend::Sdl));
    auto physics = std::make_unique<PhysicsWorld>();
    // Taken before ownership moves into systems_, for the collector below. It stays valid as the
    // vector grows, because only the unique_ptr moves, not the object.
    PhysicsWorld* physicsWorld = physics.get();
    systems_.push_back(std::move(physics));
    systems_.push_back(std::make_unique<UiSystem>(world_));
    systems_.push_back(std::make_unique<TweenService>());
    systems_.push_back(std::make_unique<AnimationSystem>());
    auto navigation = std::make_unique<NavSystem>();
    // The navigation mesh is built from the static colliders of the scene.
    navigation->setGeometryCollector([physicsWorld](World&, NavGeometry& g) {
        physicsWorld->collectStaticGeometry(g.vertices, g.triangles, &g.solids);
    });
    systems_.push_back(std::move(navigation));
    auto scenes = std::make_unique<SceneManager>(DataDir::path());
    scenes_ = scenes.get();
    NavSystem* nav = nullptr;
    // Finds the navigation system for the scene-load listener below; nav stays null if there is
    // none, and the listener checks for that.
    for (auto& s : systems_)
        if (auto* n = dynamic_cast<NavSystem*>(s.get())) nav = n;
    systems_.push_back(std::move(scenes));
    // The world gets the systems in the order they were pushed: audio first, the scene manager
    // last.
    for (auto& s : systems_) world_.addSystem(s.get());
    try {
        scenes_->readBuildList();
    } catch (const DataError& e) {
        Log::error("{}", e.what());
        buildListError_ = e.what();
    }
    // The player's volumes, now and whenever the settings change.
    applyVolumes();
    // The listener captures nothing, as applyVolumes() is static. The id is kept so that the
    // destructor can take the listener off.
    settingsListener_ = PlayerSettings::listen([](PlayerSettings::Id) { applyVolumes(); });
    // A scene that uses navigation gets its mesh (NavSystem::prepareForScene), from the cache in
    // the data directory when the city has not changed; menus without agents build none.
    const std::string cacheDir = (Prefs::dataDir().empty() ? Prefs::defaultDataDir() : Prefs::dataDir()) + "/navcache";
    // cacheDir is captured by value because the listener outlives this constructor. The count goes
    // up first, with or without a navigation system.
    scenes_->onSceneLoaded([this, nav, cacheDir](World& w, const std::string&) {
        ++scenesLoaded_;
        if (nav) nav->prepareForScene(w, cacheDir);
    });
}

// An empty name means index 0, text that is a number from end to end is a build index, and the
// rest is a name. So "2" is an index, while "2nd" is a name, as the parse stops at the "n". A
// scene whose name is all digits can be reached only by its index.
std::string Engine::loadStartScene(const std::string& scene) {
    if (!buildListError_.empty()) return "the build list is not usable:\n" + buildListError_;
    if (scene.empty()) {
        if (scenes_->sceneCount() == 0) return "the build list has no scenes";
        scenes_->loadScene(0);
        return {};
    }
    long long index = -1;
    const auto [p, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    // A number too large for long long still has its digits consumed, so it is reported as a
    // missing index and not as an unknown name. A negative one such as "-1" is refused by the
    // range test.
    if (p == scene.data() + scene.size() && (ec == std::errc() || ec == std::errc::result_out_of_range)) {
        if (ec != std::errc() || index < 0 || index >= scenes_->sceneCount())
            return fmt::format("there is no scene with build index {} (the build list has {}: 0 to {})", scene,
                               scenes_->sceneCount(), scenes_->sceneCount() - 1);
        scenes_->loadScene(static_cast<int>(index));
        return {};
    }
    if (!scenes_->hasScene(scene)) {
        std::string known;
        for (const std::string& n : scenes_->buildList().names()) known += (known.empty() ? "" : ", ") + n;
        return fmt::format("there is no scene \"{}\" (the build list has {})", scene, known.empty() ? "none" : known);
    }
    scenes_->loadScene(scene);
    return {};
}

void Engine::applyVolumes() {
    // Settings are in percent and the mixer takes a fraction: 80 becomes 0.8.
    const auto unit = [](PlayerSettings::Id id) { return static_cast<float>(PlayerSettings::get(id)) / 100.0f; };
    AudioMix::setMaster(unit(PlayerSettings::Id::MasterVolume));
    AudioMix::setBus(AudioBus::Music, unit(PlayerSettings::Id::MusicVolume));
    AudioMix::setBus(AudioBus::Effects, unit(PlayerSettings::Id::EffectsVolume));
}

// The scene is cleared while the systems are still in the world, so that they can take part in it.
// They are then removed by hand because systems_, declared after world_, is destroyed first and
// would leave the world with dangling pointers.
Engine::~Engine() {
    PlayerSettings::unlisten(settingsListener_);
    world_.clear();
    for (auto& s : systems_) world_.removeSystem(s.get());
}

void Engine::frame(double dt, double realDt) {
    // Read before the update, since a load happens inside the frame. In the frame that loads the
    // first scene this still holds the earlier, empty name, so frameShown() waits for the next
    // one.
    if (!shown_) frameScene_ = scenes_->activeSceneName();
    // These run ahead of Input::beginFrame() so that input they queue is sampled in this same
    // frame.
    for (auto& h : hooks_)
        if (h.before) h.before(dt, realDt);
    Input::beginFrame();
    // The window's keys are settings (the window follows them), changed here in the frame so that
    // a replay of a recording changes them where the recorded run did.
    using Id = PlayerSettings::Id;
    if (Input::getKeyDown(Key::F11)) PlayerSettings::set(Id::Fullscreen, !PlayerSettings::on(Id::Fullscreen));
    if (Input::getKeyDown(Key::F3)) PlayerSettings::set(Id::FrameTime, !PlayerSettings::on(Id::FrameTime));
    // Compared after both update() and endFrame(), so a load in either is noticed.
    const int loadedBefore = scenesLoaded_;
    world_.update(dt, realDt);
    world_.endFrame();
    loadedThisFrame_ = scenesLoaded_ != loadedBefore;
    for (auto& h : hooks_)
        if (h.after) h.after();
    // Decided once, at the first load that succeeds or fails. If both happened by then the success
    // counts, and later failures do not end the run here.
    if (!startSettled_ && (scenesLoaded_ > 0 || scenes_->failedLoads() > 0)) {
        startSettled_ = true;
        startFailed_ = scenesLoaded_ == 0;
        if (startFailed_) Application::quit();
    }
}

void Engine::frameShown() {
    if (shown_ || frameScene_.empty()) return;
    shown_ = true;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - programStart).count();
    Log::info("first frame shown: scene \"{}\", {:.1f} ms after the program started", frameScene_, ms);
}

} // namespace zk
