#include "game/Autopilot.h"

#include "combat/AimAssist.h"
#include "combat/FightController.h"
#include "combat/PLayerFireController.h"
#include "combat/PlayerHealthSystem.h"
#include "controllers/GameDialogs.h"
#include "controllers/TimeController.h"
#include "frontend/LevelSelection1.h"
#include "frontend/MainMenuButtonScript.h"
#include "frontend/SelectionScene.h"
#include "frontend/excavatorselectionscript.h"
#include "game/PilotSteering.h"
#include "mission/CustomContoller.h"
#include "mission/LevelManager.h"
#include "mission/RobotActivator.h"
#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/app/Summary.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/VehicleBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

namespace zk {
namespace {

using steering::headingError;
using steering::kTurnFull;
using steering::kWalkWithin;
using steering::yawOf;

std::weak_ptr<Autopilot>& current() {
    static std::weak_ptr<Autopilot> pilot;
    return pilot;
}

// The level select's robot rules: robot 1 plays levels 1 to 15, robots 2 to 5 levels 3 to 15.
bool mayPlay(int robot, int level) {
    if (level < 1 || level > 15 || robot < 1 || robot > 5) return false;
    return robot == 1 || level >= 3;
}

// The numbered screen's: robot 1 plays every level, the others (robot 6 too) from level 3 on.
bool mayPlayNumbered(int robot, int level) {
    if (level < 1 || level > 15 || robot < 1 || robot > 6) return false;
    return robot == 1 || level >= 3;
}

// The garage's prices, by robot.
constexpr int kPrice[] = {0, 0, 300, 1000, 2000, 3000, 4000};

constexpr int kTries = 3;
constexpr const char* kSuccess = "success";
constexpr const char* kAdvert = "HouseAdInterstitial";
constexpr const char* kAdvertClose = "HouseAdInterstitial/Shade/Close";
// Rounds: a mission not over after this long of play is left; the garage takes these robots in
// turn (robot 1 twice, for levels 1 and 2, which only it plays).
constexpr double kGiveUp = 360;
constexpr int kRoundRobots[] = {1, 1, 2, 3, 4, 5};
// The menus' own waits (a button's press feedback, a scene fading in) are given this long.
constexpr double kSettle = 0.6;
// A scene that has not moved on this long after its button was pressed never will.
constexpr double kRefused = 3;
// Seconds of unscaled time a timed scene's outcome dialog is watched before the run ends.
constexpr double kOutcomeShown = 6;

// Melee: blows go on while the enemy is within reach; the robot keeps it at arm's length,
// between near and stand.
constexpr float kMeleeStand = 1.2f;
constexpr float kMeleeReach = 2.2f;
constexpr float kMeleeNear = 0.9f;
// Gun: its aim meets an enemy's body this far off.
constexpr float kGunNear = 3.5f;
constexpr float kGunFar = 6.5f;

bool isOpen(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

// The house advert is a canvas of its own: the few live canvases are looked through each frame,
// not the scene's thousands of objects.
bool advertUp(const World& world) {
    const UiSystem* ui = world.system<UiSystem>();
    if (!ui) return world.find(kAdvert) != nullptr;
    for (const Canvas* c : ui->canvases()) {
        const GameObject& o = c->gameObject();
        if (o.name() == kAdvert && o.activeInHierarchy() && !o.isDestroyQueued()) return true;
    }
    return false;
}

void collectActivators(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy() || o.isDestroyQueued()) return;
    if (auto* a = o.getComponent<RobotActivator>(); a && a->isActiveAndEnabled()) out.push_back(&o);
    const Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i) collectActivators(t.child(i)->gameObject(), out);
}

} // namespace

Autopilot::Autopilot(Engine& engine, Plan plan)
    : engine_(engine), plan_(plan), controls_(engine.world()), timed_(engine.world(), controls_, route_) {}

