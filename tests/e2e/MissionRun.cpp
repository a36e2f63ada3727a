/*
 * Drives one mission in-process for the end-to-end tests and describes what is wrong with the
 * player's form. Time passes only through frame(), so a test that stops calling it, directly or
 * through the helpers, stops the game. start() must succeed before the form queries mean anything,
 * since they look up the mission's controller afresh on each call. The checks read the live scene:
 * the active form, the main camera's target and a ray cast down to the ground.
 */
#include "MissionRun.h"

#include "camera/SmoothFollow.h"
#include "game/Autopilot.h"
#include "game/GameStart.h"
#include "mission/CustomContoller.h"
#include "platform/anim/Animator.h"
#include "platform/app/Options.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/kits/vehicle/CarCamera.h"
#include "platform/kits/vehicle/FlyingCarController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleBody.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zk {

// hands_ is built from session_'s world, so session_ has to stay declared before it in the class.
MissionRun::MissionRun() : hands_(session_.engine().world()) {}

void MissionRun::frame() {
    engine().frame(1.0 / 60, 1.0 / 60);
    hands_.afterFrame();
}

void MissionRun::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

bool MissionRun::press(std::string_view op) {
    if (!hands_.press(op)) return false;
    // A refused press lets no frame pass; an accepted one lets two pass, so the caller sees the
    // world after the tap.
    frames(2);
    return true;
}

CustomContoller* MissionRun::controller() { return world().findObjectOfType<CustomContoller>(); }

GameObject* MissionRun::form() {
    CustomContoller* c = controller();
    if (!c) return nullptr;
    // The first active form wins, robots before cars before flying cars. With two active at once
    // this still returns one; formTrouble() counts them.
    for (const auto* list : {&c->Robots, &c->Cars, &c->FlyingCars})
        for (const Ref<GameObject>& o : *list)
            if (o && o->activeInHierarchy()) return o.get();
    return nullptr;
}

bool MissionRun::switchForm(std::string_view op) {
    if (!press(op)) return false;
    // 1.5 s is 90 frames, on top of the two that press() has stepped.
    seconds(1.5); // robot to car takes 0.3 s; a car dropped on its wheels settles
    return true;
}

namespace {

// A character, a car, one of the player's forms: not ground.
bool isBody(const GameObject& o) {
    // The walk goes up to the root, so a collider on a wheel or a limb counts as part of its
    // owner.
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (g.getComponent<Rigidbody>() || g.getComponent<NavMeshAgent>() || g.getComponent<Animator>()) return true;
    }
    return false;
}

const Transform* followed(const Camera& camera) {
    if (const auto* follow = camera.gameObject().getComponent<SmoothFollow>()) return follow->target.get();
    if (const auto* follow = camera.gameObject().getComponent<CarCamera>()) return follow->target.get();
    return nullptr;
}

} // namespace

float MissionRun::groundUnder(const Vec3& at) {
    std::vector<RaycastHit> hits;
    // The ray starts 3 units up and so reaches 97 below. A form sunk to y -1 under a road at 0
    // still finds the road and gets a height of -1. The loop counts on the hits coming nearest
    // first.
    Physics::raycastAll(Ray{at + Vec3(0, 3, 0), Vec3(0, -1, 0)}, 100, hits);
    for (const RaycastHit& h : hits)
        if (h.gameObject && !isBody(*h.gameObject)) return h.point.y;
    return std::nanf("");
}

std::string MissionRun::formTrouble(std::string_view back) {
    CustomContoller* c = controller();
    GameObject* f = form();
    if (!c || !f) return "no form of the player is active";
    int active = 0;
    for (const auto* list : {&c->Robots, &c->Cars, &c->FlyingCars})
        for (const Ref<GameObject>& o : *list) active += o && o->activeInHierarchy();
    std::string trouble;
    const auto add = [&](const std::string& what) { trouble += (trouble.empty() ? "" : "; ") + what; };
    if (active != 1) add(std::to_string(active) + " forms are active at once");

    const Camera* camera = Camera::main();
    const Transform* seen = camera ? followed(*camera) : nullptr;
    if (!camera) add("no camera shows the scene");
    else if (!seen || !seen->isChildOf(f->transform()))
        add("the camera '" + camera->gameObject().name() + "' follows " +
            (seen ? "'" + seen->gameObject().name() + "'" : "nothing") + ", not '" + f->name() + "'");

    const Vec3 at = f->transform().position();
    const float ground = groundUnder(at);
    const float above = at.y - ground;
    // NaN has to be caught first: each comparison with it is false, so a flying car or robot over
    // no ground would pass the height checks below.
    if (std::isnan(ground)) {
        add("there is no ground under '" + f->name() + "'");
    } else if (const auto* wheels = f->getComponent<VehicleBody>()) {
        for (int i = 0; i < wheels->wheelCount(); ++i)
            if (!wheels->wheelGrounded(i))
                add("wheel " + std::to_string(i) + " of '" + f->name() + "' is off the ground");
    } else if (const auto* flying = f->getComponent<FlyingCarController>()) {
        // On the ground, or up where it takes off to by itself (a world height).
        const float highest = std::max(ground + flying->minHeight, flying->takeOffHeight) + 0.05f;
        // The lower limit is relative to the ground, the upper one a world height. With minHeight
        // 1 and takeOffHeight 5, the car may be at up to 5.05 over ground at 0, and up to 11.05
        // over ground at 10.
        if (above < -0.01f || at.y > highest)
            add("'" + f->name() + "' hovers " + std::to_string(above) + " above the ground");
    } else if (std::abs(above) > 0.05f) {
        add("'" + f->name() + "' stands " + std::to_string(above) + " above the ground");
    }

    // canPress() only asks, so the check leaves the player in the same form.
    if (!back.empty() && !hands_.canPress(back)) add("no button to " + std::string(back) + " is on the screen");
    return trouble;
}

bool MissionRun::start(int level, int robot, std::string& why) {
    Options o;
    o.headless = true;
    o.level = level;
    o.robot = robot;
    engine().loadStartScene("");
    startFromCommandLine(engine(), o);
    // 3600 frames are a minute of game time. The loop taps through hands_ rather than press(),
    // which would step frames this count misses, and at most one button is taken per frame.
    for (int i = 0; i < 3600; ++i) {
        frame();
        CustomContoller* c = controller();
        // While a scene loads, or before the controller exists, there is no briefing to look at.
        if (!c || engine().scenes().isLoading()) continue;
        if (!c->missionDailog->activeInHierarchy()) return true;
        // The story dialog's skip, the start delay's skip, then the briefing's play, as each comes.
        if (!hands_.press("skip2") && !hands_.press("skip")) hands_.press("Play");
    }
    why = "level " + std::to_string(level) + " with robot " + std::to_string(robot) +
          " never got past its briefing (scene " + engine().scenes().activeSceneName() + ")";
    return false;
}

void MissionRun::autopilot(int level, int robot) {
    // Whatever the test still holds is released before the pilot takes over. No frame is stepped
    // here; the caller goes on calling frame().
    hands_.letGo();
    Options o;
    o.headless = true;
    o.level = level;
    o.robot = robot;
    o.autoplay = true;
    Autopilot::start(engine(), o);
}

} // namespace zk
