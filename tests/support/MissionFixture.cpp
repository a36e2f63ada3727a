/*
 * Builds a world with its tween, animation and scene systems, loads the mission scene into it and
 * hands tests direct pointers to the objects they check. The constructor must run first, then
 * open() or load(), which ends in bind(); only then are the pointers usable and frame()
 * meaningful. Time, input, game statics, the advert provider and the preferences are shared by the
 * whole process, so two fixtures alive together would disturb each other. The pointers are raw and
 * belong to the world: after another scene load they are stale until bind() runs again.
 */
#include "support/MissionFixture.h"

#include "frontend/excavatorselectionscript.h"
#include "game/GameStatics.h"
#include "game/GameTypes.h"
#include "mission/CustomContoller.h"
#include "mission/JoystickEvent.h"
#include "camera/SmoothFollow.h"
#include "opponents/spawners/EnemySpawner.h"
#include "opponents/spawners/PlayerSpawner.h"
#include "opponents/spawners/TankSpawner.h"
#include "platform/app/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/adverts/AdvertService.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace zk::test {

MissionFixture::MissionFixture() : scenes(ZK_TEST_DATA_DIR "/mission") {
    registerPlatformTypes();
    registerGameTypes();
    Time::reset();
    Input::reset();
    resetGameStatics();
    world.addSystem(&tweens);
    world.addSystem(&animation);
    world.addSystem(&scenes);
    scenes.readBuildList();
    ads = std::make_shared<RecordingAdProvider>();
    AdvertService::instance().setProvider(ads);

    // mkdtemp overwrites the six X characters in place, so it needs a writable string, which
    // afterwards holds the real directory name.
    std::string pattern = (std::filesystem::temp_directory_path() / "zk-mission-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
    prefsDir = pattern;
    Prefs::open(prefsDir);
}

MissionFixture::~MissionFixture() {
    // Objects go first, while the systems and preferences they may use still exist. The systems
    // are members declared after the world and so die before it, which is why they are taken out
    // here.
    world.clear();
    world.removeSystem(&scenes);
    world.removeSystem(&tweens);
    world.removeSystem(&animation);
    AdvertService::instance().setProvider(nullptr);
    Prefs::close();
    // The error_code overload reports a failed removal through ec instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(prefsDir, ec);
}

// Level and robot are set before load(), so they are in place when the scene's objects wake.
void MissionFixture::open(int levelNumber, int robotIndex) {
    LevelManager::choose(level, levelNumber);
    excavatorselectionscript::robot = robotIndex;
    load();
}

void MissionFixture::load() {
    scenes.loadScene("Gameplay");
    // The manager switches scenes at the end of a frame.
    world.endFrame();
    if (scenes.activeSceneName() != "Gameplay") throw std::runtime_error("the test mission scene did not load");
    bind();
}

GameObject& MissionFixture::object(const std::string& path) const {
    GameObject* o = world.findIncludingInactive(path);
    if (!o) throw std::runtime_error("the test mission scene has no " + path);
    return *o;
}

void MissionFixture::bind() {
    camera = &object("Main Camera");
    gameManager = &object("GameManager");
    controller = camera->getComponent<CustomContoller>();
    follow = camera->getComponent<SmoothFollow>();
    joystick = camera->getComponent<JoystickEvent>();
    enemySpawner = gameManager->getComponent<EnemySpawner>();
    tankSpawner = gameManager->getComponent<TankSpawner>();
    playerSpawner = gameManager->getComponent<PlayerSpawner>();
    level1Player = &object("Level1Robot");
    // Emptied first so that a second bind() does not append to the old pointers. Robots and panels
    // are numbered from 1 in the scene, so robots[2] is Robot3, while startPoses[2] is
    // PlayerStart2.
    robots.clear();
    panels.clear();
    startPoses.clear();
    spawnGroups.clear();
    for (int i = 0; i < 6; ++i) robots.push_back(&object("Robot" + std::to_string(i + 1)));
    for (int i = 0; i < 7; ++i) panels.push_back(&object("Canvas/Controls" + std::to_string(i + 1)));
    for (int i = 0; i < 9; ++i) startPoses.push_back(&object("PlayerStart" + std::to_string(i)));
    for (int g = 0; g < 28; ++g) spawnGroups.push_back(&object("EnemyGroup" + std::to_string(g)));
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