void Autopilot::start(Engine& engine, const Options& o) {
    Plan plan;
    plan.level = o.level;
    plan.robot = o.robot >= 1 && o.robot <= 6 ? o.robot : 1;
    plan.rounds = o.autoplayRounds;
    auto pilot = std::make_shared<Autopilot>(engine, plan);
    current() = pilot;
    std::weak_ptr<Autopilot> weak = pilot;
    engine.scenes().onSceneLoaded([weak](World&, const std::string& name) {
        if (auto p = weak.lock()) p->sceneLoaded(name);
    });
    // After the frame: what the pilot queues now is the next frame's input, as the window's
    // would be, and a recording of the run puts it in the frame that sees it.
    engine.addFrameHooks({nullptr, [pilot] { pilot->afterFrame(); }});
    Log::info("autopilot: {}", plan.level > 0     ? fmt::format("level {} with robot {}", plan.level, plan.robot)
                               : plan.rounds      ? std::string("rounds from the menu")
                               : !o.scene.empty() ? fmt::format("from scene {}", o.scene)
                                                  : fmt::format("the campaign with robot {}", plan.robot));
}

Autopilot* Autopilot::running() { return current().lock().get(); }

void Autopilot::sceneLoaded(const std::string& name) {
    ++sceneSerial_;
    scenes_.push(name);
}

// --- each frame --------------------------------------------------------------------------

void Autopilot::afterFrame() {
    if (quitAsked_) return;
    controls_.afterFrame();
    if (seenSerial_ != sceneSerial_) {
        seenSerial_ = sceneSerial_;
        sceneStartedAt_ = Time::unscaledTime();
        playStartedAt_ = -1;
        outcomeRecorded_ = false;
        outcomeAt_ = -1;
        leaving_ = false;
        punch_ = 0;
        stuckSince_ = reverseUntil_ = -1;
        target_ = nullptr;
        route_.clear();
        timed_.begin();
        controls_.letGo();
    }
    if (engine_.scenes().isLoading()) return;
    World& world = engine_.world();
    // An advert over the game is closed first, as a player would.
    if (advertUp(world)) {
        controls_.pressObject(kAdvertClose);
        return;
    }
    if (auto* c = world.findObjectOfType<CustomContoller>()) {
        mission(*c);
        return;
    }
    if (auto* d = world.findObjectOfType<GameDialogs>()) {
        timed(*d);
        return;
    }
    controls_.hold({0, 0});
    if (leaving_) {
        // A level the robot may not play: the level select stays and says so; nothing to do.
        if (Time::unscaledTime() - leftAt_ > kRefused && world.findObjectOfType<SelectionScene>()) {
            Log::warn("autopilot: the level select does not open level {} for robot {}", plan_.level,
                      excavatorselectionscript::robot);
            endRun();
        }
        return;
    }
    if (Time::unscaledTime() - sceneStartedAt_ < kSettle) return;
    if (world.findObjectOfType<MainMenuButtonScript>()) menu();
    else if (world.findObjectOfType<excavatorselectionscript>()) garage();
    else if (world.findObjectOfType<SelectionScene>()) levelSelect();
    else if (world.findObjectOfType<LevelSelection1>()) numberedScreen();
}

void Autopilot::endRun() {
    controls_.letGo();
    quitAsked_ = true;
    Log::info("autopilot: done after {} missions", played_.count());
    Application::quit();
}

// --- front end ---------------------------------------------------------------------------

void Autopilot::menu() {
    if (finished_) return endRun();
    if (controls_.press("play")) leaving_ = true;
}

void Autopilot::garage() {
    if (finished_) return endRun();
    auto* g = engine_.world().findObjectOfType<excavatorselectionscript>();
    if (!g || excavatorselectionscript::isPopUpAppeard) return;
    // The plan's robot (in rounds, robots 1 to 5 in turn) if the cash reaches its price, else the
    // free one.
    const int wish = plan_.rounds ? kRoundRobots[round_ % std::size(kRoundRobots)] : plan_.robot;
    const int want = Prefs::getInt("myCash") >= kPrice[wish] ? wish : 1;
    if (g->displayed() < want) controls_.press("btnRight");
    else if (g->displayed() > want) controls_.press("btnLeft");
    else if (excavatorselectionscript::sel && controls_.press("btnSelect")) leaving_ = true;
}

