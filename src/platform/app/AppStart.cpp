/*
 * Builds the named steps that bring the process up and the matching ones that take it down again.
 * The constructor only fills the list; the work happens when the list is run, and the steps pass
 * results along through the plan, the engine and the adverts held here. Order matters: the
 * settings come before the engine, whose options they may change, and the adverts come after it
 * because they join its world.
 */
#include "platform/app/AppStart.h"

#include "platform/app/App.h"
#include "platform/app/Engine.h"
#include "platform/core/Application.h"
#include "platform/core/DataDir.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/kits/adverts/AdvertProvider.h"
#include "platform/kits/adverts/AdvertService.h"
#include "platform/kits/android/AndroidBridge.h"
#include "platform/prefs/PlayerSettings.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Settings.h"

#include <utility>
#include <vector>

namespace zk {

AppStart::AppStart(Plan plan, const GameHooks& hooks) : plan_(std::move(plan)) {
    add(hooks);
    // Called after the built-in steps are in the list, so a program can place its own relative to
    // their names.
    if (hooks.addSteps) hooks.addSteps(steps_);
}

// Undoing in the destructor's body matters: the steps captured this, and the members they use are
// still alive here.
AppStart::~AppStart() { steps_.undo(); }

void AppStart::add(const GameHooks& hooks) {
    steps_.add({kTypes,
                [registerTypes = hooks.registerTypes] {
                    registerPlatformTypes();
                    if (registerTypes) registerTypes();
                },
                {}});

    steps_.add({kProcess,
                [this] {
                    Time::reset();
                    Input::reset();
                    Input::setPlatform(plan_.platform);
                    Application::reset();
                    Random::seed(plan_.seed);
                    // Recording holds until the settings step, where the plan's takeSettings may
                    // switch it off.
                    AndroidBridge::setRecording(true);
                    AndroidBridge::clearRequests();
                    RenderSettings::setSkybox({});
                },
                [] {
                    // These values are process-wide and outlive this object, so they are put back
                    // for whatever runs next.
                    Input::reset();
                    Input::setPlatform(Platform::Desktop);
                    Application::reset();
                    AndroidBridge::clearRequests();
                    Time::setTimeScale(1);
                    Screen::setSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
                }});

    steps_.add({kSettings,
                [this, configure = hooks.configure] {
                    if (!plan_.readSettings) return;
                    Settings settings = Settings::read(DataDir::path());
                    if (plan_.takeSettings) plan_.takeSettings(settings);
                    if (configure) configure(settings);
                    // Reached only when both the plan and the game accepted the settings; if
                    // either throws, these never become current.
                    Settings::setCurrent(std::move(settings));
                },
                {}});

    steps_.add({kProgress,
                [this] {
                    switch (plan_.progress) {
                    case Progress::None: return;
                    case Progress::Directory: Prefs::open(plan_.progressDir); break;
                    case Progress::PlayersOwn: Prefs::openDefault(); break;
                    case Progress::InMemory: Prefs::openInMemory(); break;
                    }
                    // Given values replace the opened store instead of merging with it: a store of
                    // a=1, b=2 with values a=5 ends as a=5 alone. An empty map clears it, and no
                    // map leaves it as opened.
                    if (const auto& values = plan_.progressValues) {
                        for (const auto& [key, value] : Prefs::all()) Prefs::deleteKey(key);
                        Prefs::setInts(std::vector<std::pair<std::string, int>>(values->begin(), values->end()));
                    }
                    PlayerSettings::load(); // the player's settings live beside the progress
                },
                [this] {
                    if (plan_.progress != Progress::None) Prefs::close();
                    PlayerSettings::reset();
                }});

    steps_.add({kEngine,
                [this] {
                    // The options are asked for now, not when the plan was made, so they include
                    // what takeSettings changed, such as the font path.
                    if (plan_.engine) engine_ = std::make_unique<Engine>(plan_.engine());
                },
                [this] { engine_.reset(); }});

    steps_.add({kAdverts,
                [this] {
                    if (!plan_.adverts) return;
                    adverts_ = plan_.adverts();
                    AdvertService::instance().setProvider(adverts_.provider);
                    if (adverts_.system && engine_) engine_->world().addSystem(adverts_.system);
                },
                [this] {
                    if (!adverts_.provider) return;
                    AdvertService::instance().setProvider(nullptr);
                    if (adverts_.system && engine_) engine_->world().removeSystem(adverts_.system);
                    // Dropped last, since the provider may own the system that the world was still
                    // pointing to.
                    adverts_ = {};
                }});
}

} // namespace zk
