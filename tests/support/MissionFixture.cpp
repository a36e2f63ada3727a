#include "support/MissionFixture.h"

#include "combat/PLayerFireController.h"
#include "combat/PlayerDeath.h"
#include "combat/PlayerHealthSystem.h"
#include "frontend/excavatorselectionscript.h"
#include "mission/CustomContoller.h"
#include "mission/JoystickEvent.h"
#include "mission/ScoreMeter.h"
#include "mission/SmoothFollow.h"
#include "opponents/EnemySpawner.h"
#include "opponents/PlayerSpawner.h"
#include "opponents/TankSpawner.h"
#include "platform/anim/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Time.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/input/Input.h"
#include "platform/kits/AdvertService.h"
#include "platform/kits/MinimapController.h"
#include "platform/kits/MinimapMarker.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace zk::test {
namespace {

GameObject& make(World& w, const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject& o = w.createObject(name, parent ? &parent->transform() : nullptr);
    if (!active) o.setActive(false);
    return o;
}

GameObject& withChildren(World& w, const std::string& name, int children, GameObject* parent = nullptr,
                         bool active = true) {
    GameObject& o = make(w, name, parent, active);
    for (int i = 0; i < children; ++i) make(w, name + "/" + std::to_string(i), &o);
    return o;
}

GameObject& image(World& w, const std::string& name, GameObject* parent, bool active = true) {
    GameObject& o = make(w, name, parent, active);
    o.addComponent<Image>();
    return o;
}

GameObject& label(World& w, const std::string& name, GameObject* parent, bool active = true) {
    GameObject& o = make(w, name, parent, active);
    o.addComponent<Text>();
    return o;
}

// A robot: children 0 and 1, and child 2 the camera anchor; inactive until the mission takes it.
GameObject& robot(World& w, const std::string& name, Vec3 anchor, Vec3 anchorEuler) {
    GameObject& r = withChildren(w, name, 3, nullptr, false);
    Transform& a = *r.transform().child(2);
    a.setLocalPosition(anchor);
    a.setLocalEulerAngles(anchorEuler);
    r.addComponent<Animator>();
    r.addComponent<PlayerDeath>();
    return r;
}

} // namespace