void Autopilot::levelSelect() {
    if (finished_) return endRun();
    const int robot = excavatorselectionscript::robot;
    int level = 0;
    if (plan_.level > 0) {
        level = plan_.level;
        // A level this select refuses the robot, the numbered screen may open.
        if (!mayPlay(robot, level) && mayPlayNumbered(robot, level) && controls_.press("openNumberedScreen")) {
            leaving_ = true;
            leftAt_ = Time::unscaledTime();
            return;
        }
    } else if (plan_.rounds) {
        // The next open level after the last one played that this robot may play, in turn.
        int first = 0;
        for (int n = 1; n <= 15; ++n) {
            if (!mayPlay(robot, n) || !controls_.canPress("OpenLevel", n)) continue;
            if (first == 0) first = n;
            if (level == 0 && n > lastLevel_) level = n;
        }
        if (level == 0) level = first;
        if (level == 0 && Time::unscaledTime() - sceneStartedAt_ > kRefused) {
            Log::warn("autopilot: the level select opens no level for robot {}", robot);
            return endRun();
        }
        if (level == 0) return;
    } else {
        // The highest open level this robot may play; a failed one again, a few times.
        for (int n = 15; n >= 1 && level == 0; --n)
            if (mayPlay(robot, n) && controls_.canPress("OpenLevel", n)) level = n;
        const bool wonBefore = won_.count(level) > 0;
        if (level == 0 || wonBefore || (level == lastLevel_ && tries_ >= kTries)) return endRun();
    }
    if (controls_.press("OpenLevel", level)) {
        leaving_ = true;
        leftAt_ = Time::unscaledTime();
        if (plan_.rounds)
            Log::info("autopilot: round {} at {:.1f} s: level {} with robot {}", ++round_, Time::unscaledTime(), level,
                      robot);
    } else if (Time::unscaledTime() - sceneStartedAt_ > kRefused) {
        Log::warn("autopilot: level {} is not open", level);
        endRun();
    }
}

void Autopilot::numberedScreen() {
    if (finished_ || plan_.level <= 0) return endRun();
    if (controls_.press("button", plan_.level)) {
        leaving_ = true;
        leftAt_ = Time::unscaledTime();
    } else if (Time::unscaledTime() - sceneStartedAt_ > kRefused) {
        Log::warn("autopilot: the numbered screen does not open level {}", plan_.level);
        endRun();
    }
}

// --- a mission ---------------------------------------------------------------------------

void Autopilot::record(const char* what) {
    if (outcomeRecorded_) return;
    outcomeRecorded_ = true;
    const int level = LevelManager::Instance().currentLevel ? LevelManager::current().levelNumber : 0;
    const double seconds = playStartedAt_ >= 0 ? Time::timeAsDouble() - playStartedAt_ : 0;
    const auto* health = engine_.world().findObjectOfType<PlayerHealthSystem>();
    const auto* mission = engine_.world().findObjectOfType<CustomContoller>();
    Played p;
    p.level = level;
    p.robot = excavatorselectionscript::robot;
    p.outcome = what;
    p.seconds = seconds;
    p.kills = CustomContoller::enemyCounter;
    p.robotsWoken = CustomContoller::robotActivatorCount;
    p.life = health ? health->Life : 0.0;
    p.stars = mission ? mission->stars() : 0;
    played_.push(std::move(p));
    wins_ += std::string_view(what) == kSuccess;
    failures_ += std::string_view(what) == "failure";
    timeups_ += std::string_view(what) == "timeup";
    tries_ = level == lastLevel_ ? tries_ + 1 : 1;
    lastLevel_ = level;
    if (std::string_view(what) == kSuccess) won_.insert(level);
    Log::info("autopilot: level {} {} after {:.1f} s", level, what, seconds);
}

