#include "mission/CustomContoller.h"

#include "frontend/excavatorselectionscript.h"
#include "combat/PlayerDeath.h"
#include "mission/CustomContollerRefs.h"
#include "mission/LevelManager.h"
#include "mission/MissionScene.h"
#include "camera/SmoothFollow.h"
#include "platform/anim/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/World.h"
#include "platform/kits/vehicle/CarCamera.h"
#include "platform/kits/hud/MinimapController.h"
#include "platform/kits/hud/MinimapMarker.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleBody.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace zk {
using namespace contollerRefs;

namespace {

// Something that moves or lives (a form of the player, a character, a car), not ground to stand on.
bool isBody(const GameObject& o) {
    for (const zk::Transform* t = &o.transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (g.getComponent<Rigidbody>() || g.getComponent<NavMeshAgent>() || g.getComponent<Animator>()) return true;
    }
    return false;
}

// The top of the ground under `at`: the first surface met straight down from a little above it
// that is not a body. Nothing, past the edge of the world.
std::optional<float> groundUnder(const Vec3& at) {
    constexpr float kFromAbove = 1;
    std::vector<RaycastHit> hits;
    Physics::raycastAll(Ray{at + Vec3(0, kFromAbove, 0), Vec3(0, -1, 0)}, Physics::Infinity, hits);
    for (const RaycastHit& h : hits)
        if (h.gameObject && !isBody(*h.gameObject)) return h.point.y;
    return std::nullopt;
}

// How high a form's origin stands above the ground it rests on: a road car on its wheels with its
// springs at rest; the robot's feet and the flying car's skids are at its origin.
float restHeight(const GameObject& form) {
    const auto* v = form.getComponent<VehicleBody>();
    if (!v || v->wheelPositions.empty()) return 0;
    float lowest = v->wheelPositions[0].y;
    for (const Vec3& w : v->wheelPositions) lowest = std::min(lowest, w.y);
    return v->wheelRadius + v->suspensionRestLength - lowest;
}

// Puts `to` where `from` is, upright with its heading, standing on the ground there (where no
// ground is found, on the footing `from` had).
void standInPlaceOf(GameObject& to, const GameObject& from) {
    const zk::Transform& t = from.transform();
    const Vec3 at = t.position();
    const float footing = groundUnder(at).value_or(at.y - restHeight(from));
    to.transform().setPositionAndRotation({at.x, footing + restHeight(to), at.z},
                                          quatFromEuler({0, t.eulerAngles().y, 0}));
}

} // namespace

// --- player forms ------------------------------------------------------------------------

// The form switches do nothing once the player is dead: the form they would change is destroyed
// and the lose dialog is on its way (a press can land in the frame after the death, before the
// controls go).
void CustomContoller::Transform() {
    if (!playerDead()) startSequence(SwithPlayer());
}

Sequence CustomContoller::SwithPlayer() {
    co_await wait(0);
    if (playerDead()) co_return;
    const int L = LevelManager::current().levelNumber;
    const int r = excavatorselectionscript::robot;
    if (transforerd) {
        // Vehicle back to robot: from the road car, or straight from the flying car.
        GameObject& vehicle = transforerdIntoFlyingCar ? *element(FlyingCars, r - 1, "FlyingCars")
                                                       : *element(Cars, r - 1, "Cars");
        transforerd = false;
        if (transforerdIntoFlyingCar) {
            transforerdIntoFlyingCar = false;
            showPanelChild(3, true);
            showPanelChild(8, false);
        }
        if (L > 1) MissionScene::setImageSprite(*healtbar, element(robotFaces, r - 1, "robotFaces"));
        standInPlaceOf(*player, vehicle);
        vehicle.setActive(false);
        setActive(player, true);
        setMainCamera(true);
        setActive(carCamera, false);
        setActive(carCanvas, false);
        if (auto* follow = mainCame->getComponent<SmoothFollow>()) follow->SetTarget(&child(*player, 2).transform());
        showPanelChild(9, false);
        // The flying car's climb and sink, for whoever came straight from it.
        showPanelChild(6, false);
        showPanelChild(7, false);
        // Robots 1 and 2 carry no gun, so their gun button stays away.
        const bool gunButton = player != element(Robots, 0, "Robots") && player != element(Robots, 1, "Robots");
        if (gunPicked) {
            playOnPlayer("idle");
            showPanelChild(1, true);
            showPanelChild(2, gunButton);
            showPanelChild(4, true);
        } else {
            if (L != 2) showPanelChild(0, true);
            showPanelChild(1, true);
            showPanelChild(2, gunButton);
        }
        showPanelChild(5, false);
        minimapFollows(*player);
        co_return;
    }

    // Robot to vehicle.
    playOnPlayer("stand");
    co_await wait(0.3f);
    if (playerDead()) co_return;
    const Ref<GameObject>& car = element(Cars, r - 1, "Cars");
    transforerd = true;
    if (L > 1) MissionScene::setImageSprite(*healtbar, element(carFaces, r - 1, "carFaces"));
    // Every road car is driven with the car's controls; robot 6's is followed by the main camera.
    standInPlaceOf(*car, *player);
    setActive(carCanvas, true);
    followVehicle(*car);
    setActive(player, false);
    setActive(car, true);
    minimapFollows(*car);
    // The way back to the robot, on every level that gets here (level 2 too).
    if (L != 1) showPanelChild(9, true);
    showPanelChild(gunPicked ? 4 : 0, false);
    showPanelChild(1, false);
    showPanelChild(2, false);
    if (L != 2) showPanelChild(5, true);
}