MissionFixture::MissionFixture() {
    Time::reset();
    Input::reset();
    PLayerFireController::isDone = false;
    excavatorselectionscript::robot = 1;
    world.addSystem(&tweens);
    world.addSystem(&animation);
    ads = std::make_shared<RecordingAdProvider>();
    AdvertService::instance().setProvider(ads);

    std::string pattern = (std::filesystem::temp_directory_path() / "zk-mission-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
    prefsDir = pattern;
    Prefs::open(prefsDir);
}

MissionFixture::~MissionFixture() {
    world.clear();
    world.removeSystem(&tweens);
    world.removeSystem(&animation);
    AdvertService::instance().setProvider(nullptr);
    Prefs::close();
    std::error_code ec;
    std::filesystem::remove_all(prefsDir, ec);
}

void MissionFixture::open(int levelNumber, int robotIndex) {
    LevelManager::choose(level, levelNumber);
    excavatorselectionscript::robot = robotIndex;
    build();
}

void MissionFixture::build() {
    World& w = world;
    w.beginConstruction();

    // The game manager comes first in the scene, before the camera that carries the controller.
    GameObject& gm = make(w, "GameManager");
    gameManager = &gm;
    GameObject& criminal = w.createTemplateObject("Criminal");
    enemySpawner = gm.addComponent<EnemySpawner>();
    enemySpawner->enemies = {Template{&criminal}};
    enemySpawner->setEnabled(false);
    tankSpawner = gm.addComponent<TankSpawner>();
    tankSpawner->enemies = {Template{&criminal}};
    tankSpawner->setEnabled(false);
    playerSpawner = gm.addComponent<PlayerSpawner>();
    playerSpawner->setEnabled(false);
    gm.addComponent<ScoreMeter>();

    GameObject& canvas = make(w, "Canvas");
    canvas.addComponent<Canvas>();
    // Children 0 to 5; 1 the kill counter and 2 the countdown, hidden until play.
    GameObject& healtbar = image(w, "HealthBar", &canvas, false);
    for (int i = 0; i < 6; ++i) make(w, "HealthBar/" + std::to_string(i), &healtbar, i != 1 && i != 2);
    auto* health = gm.addComponent<PlayerHealthSystem>();
    health->greenBar = image(w, "GreenBar", &healtbar).getComponent<Image>();
    health->bloodBar = image(w, "BloodBar", &healtbar).getComponent<Image>();
    GameObject& totalEnemies = label(w, "TotalEnemies", &canvas);
    GameObject& killed = label(w, "EnemiesKilled", &canvas);
    GameObject& timeText = label(w, "TimeText", &canvas);
    GameObject& cashText = label(w, "CashText", &canvas);

    GameObject& miniMap = image(w, "MiniMap", &canvas);
    miniMap.addComponent<MinimapController>();
    GameObject& mapFrame = image(w, "MiniMap/Frame", &miniMap);
    make(w, "MiniMap/Frame/0", &mapFrame);
    image(w, "MiniMap/Frame/Needle", &mapFrame);
    image(w, "MiniMap/Mask", &miniMap);

    GameObject& loseDialog = make(w, "LoseDialog", &canvas, false);
    label(w, "LoseDialog/Statement", &loseDialog);
    GameObject& pauseDialog = make(w, "PauseDialog", &canvas, false);
    GameObject& winDialog = withChildren(w, "WinDialog", 1, &canvas, false);
    winDialog.transform().child(0)->gameObject().setActive(false);
    GameObject& timeDialog = make(w, "TimeDialog", &canvas, false);
    GameObject& missionDailog = make(w, "MissionDialog", &canvas);
    GameObject& loading = make(w, "Loading", &canvas, false);
    GameObject& dailog = make(w, "EndDialog", &canvas);
    dailog.transform().setLocalPosition({-810, 0, 0});
    GameObject& infoDailog = make(w, "InfoDialog", &canvas);
    infoDailog.transform().setLocalScale({0, 0, 1});
    GameObject& carCanvas = make(w, "CarCanvas", &canvas, false);
    panels.clear();
    for (int i = 0; i < 7; ++i) panels.push_back(&withChildren(w, "Controls" + std::to_string(i + 1), 6, &canvas, false));

    level1Player = &robot(w, "Level1Robot", {0, 1, -2}, {5, 0, 0});
    robots.clear();
    for (int i = 0; i < 6; ++i)
        robots.push_back(&robot(w, "Robot" + std::to_string(i + 1), {0, 1.5f + 0.1f * static_cast<float>(i), -1},
                                {static_cast<float>(10 + i), 0, 0}));
    std::vector<Ref<GameObject>> cars, flyingCars;
    for (int i = 0; i < 6; ++i) {
        GameObject& car = withChildren(w, "Car" + std::to_string(i + 1), 6, nullptr, false);
        cars.emplace_back(&car);
        flyingCars.emplace_back(&make(w, "FlyingCar" + std::to_string(i + 1), nullptr, false));
    }
    cars[0]->setTag("car");
    cars[0]->addComponent<MinimapMarker>();
    cars[0]->transform().child(5)->gameObject().addComponent<LineRenderer>();

    startPoses.clear();
    for (int i = 0; i < 9; ++i) {
        GameObject& p = make(w, "PlayerStart" + std::to_string(i));
        p.transform().setPosition({10.0f * static_cast<float>(i), 0, 5});
        p.transform().setEulerAngles({0, 30.0f * static_cast<float>(i), 0});
        startPoses.push_back(&p);
    }
    spawnGroups.clear();
    for (int g = 0; g < 28; ++g) {
        GameObject& group = make(w, "EnemyGroup" + std::to_string(g), nullptr, false);
        for (int k = 0; k < 2; ++k) {
            GameObject& point = make(w, group.name() + "/" + std::to_string(k), &group);
            point.setTag("Enemy spawn position");
            point.transform().setPosition({100.0f * static_cast<float>(g), 0, 50.0f * static_cast<float>(k)});
        }
        spawnGroups.push_back(&group);
    }

    std::vector<Ref<GameObject>> level2Objects;
    for (int i = 0; i < 2; ++i) {
        GameObject& o = make(w, "SleepingRobotMarker" + std::to_string(i), nullptr, false);
        o.addComponent<MinimapMarker>();
        level2Objects.emplace_back(&o);
    }
    std::vector<Ref<GameObject>> level1Video;
    for (int i = 0; i < 5; ++i) level1Video.emplace_back(&make(w, "Level1Video" + std::to_string(i), nullptr, false));

    GameObject& cam = make(w, "Main Camera");
    cam.setTag("MainCamera");
    camera = &cam;
    cam.addComponent<Camera>();
    follow = cam.addComponent<SmoothFollow>();
    joystick = cam.addComponent<JoystickEvent>();
    CustomContoller& c = *cam.addComponent<CustomContoller>();
    controller = &c;
    c.totalEnemies = &totalEnemies;
    c.EnemiesKilled = &killed;
    c.timeText = &timeText;
    c.cashText = &cashText;
    c.mainCame = &cam;
    c.gameManager = &gm;
    c.player = level1Player;
    c.controlls = panels[6];
    c.healtbar = &healtbar;
    c.miniMap = &miniMap;
    c.Videos = &make(w, "Videos");
    c.holster = Sprite{"holster"};
    c.pick = Sprite{"pick"};
    for (int i = 0; i < 7; ++i) c.robotFaces.push_back(Sprite{"face" + std::to_string(i + 1)});
    for (int i = 0; i < 6; ++i) c.carFaces.push_back(Sprite{"carface" + std::to_string(i + 1)});
    c.SkyBoxes = {Material{"city-sky"}};
    c.carCamera = &make(w, "CarCamera");
    c.carCanvas = &carCanvas;
    c.grayGun = &make(w, "GrayGun", nullptr, false);
    c.yellowGun = &make(w, "YellowGun", nullptr, false);
    c.redGun = &make(w, "RedGun", nullptr, false);
    c.whiteGun = &make(w, "WhiteGun", nullptr, false);
    c.Destination = &make(w, "Destination");
    c.grayRobotCameraPosFire = {5, 0, 0};
    c.yellowRobotCameraPosFire = {3, 0, 0};
    c.redRobotCameraPosFire = {4, 0, 0};
    c.whiteRobotCameraPosFire = {6, 0, 0};
    c.grayRobotCameraRotFire = {0, 5, 0};
    c.yellowRobotCameraRotFire = {0, 3, 0};
    c.redRobotCameraRotFire = {0, 4, 0};
    c.whiteRobotCameraRotFire = {0, 6, 0};
    c.loseDialog = &loseDialog;
    c.pauseDialog = &pauseDialog;
    c.winDialog = &winDialog;
    c.timeDialog = &timeDialog;
    c.missionDailog = &missionDailog;
    c.loading = &loading;
    c.Dailog = &dailog;
    c.infoDailog = &infoDailog;
    for (GameObject* p : startPoses) c.spawnPointsPlayer.emplace_back(p);
    for (GameObject* g : spawnGroups) c.spawnPointsEnemies.emplace_back(g);
    for (GameObject* r : robots) c.Robots.emplace_back(r);
    c.Cars = cars;
    c.FlyingCars = flyingCars;
    for (GameObject* p : panels) c.RobotControlls.emplace_back(p);
    c.level1Video = level1Video;
    c.level2StartVideo = level2Objects;

    w.endConstruction();
}

void MissionFixture::frame(double dt) {
    Input::beginFrame();
    world.step(dt);
}

void MissionFixture::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) frame(dt);
}

std::string MissionFixture::text(const Ref<GameObject>& o) const { return text(*o); }

std::string MissionFixture::text(GameObject& o) const { return o.getComponent<Text>()->text; }

bool MissionFixture::imageEnabled(GameObject& o) const { return o.getComponent<Image>()->enabled(); }

std::string MissionFixture::sprite(GameObject& o) const { return o.getComponent<Image>()->sprite.name; }

} // namespace zk::test