bool Autopilot::outcome(CustomContoller& c) {
    const bool won = isOpen(c.winDialog);
    const char* what = won ? kSuccess : isOpen(c.loseDialog) ? "failure" : isOpen(c.timeDialog) ? "timeup" : nullptr;
    if (!what) return false;
    controls_.hold({0, 0});
    record(what);
    if (leaving_) return true;
    if (plan_.rounds) {
        // Home, whatever the outcome: the next round starts at the menu.
        const GameObject* dialog = won ? c.winDialog.get() : isOpen(c.loseDialog) ? c.loseDialog.get() : c.timeDialog.get();
        if (controls_.press("Home", {}, dialog)) leaving_ = true;
        return true;
    }
    if (plan_.level > 0) {
        // One mission: a win goes on to the level select, where the run ends; a loss ends it here.
        if (!won) {
            endRun();
            return true;
        }
        if (controls_.press("NextLevel", {}, c.winDialog.get())) leaving_ = finished_ = true;
        return true;
    }
    if (won) {
        if (controls_.press("NextLevel", {}, c.winDialog.get())) leaving_ = true;
        return true;
    }
    const GameObject* dialog = isOpen(c.loseDialog) ? c.loseDialog.get() : c.timeDialog.get();
    if (tries_ < kTries) {
        if (controls_.press("Replay", {}, dialog)) leaving_ = true;
    } else if (controls_.press("NextLevel", {}, dialog)) {
        leaving_ = true;
    }
    return true;
}

void Autopilot::intro() {
    controls_.hold({0, 0});
    // The story dialog's skip, the start delay's skip, then the briefing's play, as each comes.
    if (controls_.press("skip2")) return;
    if (controls_.press("skip")) return;
    controls_.press("Play");
}

void Autopilot::mission(CustomContoller& c) {
    if (outcome(c)) return;
    if (leaving_) return;
    const bool giveUp = plan_.rounds && playStartedAt_ >= 0 && Time::timeAsDouble() - playStartedAt_ > kGiveUp;
    if (isOpen(c.pauseDialog)) {
        controls_.hold({0, 0});
        if (!giveUp) {
            controls_.press("ResumeGame");
        } else if (controls_.press("Home", {}, c.pauseDialog.get())) {
            record("abandoned");
            leaving_ = true;
        }
        return;
    }
    // The briefing panel is up until play is pressed.
    if (isOpen(c.missionDailog)) return intro();
    if (playStartedAt_ < 0) playStartedAt_ = Time::timeAsDouble();
    if (c.completionStarted()) {
        controls_.hold({0, 0});
        controls_.press("Skip"); // the end story dialog, where the level has one
        return;
    }
    if (giveUp) {
        controls_.hold({0, 0});
        controls_.press("PauseGame");
        return;
    }
    const int level = LevelManager::Instance().currentLevel ? LevelManager::current().levelNumber : 0;
    if (level == 1) levelOne(c);
    else if (level == 2) levelTwo(c);
    else if (level >= 3) fight(c);
}

void Autopilot::levelOne(CustomContoller& c) {
    World& world = engine_.world();
    if (!c.inVehicle()) {
        if (controls_.press("btnCarPick")) {
            controls_.hold({0, 0});
            return;
        }
        GameObject* zone = world.findWithTag("car");
        if (!zone || !isOpen(c.player)) return controls_.hold({0, 0});
        walkTo(c.player->transform(), zone->transform().position(), 0);
        return;
    }
    GameObject* destination = world.findWithTag("des");
    if (!destination || c.Cars.empty() || !isOpen(c.Cars[0])) return controls_.hold({0, 0});
    driveTo(*c.Cars[0], destination->transform().position());
}

void Autopilot::levelTwo(CustomContoller& c) {
    if (!isOpen(c.player)) return controls_.hold({0, 0});
    const Transform& body = c.player->transform();
    scan_.clear();
    for (GameObject* root : engine_.world().roots()) collectActivators(*root, scan_);
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (GameObject* o : scan_) {
        const float d = flatDistance(o->transform().position(), body.position());
        // Keep going for the one chosen unless another is much nearer: no dithering between two.
        const float weight = o == target_ ? 0.7f : 1.0f;
        if (d * weight < best) best = d * weight, nearest = o;
    }
    if (!nearest) return controls_.hold({0, 0});
    target_ = nearest;
    walkTo(body, nearest->transform().position(), 0);
}

GameObject* Autopilot::nearestEnemy(const Vec3& from) {
    engine_.world().findAllWithTag("Enemy", scan_);
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (GameObject* o : scan_) {
        if (o->isDestroyQueued()) continue;
        const float d = flatDistance(o->transform().position(), from);
        const float weight = o == target_ ? 0.7f : 1.0f;
        if (d * weight < best) best = d * weight, nearest = o;
    }
    target_ = nearest;
    return nearest;
}

