/*
 * Sets up a world and a temporary preferences directory, then places the timed scene at whichever
 * build index a test asks for. The constructor registers the empty filler scenes and chooses level
 * 1; open() makes the build list, loads the scene and fills the object pointers, which touch()
 * relies on. Input is queued between frames and taken up by the next frame(). Time, input and
 * preferences are process-wide, so only one fixture should live at a time.
 */
#include "support/TimedFixture.h"

#include "controllers/GameDialogs.h"
#include "controllers/TimeController.h"
#include "game/GameTypes.h"
#include "platform/app/Engine.h"
#include "platform/core/Camera.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace zk::test {
namespace {
constexpr int kListLength = 25;

std::string filler(int index) { return "Scene" + std::to_string(index); }
} // namespace

TimedFixture::TimedFixture() : scenes(ZK_TEST_DATA_DIR "/timed") {
    registerPlatformTypes();
    registerGameTypes();
    Time::reset();
    Input::reset();
    world.addSystem(&tweens);
    world.addSystem(&scenes);
    // One filler more than kListLength, because open(24) makes a list of 26 entries whose last is
    // Scene25.
    for (int i = 0; i < kListLength + 1; ++i) scenes.registerScene(filler(i), [](World&) {});
    level.NumOfEnemies = 12;
    level.NumOfInitialEnemies = 2;
    LevelManager::choose(level, 1);

    std::string pattern = (std::filesystem::temp_directory_path() / "zk-timed-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
    prefsDir = pattern;
    Prefs::open(prefsDir);
}

TimedFixture::~TimedFixture() {
    // Objects are destroyed before the systems are removed and the preferences closed, since they
    // may use both until the end.
    world.clear();
    world.removeSystem(&scenes);
    world.removeSystem(&tweens);
    Prefs::close();
    Input::reset();
    std::error_code ec;
    std::filesystem::remove_all(prefsDir, ec);
}

void TimedFixture::open(int buildIndex) {
    std::vector<std::string> names;
    // The list reaches at least one entry past buildIndex, so the test scene has a next scene:
    // index 3 gives 25 entries, index 24 gives 26.
    for (int i = 0; i < std::max(kListLength, buildIndex + 2); ++i) names.push_back(i == buildIndex ? kScene : filler(i));
    scenes.setBuildList(BuildList(std::move(names)));
    scenes.loadScene(buildIndex);
    // The manager switches scenes at the end of a frame.
    world.endFrame();
    if (scenes.activeSceneIndex() != buildIndex) throw std::runtime_error("the timed test scene did not load");
    camera = &object("Main Camera");
    timer = camera->getComponent<TimeController>();
    dialogs = camera->getComponent<GameDialogs>();
    boy = &object("SimpleBoy");
    wolfBoy = &object("WolfBoy");
    wolf = &object("Wolf");
}

GameObject& TimedFixture::object(const std::string& path) const {
    GameObject* o = world.findIncludingInactive(path);
    if (!o) throw std::runtime_error("the timed test scene has no " + path);
    return *o;
}

void TimedFixture::frame(double dt) {
    Input::beginFrame();
    world.step(dt);
}

void TimedFixture::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) frame(dt);
}

void TimedFixture::run(double seconds, double dt) {
    // The small tolerance keeps rounding in the summed t from adding a frame: 0.1 s at 0.02 is 5
    // frames. A part frame counts whole, so 0.05 s runs 3. dt must be above zero or the loop does
    // not end.
    for (double t = 0; t < seconds - 1e-9; t += dt) frame(dt);
}

void TimedFixture::touch(const std::string& path) {
    const Camera& lens = *camera->getComponent<Camera>();
    const Vec3 at = lens.worldToScreenPoint(object(path).transform().position());
    Input::queuePointer(0, true, Vec2(at));
    frame();
    // Only queued here, so a test must run another frame for the release to be seen.
    Input::queuePointer(0, false, Vec2(at));
}

void TimedFixture::click(const std::string& path) {
    Button* button = object(path).getComponent<Button>();
    if (!button) throw std::runtime_error(path + " is no button");
    // Invokes the bindings directly, with no pointer or frame; a scene load they request waits for
    // the end of the next frame.
    button->onClick.invoke(*button, "onClick");
}

std::string TimedFixture::text(const std::string& path) const { return object(path).getComponent<Text>()->text; }

bool TimedFixture::active(const std::string& path) const { return object(path).activeSelf(); }

} // namespace zk::test
