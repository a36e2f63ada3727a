#include "game/PilotTimed.h"

#include "combat/PLayerFireController.h"
#include "controllers/GameDialogs.h"
#include "controllers/TimeController.h"
#include "game/PilotControls.h"
#include "game/PilotRoute.h"
#include "game/PilotSteering.h"
#include "opponents/gunners/Shooter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kits/ObjectiveTrigger.h"
#include "platform/nav/NavSystem.h"

#include <cmath>
#include <limits>

namespace zk {
namespace {

using steering::headingError;
using steering::kTurnFull;
using steering::kWalkWithin;

// The police scene: its officers are the ones to fight.
constexpr int kPoliceScene = 22;
// The briefing's tweens: a card slides in 0.8 s after its button, for 1.5 s; the mission panel
// grows 1.8 s after the second card's button, for 0.5 s.
constexpr double kCardSettles = 2.6;
// The gun: on target within this error; closer than near it backs off, farther than far it walks in.
constexpr float kAimWithin = 4;
constexpr float kAimTurnFull = 20;
constexpr float kGunNear = 4;
constexpr float kGunFar = 30;
// Something stands between the gun and its target this long: walk round it.
constexpr double kBlocked = 0.8;
// The wolf's bite reaches this far; it stands this close.
constexpr float kBiteReach = 2.6f;
constexpr float kBiteStand = 1.4f;

bool open(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

bool isPolice(const GameObject& o) {
    const auto* s = o.getComponent<Shooter>();
    return s && s->amIPolice;
}

} // namespace

void PilotTimed::begin() {
    briefingStep_ = 0;
    stepAt_ = -1e9;
    playStartedAt_ = -1;
    target_ = nullptr;
    blockedSince_ = -1;
    blow_ = 0;
}

std::string PilotTimed::act(GameDialogs& d) {
    if (open(d.success)) return "success";
    if (open(d.failed)) return "failure";
    if (open(d.gameover)) return "gameover";
    if (open(d.timesup)) return "timeup";
    if (d.pauseOpen()) {
        controls_.hold({0, 0});
        controls_.press("Btn_Resume");
        return {};
    }
    if (playStartedAt_ < 0 && !open(d.heathBar)) {
        briefing();
        return {};
    }
    if (playStartedAt_ < 0) playStartedAt_ = Time::timeAsDouble();
    GameObject* fighter = d.fighter.get();
    const auto* timer = d.getComponent<TimeController>();
    if (!fighter || !fighter->activeInHierarchy() || !timer || d.outcomeShown()) {
        controls_.hold({0, 0});
        return {};
    }
    spare_ = sparesPolice(*timer);
    const Transform& body = fighter->transform();
    if (GameObject* goal = goalToReach(*timer)) {
        if (fighter != d.simpleBoy.get()) {
            controls_.hold({0, 0});
            controls_.press("TransfarmSimple");
            return {};
        }
        // On the way, an enemy at arm's length is shot first.
        GameObject* close = nearest("Enemy", body.position(), spare_);
        if (close && flatDistance(close->transform().position(), body.position()) < 6) {
            fight(d, body, close);
            return {};
        }
        walkTo(body, goal->transform().position(), 0);
        return {};
    }
    GameObject* takeDown = goalToTakeDown();
    // Animals to hunt and nobody to fight: the wolf's work.
    const bool hunting = !takeDown && !nearest("Enemy", body.position(), spare_) && world_.findWithTag("animal");
    if (hunting) {
        if (fighter != d.wolf.get()) {
            controls_.hold({0, 0});
            controls_.press("TransfarmWolf");
            return {};
        }
        hunt(d, body);
        return {};
    }
    if (fighter != d.simpleBoy.get()) {
        controls_.hold({0, 0});
        controls_.press("TransfarmSimple");
        return {};
    }
    fight(d, body, takeDown);
    return {};
}

void PilotTimed::briefing() {
    controls_.hold({0, 0});
    const double now = Time::unscaledTime();
    if (controls_.press("Play")) return;
    if (now - stepAt_ < kCardSettles) return;
    if (briefingStep_ <= 1 && controls_.press(briefingStep_ == 0 ? "skip1" : "skip2")) {
        ++briefingStep_;
        stepAt_ = now;
    } else if (briefingStep_ >= 2 && controls_.press("skip2")) {
        // A card's button slid by while its tap was under way: press it again.
        stepAt_ = now;
    }
}

// --- goals ---------------------------------------------------------------------------------

bool PilotTimed::sparesPolice(const TimeController& timer) const { return timer.buildIndex() != kPoliceScene; }

GameObject* PilotTimed::goalToReach(const TimeController& timer) const {
    std::vector<GameObject*> found;
    world_.findAllWithTag("Objective", found);
    for (GameObject* o : found) {
        const auto* goal = o->getComponent<ObjectiveTrigger>();
        if (!goal || goal->reached || goal->enteredBy.empty() || !goal->isActiveAndEnabled()) continue;
        // A way the scene's event opens (the gate) is shut until that event.
        if (timer.door && !timer.check1) continue;
        return o;
    }
    return nullptr;
}

GameObject* PilotTimed::goalToTakeDown() const {
    std::vector<GameObject*> found;
    world_.findAllWithTag("Objective", found);
    for (GameObject* o : found)
        if (const auto* goal = o->getComponent<ObjectiveTrigger>(); goal && !goal->reached && goal->watched)
            return goal->watched.get();
    return nullptr;
}

GameObject* PilotTimed::nearest(const char* tag, const Vec3& from, bool sparePolice) {
    world_.findAllWithTag(tag, scan_);
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (GameObject* o : scan_) {
        if (o->isDestroyQueued() || (sparePolice && isPolice(*o))) continue;
        // Keep to the one chosen unless another is much nearer: no dithering between two.
        const float d = flatDistance(o->transform().position(), from) * (o == target_ ? 0.7f : 1.0f);
        if (d < bestDistance) bestDistance = d, best = o;
    }
    return best;
}

// --- the boy's gun ---------------------------------------------------------------------------

void PilotTimed::fight(GameDialogs& d, const Transform& body, GameObject* preferred) {
    GameObject* enemy = preferred;
    if (!enemy || flatDistance(enemy->transform().position(), body.position()) > kGunFar) {
        // Whoever is at the boy's throat comes before a target far off.
        GameObject* close = nearest("Enemy", body.position(), spare_);
        if (close && (!enemy || flatDistance(close->transform().position(), body.position()) < 10)) enemy = close;
    }
    target_ = enemy;
    if (!enemy) {
        // Nothing to fight yet: back to the middle of the clearing to wait for the next wave.
        if (!walkTo(body, Vec3(0, 0, -10), 4)) return;
        controls_.hold({0, 0});
        return;
    }
    shoot(d, body, enemy->transform());
}

void PilotTimed::shoot(GameDialogs& d, const Transform& body, const Transform& enemy) {
    const auto* gun = d.simpleBoy ? d.simpleBoy->getComponent<PLayerFireController>() : nullptr;
    const GameObject* aimed = gun ? gun->target.get() : nullptr;
    const bool onEnemy = aimed && aimed->compareTag("Enemy") && !(spare_ && isPolice(*aimed));
    const bool onFriend = aimed && aimed->compareTag("Enemy") && spare_ && isPolice(*aimed);
    const float dist = flatDistance(body.position(), enemy.position());
    const float err = headingError(body, enemy.position());
    const double now = Time::timeAsDouble();
    const bool facing = std::abs(err) < kAimWithin;
    if (facing && !onEnemy) {
        if (blockedSince_ < 0) blockedSince_ = now;
    } else {
        blockedSince_ = -1;
    }
    if (dist > kGunFar || (blockedSince_ >= 0 && now - blockedSince_ > kBlocked)) {
        walkTo(body, enemy.position(), kGunNear);
    } else {
        // Aiming turns harder than walking: the gun is on target only within a few degrees.
        const float turn = std::abs(err) < 1.5f ? 0.0f : glm::clamp(err / kAimTurnFull, -1.0f, 1.0f);
        controls_.hold({turn, dist < kGunNear ? -0.8f : 0.0f});
    }
    if (onEnemy && !onFriend && std::abs(err) < 12) controls_.press("Shoot");
}

// --- the wolf's teeth --------------------------------------------------------------------------

void PilotTimed::hunt(GameDialogs&, const Transform& body) {
    GameObject* prey = nearest("animal", body.position(), false);
    target_ = prey;
    if (!prey) return controls_.hold({0, 0});
    bite(body, prey->transform());
}

void PilotTimed::bite(const Transform& body, const Transform& prey) {
    const float d = flatDistance(body.position(), prey.position());
    if (d > kBiteReach) {
        walkTo(body, prey.position(), kBiteStand);
        return;
    }
    const float err = headingError(body, prey.position());
    const float turn = std::abs(err) < 3 ? 0.0f : glm::clamp(err / kTurnFull, -1.0f, 1.0f);
    controls_.hold({turn, d > kBiteStand && std::abs(err) < kWalkWithin ? 0.6f : 0.0f});
    // Bite and pounce in turn: each blow switches its limb on afresh (and the other one off), so a
    // jaw that rests against the animal lands again.
    static constexpr const char* kBlows[] = {"Punch", "Kick"};
    if (!controls_.tapping() && controls_.press(kBlows[blow_ % 2])) ++blow_;
}

// --- moving ------------------------------------------------------------------------------------

bool PilotTimed::walkTo(const Transform& body, const Vec3& goal, float stopWithin, float speedOfWalk) {
    return steering::walkTo(controls_, route_, world_, body, goal, stopWithin, speedOfWalk);
}

void PilotTimed::face(const Transform& body, const Vec3& point) {
    steering::face(controls_, body, point);
}

} // namespace zk