void Autopilot::fight(CustomContoller& c) {
    if (!isOpen(c.player) || c.inVehicle()) {
        // Back on foot to fight.
        controls_.hold({0, 0});
        if (c.inVehicle()) controls_.press("Transform");
        return;
    }
    const Transform& body = c.player->transform();
    // Draw the gun first, where the robot has one.
    if (c.selectedGun() && !c.gunDrawn()) {
        controls_.hold({0, 0});
        controls_.press("GunPickAndHolster");
        return;
    }
    GameObject* enemy = nearestEnemy(body.position());
    if (!enemy) return controls_.hold({0, 0});
    if (c.gunDrawn()) {
        shoot(c, body, enemy->transform());
        return;
    }
    // Close up, each blow turns the robot to whoever its fists face: fight that one. Another
    // enemy nearer still would never be struck, the robot turned from it at every blow.
    if (const auto* fists = c.player->getComponent<FightController>()) {
        const Transform* faced = fists->currentTarget.get();
        if (faced && faced->gameObject().compareTag("Enemy") &&
            glm::distance(faced->position(), body.position()) < FightController::kFaceWithin)
            enemy = &faced->gameObject();
    }
    target_ = enemy;
    melee(body, enemy->transform());
}

void Autopilot::melee(const Transform& body, const Transform& enemy) {
    const auto* agent = enemy.gameObject().getComponent<NavMeshAgent>();
    const float bulk = agent ? std::max(0.0f, agent->radius() - 0.5f) : 0.0f;
    const float d = flatDistance(body.position(), enemy.position()) - bulk;
    if (d > kMeleeReach) {
        walkTo(body, enemy.position(), kMeleeStand + bulk);
        return;
    }
    // At arm's length, facing it: nearer, the body is in the way of the fists.
    const float err = headingError(body, enemy.position());
    const float turn = std::abs(err) < 3 ? 0.0f : glm::clamp(err / kTurnFull, -1.0f, 1.0f);
    const float step = d < kMeleeNear ? -0.6f : (d > kMeleeStand && std::abs(err) < kWalkWithin ? 0.4f : 0.0f);
    controls_.hold({turn, step});
    // The fists in turn, a kick now and then: each blow switches its limb on afresh, so a fist
    // that rests against the enemy lands again.
    static constexpr const char* kBlows[] = {"Punch", "Punch2", "Punch", "Punch2", "Kick"};
    if (!controls_.tapping() && controls_.press(kBlows[punch_ % 5])) ++punch_;
}

void Autopilot::shoot(CustomContoller& c, const Transform& body, const Transform& enemy) {
    const auto* gun = c.player->getComponent<PLayerFireController>();
    const GameObject* aimed = gun ? gun->target.get() : nullptr;
    // As a player fires when the crosshair turns red: the aim meets an enemy, or aim assist has
    // one to turn to.
    const bool onEnemy = (aimed && aimed->compareTag("Enemy")) || (gun && AimAssist::enabled() && gun->assistedAim());
    const float d = flatDistance(body.position(), enemy.position());
    if (d > kGunFar) {
        walkTo(body, enemy.position(), kGunFar - 1);
    } else {
        // The gun looks a little down: it meets a body a few steps off, not one at arm's length.
        const float err = headingError(body, enemy.position());
        const float turn = std::abs(err) < 2 ? 0.0f : glm::clamp(err / kTurnFull, -1.0f, 1.0f);
        controls_.hold({turn, d < kGunNear ? -1.0f : 0.0f});
    }
    if (onEnemy) controls_.press("Shoot");
}

// --- moving ------------------------------------------------------------------------------

bool Autopilot::walkTo(const Transform& body, const Vec3& goal, float stopWithin) {
    return steering::walkTo(controls_, route_, engine_.world(), body, goal, stopWithin, 1);
}

void Autopilot::face(const Transform& body, const Vec3& point) {
    steering::face(controls_, body, point);
}