void CustomContoller::TransformIntoFlyingCar() {
    if (playerDead()) return;
    const int r = excavatorselectionscript::robot;
    GameObject& car = *element(Cars, r - 1, "Cars");
    GameObject& flyer = *element(FlyingCars, r - 1, "FlyingCars");
    // Both ways the new form stands on the ground under the old one.
    if (transforerdIntoFlyingCar) {
        transforerdIntoFlyingCar = false;
        standInPlaceOf(car, flyer);
        flyer.setActive(false);
        followVehicle(car);
        setActive(carCanvas, true);
        showPanelChild(3, true);
        showPanelChild(5, true);
        showPanelChild(6, false);
        showPanelChild(7, false);
        showPanelChild(8, false);
        car.setActive(true);
        minimapFollows(car);
    } else {
        transforerdIntoFlyingCar = true;
        standInPlaceOf(flyer, car);
        car.setActive(false);
        flyer.setActive(true);
        setMainCamera(true);
        setActive(carCamera, false);
        setActive(carCanvas, false);
        if (auto* follow = mainCame->getComponent<SmoothFollow>()) follow->SetTarget(&child(flyer, 2).transform());
        showPanelChild(3, false);
        showPanelChild(5, false);
        showPanelChild(6, true);
        showPanelChild(7, true);
        showPanelChild(8, true);
        minimapFollows(flyer);
    }
}

void CustomContoller::GunPickAndHolster() {
    if (playerDead()) return;
    // Reached before anything changes, so a robot without a gun is reported and left as it was.
    GameObject& held = *gun;
    GameObject& button = panelChild(2);
    zk::Transform& anchor = child(*player, 2).transform();
    PlayerDeath* death = player->getComponent<PlayerDeath>();
    if (!gunPicked) {
        isRiflePicked = true;
        gunPicked = true;
        held.setActive(true);
        MissionScene::setImageSprite(button, holster);
        showPanelChild(0, false);
        showPanelChild(4, true);
        if (death) death->isPickedKid = true;
        playOnPlayer("idle");
        anchor.setLocalPosition(robotCamFirePos);
        anchor.setLocalEulerAngles(robotCamFireRot);
    } else {
        isRiflePicked = false;
        gunPicked = false;
        held.setActive(false);
        MissionScene::setImageSprite(button, pick);
        showPanelChild(0, true);
        showPanelChild(4, false);
        if (death) death->isPickedKid = false;
        playOnPlayer("Idle");
        anchor.setLocalPosition(robotCamNormalPos);
        anchor.setLocalEulerAngles(robotCamNormalRot);
    }
}

void CustomContoller::btnCarPick() {
    if (playerDead()) return;
    const Ref<GameObject>& car = element(Cars, 0, "Cars");
    transforerd = true;
    setActive(player, false);
    setActive(controlls, false);
    carCameraOn(car);
    setMainCamera(false);
    setActive(carCanvas, true);
    // The parked car's pick-up zone: the car is taken once.
    if (GameObject* zone = world().findWithTag("car")) world().destroy(*zone);
    setActive(Destination, true);
    if (auto* marker = Destination->getComponent<MinimapMarker>()) marker->setMarkerActive(true);
    minimapFollows(*car);
}

GameObject& CustomContoller::panelChild(int index) const { return child(*controlls, index); }

void CustomContoller::showPanelChild(int index, bool on) const { panelChild(index).setActive(on); }

void CustomContoller::setMainCamera(bool on) const {
    if (auto* camera = mainCame->getComponent<Camera>()) camera->setEnabled(on);
}

void CustomContoller::carCameraOn(const Ref<GameObject>& car) {
    if (auto* follow = carCamera->getComponent<CarCamera>()) follow->setTarget(car);
    setActive(carCamera, true);
}

void CustomContoller::followVehicle(GameObject& car) {
    if (excavatorselectionscript::robot == 6) {
        // Robot 6's vehicle is followed by the main camera, not the car camera.
        setMainCamera(true);
        setActive(carCamera, false);
        if (auto* follow = mainCame->getComponent<SmoothFollow>()) follow->SetTarget(&child(car, 2).transform());
    } else {
        carCameraOn(&car);
        setMainCamera(false);
    }
}

void CustomContoller::minimapFollows(GameObject& o) const {
    if (auto* map = miniMap->getComponent<MinimapController>()) map->setTarget(&o.transform());
}

void CustomContoller::playOnPlayer(const char* state) const {
    if (auto* anim = player->getComponent<Animator>()) anim->play(state);
}

} // namespace zk
