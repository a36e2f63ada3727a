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

namespace zk {
using namespace contollerRefs;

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
        // Vehicle back to robot.
        GameObject& car = *element(Cars, r - 1, "Cars");
        transforerd = false;
        if (L > 1) MissionScene::setImageSprite(*healtbar, element(robotFaces, r - 1, "robotFaces"));
        player->transform().setPositionAndRotation(car.transform().position() - Vec3(0, 1, 0), car.transform().rotation());
        car.setActive(false);
        setActive(player, true);
        setMainCamera(true);
        setActive(carCamera, false);
        setActive(carCanvas, false);
        if (auto* follow = mainCame->getComponent<SmoothFollow>()) follow->SetTarget(&child(*player, 2).transform());
        showPanelChild(9, false);
        // Robots 1 and 2 carry no gun, so their gun button stays away.
        const bool gunButton = player != element(Robots, 0, "Robots") && player != element(Robots, 1, "Robots");
        if (gunPicked) {
            playOnPlayer("idle");
            showPanelChild(1, true);
            if (r == 6) {
                showPanelChild(6, false);
                showPanelChild(7, false);
            }
            showPanelChild(2, gunButton);
            showPanelChild(4, true);
        } else {
            if (L != 2) showPanelChild(0, true);
            if (r == 6) {
                showPanelChild(6, false);
                showPanelChild(7, false);
            }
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
    if (r == 6) {
        // Robot 6's vehicle is followed by the main camera, not the car camera.
        if (auto* follow = mainCame->getComponent<SmoothFollow>()) follow->SetTarget(&child(*car, 2).transform());
    } else {
        setActive(carCanvas, true);
        carCameraOn(car);
        setMainCamera(false);
    }
    car->transform().setPositionAndRotation(player->transform().position() + Vec3(0, 1, 0), player->transform().rotation());
    setActive(player, false);
    setActive(car, true);
    minimapFollows(*car);
    if (L != 1 && L != 2) showPanelChild(9, true);
    showPanelChild(gunPicked ? 4 : 0, false);
    showPanelChild(1, false);
    showPanelChild(2, false);
    if (r == 6) {
        showPanelChild(6, true);
        showPanelChild(7, true);
    }
    if (L != 2) showPanelChild(5, true);
}

void CustomContoller::TransformIntoFlyingCar() {
    if (playerDead()) return;
    const int r = excavatorselectionscript::robot;
    GameObject& car = *element(Cars, r - 1, "Cars");
    GameObject& flyer = *element(FlyingCars, r - 1, "FlyingCars");
    // Both ways the new form is put 1 lower than the old one.
    if (transforerdIntoFlyingCar) {
        transforerdIntoFlyingCar = false;
        car.transform().setPositionAndRotation(flyer.transform().position() - Vec3(0, 1, 0), flyer.transform().rotation());
        flyer.setActive(false);
        setMainCamera(false);
        setActive(carCamera, true);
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
        flyer.transform().setPositionAndRotation(car.transform().position() - Vec3(0, 1, 0), car.transform().rotation());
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

void CustomContoller::minimapFollows(GameObject& o) const {
    if (auto* map = miniMap->getComponent<MinimapController>()) map->setTarget(&o.transform());
}

void CustomContoller::playOnPlayer(const char* state) const {
    if (auto* anim = player->getComponent<Animator>()) anim->play(state);
}

} // namespace zk