void Autopilot::driveTo(const GameObject& car, const Vec3& goal) {
    const Transform& body = car.transform();
    const NavSystem* nav = engine_.world().system<NavSystem>();
    const Vec3 at = body.position();
    route_.update(nav ? &nav->navMesh() : nullptr, at, goal, Time::time());
    const auto* vehicle = car.getComponent<VehicleBody>();
    const float speed = vehicle ? vehicle->speedKmh() / 3.6f : 0.0f; // m/s, negative backwards
    const double now = Time::timeAsDouble();

    const Vec3 aim = route_.aim(at, std::max(4.0f, std::abs(speed) * 0.8f));
    const float err = headingError(body, aim);
    const float left = route_.remaining(at);
    // How sharp the turn after the next corner is: slow down ahead of it.
    const Vec3 beyond = route_.beyondAim();
    const float turn = std::abs(deltaAngle(yawOf(aim - at), yawOf(beyond - aim)));
    float want = 16;
    if (turn > 30) want = std::min(want, 6 + flatDistance(at, aim) * 0.5f);
    if (std::abs(err) > 45) want = 5;
    want = std::min(want, 3 + left * 0.6f);

    // Stuck against something: back off a little with the wheel the other way.
    if (now < reverseUntil_) {
        controls_.hold({reverseSteer_, -1});
        return;
    }
    if (std::abs(speed) < 0.5f && left > 2) {
        if (stuckSince_ < 0) stuckSince_ = now;
        if (now - stuckSince_ > 1.5) {
            reverseUntil_ = now + 1.2;
            reverseSteer_ = err > 0 ? -1.0f : 1.0f;
            stuckSince_ = -1;
        }
    } else {
        stuckSince_ = -1;
    }
    float throttle = speed < want ? 1.0f : (speed > want + 2 ? -0.6f : 0.1f);
    controls_.hold({glm::clamp(err / 30.0f, -1.0f, 1.0f), throttle});
}

// --- a timed mission ---------------------------------------------------------------------

void Autopilot::timed(GameDialogs& d) {
    if (quitAsked_) return;
    const std::string what = timed_.act(d);
    if (what.empty()) return;
    controls_.hold({0, 0});
    if (!outcomeRecorded_) {
        outcomeRecorded_ = true;
        const double from = timed_.playStartedAt();
        const auto* health = engine_.world().findObjectOfType<PlayerHealthSystem>();
        Played p;
        p.level = engine_.scenes().activeSceneIndex();
        p.outcome = what;
        p.seconds = from >= 0 ? Time::timeAsDouble() - from : 0;
        p.kills = TimeController::enemyCounter;
        p.life = health ? health->Life : 0.0;
        p.scene = engine_.scenes().activeSceneName();
        p.animals = TimeController::animalCounter;
        p.police = TimeController::policeCounter;
        Log::info("autopilot: {} {} after {:.1f} s", p.scene, what, p.seconds);
        wins_ += what == kSuccess;
        failures_ += what == "failure" || what == "gameover";
        timeups_ += what == "timeup";
        played_.push(std::move(p));
    }
    // One scene, played once: its outcome ends the run, once the game has frozen behind the
    // dialog or a few seconds on, so that what opens with the dialog (the arena's score board,
    // which freezes the game itself) has had its time.
    if (outcomeAt_ < 0) outcomeAt_ = Time::unscaledTime();
    if (Time::timeScale() == 0 || Time::unscaledTime() - outcomeAt_ >= kOutcomeShown) endRun();
}

// --- the summary -------------------------------------------------------------------------

void Autopilot::summarise(Summary& s) const {
    nlohmann::ordered_json j;
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const Played& p : played_) {
        nlohmann::ordered_json row;
        row["level"] = p.level;
        row["robot"] = p.robot;
        row["outcome"] = p.outcome;
        row["seconds"] = std::round(p.seconds * 100) / 100;
        row["kills"] = p.kills;
        row["robotsWoken"] = p.robotsWoken;
        row["life"] = std::round(p.life * 1000) / 1000;
        row["stars"] = p.stars;
        if (!p.scene.empty()) {
            row["scene"] = p.scene;
            row["animals"] = p.animals;
            row["police"] = p.police;
        }
        levels.push_back(std::move(row));
    }
    j["actions"] = controls_.actions();
    j["missions"] = played_.count();
    j["wins"] = wins_;
    j["failures"] = failures_;
    j["timeups"] = timeups_;
    j["levels"] = levels;
    j["scenesLoaded"] = scenes_.count();
    j["scenes"] = scenes_.items();
    s.setJson("autopilot", j.dump());
}

} // namespace zk
