#include "game/Monkey.h"

#include "frontend/MainMenuButtonScript.h"
#include "frontend/SelectionScene.h"
#include "frontend/excavatorselectionscript.h"
#include "game/Autopilot.h"
#include "game/GameStart.h"
#include "game/PilotControls.h"
#include "game/WayHome.h"
#include "mission/CustomContoller.h"
#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/app/Summary.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

#include <nlohmann/json.hpp>

namespace zk {
namespace {

std::weak_ptr<Monkey>& current() {
    static std::weak_ptr<Monkey> monkey;
    return monkey;
}

// Going home takes a few taps and the scenes' own waits (a button's feedback, a panel sliding
// away, a loading screen); longer than this and the player is stuck.
constexpr double kHomeWithin = 60;
// A played mission ends before this, or the monkey takes over again.
constexpr double kAssistFor = 240;
// Frames on the main menu before it is checked: its start has run.
constexpr int kSettleFrames = 3;
constexpr int kLevelSelect = 2;

bool isOpen(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

// The level select's robot rules, for missions the autopilot is to play.
bool mayPlay(int robot, int level) { return level >= 1 && level <= 15 && (robot == 1 ? true : robot <= 5 && level >= 3); }

} // namespace

Monkey::Monkey(Engine& engine, Plan plan)
    : engine_(engine), plan_(plan), hands_(engine.world(), rng_), next_(plan.first) {
    // One stream per first event: a run that goes on after a quit is made again from the same two.
    std::seed_seq seq{static_cast<std::uint32_t>(plan.seed), static_cast<std::uint32_t>(plan.seed >> 32),
                      static_cast<std::uint32_t>(plan.first), static_cast<std::uint32_t>(plan.first >> 32)};
    rng_.seed(seq);
    // Errors before it began are the summary's; the monkey answers for those after.
    errorsBefore_ = Log::errorCount();
    if (plan_.burst < 1) plan_.burst = 1;
}

Monkey::~Monkey() = default;

void Monkey::start(Engine& engine, const Options& o) {
    Plan plan;
    plan.seed = o.seed;
    plan.first = o.monkeyFrom;
    plan.count = o.monkey.value_or(0);
    auto monkey = std::make_shared<Monkey>(engine, plan);
    current() = monkey;
    std::weak_ptr<Monkey> weak = monkey;
    engine.scenes().onSceneLoaded([weak](World& world, const std::string& name) {
        if (auto m = weak.lock()) m->sceneLoaded(world, name);
    });
    engine.addFrameHooks({nullptr, [monkey] { monkey->afterFrame(); }});
    Log::info("monkey: {} events from #{}, seed {}", plan.count, plan.first, plan.seed);
}

Monkey* Monkey::running() { return current().lock().get(); }

int Monkey::between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

const std::string& Monkey::scene() const { return engine_.scenes().activeSceneName(); }

// --- each frame --------------------------------------------------------------------------

void Monkey::afterFrame() {
    if (mode_ == Mode::Done) return;
    if (Log::errorCount() > errorsBefore_) return fail("error", "the game logged an error (the log says which)");
    if (Application::isQuitRequested()) {
        // The game ended itself, as the exit confirmation's yes does: a way out, not a fault.
        ++seen_["quit"];
        Log::info("monkey: the game quit after event #{}", next_ - 1);
        mode_ = Mode::Done;
        return;
    }
    look();
    static constexpr const char* kModes[] = {"playing", "going home", "assisted", "done"};
    ++frames_[kModes[static_cast<int>(mode_)]];
    switch (mode_) {
    case Mode::Play: play(); break;
    case Mode::Home: home(); break;
    case Mode::Assist: assist(); break;
    case Mode::Done: break;
    }
}

void Monkey::sceneLoaded(World& world, const std::string& name) {
    ++seen_[name];
    if (const int level = jump_; level > 0) {
        jump_ = 0;
        // A load the game asked for just before (the menu's play, say) may have come instead.
        if (name != "LevelSelect") {
            Log::debug("monkey: {} came instead of the level select; level {} is not opened", name, level);
        } else if (auto* select = world.findObjectOfType<SelectionScene>();
                   select && level <= SelectionScene::kPlayableLevels &&
                   !SelectionScene::allows(excavatorselectionscript::robot, level)) {
            // A robot the level select refuses there: its button says so, as a player's tap would.
            select->invoke("OpenLevel", level);
        } else {
            openLevel(world, engine_.scenes(), level);
        }
    }
    mission_ = world.findObjectOfType<CustomContoller>();
    menu_ = world.findObjectOfType<MainMenuButtonScript>();
    garage_ = world.findObjectOfType<excavatorselectionscript>();
}

void Monkey::look() {
    World& world = engine_.world();
    auto note = [&](const char* what, bool now) {
        bool& was = open_[what];
        if (now && !was) ++seen_[what];
        was = now;
    };
    const CustomContoller* c = mission_.get();
    note("pause", c && isOpen(c->pauseDialog));
    note("success", c && isOpen(c->winDialog));
    note("failure", c && isOpen(c->loseDialog));
    note("timeup", c && isOpen(c->timeDialog));
    note("info", c && isOpen(c->infoDailog));
    note("exit confirmation", menu_ && isOpen(menu_->exitDailog));
    bool advert = false;
    if (const auto* ui = world.system<UiSystem>())
        for (const Canvas* canvas : ui->canvases()) advert = advert || canvas->gameObject().name() == "HouseAdInterstitial";
    note("advert", advert);
    note("garage pop-up", garage_ && excavatorselectionscript::isPopUpAppeard);
    note("time scale 0", Time::timeScale() == 0);
    note("paused time scale", Time::timeScale() > 0 && Time::timeScale() < 1e-3f);
}

void Monkey::play() {
    hands_.afterFrame();
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (inBurst_ >= plan_.burst || next_ >= plan_.first + plan_.count) return beginHome();
    const std::string what = hands_.act();
    Log::debug("monkey #{} [{}] {}", next_, scene(), what);
    ++next_;
    ++inBurst_;
    // Mostly the next frame or soon; now and then long enough for the game to move on by itself
    // (enemies arrive, a countdown runs out, an advert loads).
    const int r = between(0, 99);
    wait_ = r < 60 ? 0 : r < 85 ? between(1, 3) : r < 97 ? between(4, 30) : between(30, 300);
}

void Monkey::beginHome() {
    hands_.letGo();
    way_ = std::make_unique<WayHome>(engine_);
    homeSince_ = Time::unscaledTime();
    settled_ = 0;
    mode_ = Mode::Home;
}

void Monkey::home() {
    if (!way_->arrived()) {
        settled_ = 0;
        if (Time::unscaledTime() - homeSince_ > kHomeWithin)
            return fail("dead end", fmt::format("no way back to the main menu from {} within {} s (tried: {})", scene(),
                                                kHomeWithin, way_->taken().empty() ? "nothing to press" : way_->taken()));
        if (const std::string did = way_->step(); !did.empty()) Log::debug("monkey home [{}] {}", scene(), did);
        return;
    }
    if (++settled_ < kSettleFrames) return;
    // The menu must work: running time, and its play button there to press.
    if (Time::timeScale() != 1)
        return fail("menu", fmt::format("the main menu runs at time scale {}", Time::timeScale()));
    if (!PilotControls(engine_.world()).canPress("play")) return fail("menu", "the main menu's play button cannot be pressed");
    ++homes_;
    way_.reset();
    if (next_ >= plan_.first + plan_.count) return finish();
    nextBurst();
}

void Monkey::nextBurst() {
    ++bursts_;
    inBurst_ = 0;
    mode_ = Mode::Play;
    const int r = between(0, 99);
    if (r < 35) return; // from the menu as it is
    if (r < 50) {
        // Another player's progress: more levels open, cash for the garage's robots.
        const int open = between(1, 20), cash = between(0, 3) == 0 ? 0 : between(0, 6000);
        Prefs::setInts({{"LevelOpen", open}, {"myCash", cash}, {"1stlevelComplete", open > 1 ? 1 : 0}});
        Log::debug("monkey burst {}: progress LevelOpen {} myCash {}", bursts_, open, cash);
        return;
    }
    int level = between(1, 20), robot = between(1, 6);
    if (r >= 80) {
        // A mission played to its end by the autopilot, for the dialogs that follow it.
        do {
            level = between(1, 15);
            robot = between(1, 5);
        } while (!mayPlay(robot, level));
        pilot_ = std::make_unique<Autopilot>(engine_, Autopilot::Plan{level, robot});
        idle_ = r >= 93 && level >= 3;
        mode_ = Mode::Assist;
        assistSince_ = Time::unscaledTime();
        // Half the time the monkey takes over mid-mission: in the car, in the air, gun drawn.
        assistFor_ = between(0, 1) == 0 ? kAssistFor : between(5, 90);
        ++assisted_;
    }
    ++starts_;
    Log::debug("monkey burst {}: level {} robot {}{}", bursts_, level, robot,
               !pilot_ ? "" : idle_ ? ", started and left standing" : fmt::format(", played for up to {:.0f} s", assistFor_));
    // As the command line's --level: the robot taken, the level select opened, the level opened.
    excavatorselectionscript::robot = robot;
    jump_ = level;
    engine_.scenes().loadScene(kLevelSelect);
}

void Monkey::assist() {
    const CustomContoller* c = mission_.get();
    const bool over = c && (isOpen(c->winDialog) || isOpen(c->loseDialog) || isOpen(c->timeDialog));
    const bool away = !engine_.scenes().isLoading() && scene() != "Gameplay" && scene() != "LevelSelect";
    if (over || away || Time::unscaledTime() - assistSince_ > assistFor_) {
        pilot_.reset();
        // Whatever the pilot held goes, as a player's hands leave the controls.
        Input::setGamepadStick({0, 0});
        if (Input::getMouseButton(0)) {
            Input::queuePointer(0, false, Input::mousePosition());
            Input::queueTouch(0, TouchPhase::Ended, Input::mousePosition());
        }
        mode_ = Mode::Play;
        return;
    }
    // Idle, the pilot stops once play has begun.
    if (!engine_.scenes().isLoading() && c && !(idle_ && !isOpen(c->missionDailog))) pilot_->afterFrame();
}

void Monkey::fail(std::string kind, std::string what) {
    fault_ = Fault{std::move(kind), std::move(what), next_ - 1, scene()};
    Log::warn("monkey: seed {}, {}: {} in {}: {}", plan_.seed,
              fault_->event < 0 ? std::string("before the first event") : fmt::format("event #{}", fault_->event),
              fault_->kind, fault_->scene, fault_->what);
    finish();
}

void Monkey::finish() {
    hands_.letGo();
    pilot_.reset();
    mode_ = Mode::Done;
    quitAsked_ = true;
    Application::quit();
}

void Monkey::summarise(Summary& s) const {
    nlohmann::ordered_json j;
    j["seed"] = plan_.seed;
    j["first"] = plan_.first;
    j["next"] = next_;
    j["events"] = next_ - plan_.first;
    j["inputQueued"] = hands_.queued();
    j["bursts"] = bursts_;
    j["waysHome"] = homes_;
    j["missionsStarted"] = starts_;
    j["missionsPlayed"] = assisted_;
    j["gameQuit"] = !quitAsked_ && Application::isQuitRequested();
    j["frames"] = frames_;
    j["seen"] = seen_;
    if (fault_) {
        j["fault"] = {{"kind", fault_->kind}, {"what", fault_->what}, {"event", fault_->event}, {"scene", fault_->scene}};
    }
    s.setJson("monkey", j.dump());
}

} // namespace zk
