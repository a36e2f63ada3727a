/*
 * Builds the story screen and the numbered screen in code and drives them with queued pointer and
 * key input. SetUp puts the scene list in place; openStory or openNumbered then loads a screen
 * through a builder, runs one frame and hands back its component. touch needs a screen opened this
 * way, since it looks through the main camera. Sounds go to the recording audio system, which
 * clicks reads.
 */
#include "frontend/StoryScreensFixture.h"

#include "frontend/LevelSelection.h"
#include "frontend/LevelSelection1.h"
#include "frontend/loadingbar.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <fmt/format.h>

#include <vector>

namespace zk::test {
namespace {

constexpr const char* kStory = "StorySelect";
constexpr const char* kNumbered = "NumberedSelect";

// A name's position here is its build index, and kStoryIndex and kNumberedIndex depend on it: 3
// menu scenes, 16 levels, 4 timed scenes and Gameplay make 24 entries, so kStory lands at 24 and
// kNumbered at 25. A name added before them shifts both.
std::vector<std::string> gameOrder() {
    std::vector<std::string> names{"MainMenu", "Garage", "LevelSelect"};
    for (int k = 1; k <= 16; ++k) names.push_back(fmt::format("level{}", k));
    for (const char* timed : {"survival1", "survival2", "survival3", "police"}) names.emplace_back(timed);
    names.insert(names.end(), {"Gameplay", kStory, kNumbered});
    return names;
}

GameObject& camera(World& w) {
    GameObject& cam = w.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    return cam;
}

// A 3D button ahead of the camera.
GameObject& solid(World& w, const std::string& name, float x, float y, bool on = true) {
    GameObject& o = w.createObject(name);
    o.transform().setPosition({x, y, 10});
    auto* box = o.addComponent<BoxCollider>();
    box->setSize({1.2f, 1.2f, 0.2f});
    box->setTrigger(true);
    o.setActive(on);
    return o;
}

GameObject& panel(World& w, const std::string& name) {
    GameObject& o = w.createObject(name);
    o.setActive(false);
    return o;
}

} // namespace

void StoryScreensFixture::SetUp() {
    FrontEndFixture::SetUp();
    world.addSystem(&audio);
    // The two screens are registered empty as well; their contents come from the builders passed
    // to open.
    for (const std::string& name : gameOrder())
        if (name != "MainMenu") scenes.registerScene(name, [](World&) {});
    scenes.setBuildList(BuildList(gameOrder()));
}

void StoryScreensFixture::TearDown() {
    FrontEndFixture::TearDown();
    // audio is a member of this class, so it is destroyed before the base class's members. Taking
    // it out here keeps the world from holding a pointer to a dead system.
    world.removeSystem(&audio);
}

LevelSelection& StoryScreensFixture::openStory(const std::string& backScene, const std::string& backTouchScene) {
    // Filled in by the builder, which must have run by the time the pointer is dereferenced at the
    // end.
    LevelSelection* story = nullptr;
    open(kStory, [&](World& w) {
        camera(w);
        GameObject& grid = w.createObject("Grid");
        auto* s = w.createObject("Story").addComponent<LevelSelection>();
        for (int k = 1; k <= 15; ++k) {
            GameObject& b = w.createObject(fmt::format("Story{}", k), &grid.transform());
            // The first of each group is open in the scene.
            b.addComponent<Button>()->setEnabled((k - 1) % 5 == 0);
            // The same test as for the button, inverted: k = 6 gives 5 % 5 = 0, enabled and
            // without a lock; k = 7 gives 1, disabled and locked.
            if ((k - 1) % 5 != 0) w.createObject("Lock", &b.transform());
            s->levels.emplace_back(b);
        }
        for (int k = 1; k <= 16; ++k) s->briefing(k) = panel(w, fmt::format("M{}", k));
        for (int k = 1; k <= 15; ++k) s->secondPanel(k) = panel(w, fmt::format("MS{}", k));
        s->close = solid(w, "Close", -6, -3, false);
        s->startButton = solid(w, "Start", 6, -3, false);
        s->back = solid(w, "Back", -6, 3);
        s->lvl = grid;
        s->loading = panel(w, "Loading");
        s->level16 = solid(w, "level16", 6, 3, false);
        // Six objects 2.4 apart run from x = -6 to 6. Each is 1.2 wide, which leaves gaps of 1.2,
        // so a touch on one centre cannot land on its neighbour.
        float x = -6;
        for (const char* name : {"level3", "level5", "level8", "level17", "level05", "Level3"}) {
            solid(w, name, x, 0);
            x += 2.4f;
        }
        s->backScene = backScene;
        s->backTouchScene = backTouchScene;
        story = s;
    });
    frame();
    return *story;
}

LevelSelection1& StoryScreensFixture::openNumbered(const std::string& backScene, const std::string& backKeyScene) {
    LevelSelection1* numbered = nullptr;
    open(kNumbered, [&](World& w) {
        camera(w);
        GameObject& row = w.createObject("Row");
        GameObject& self = w.createObject("Numbered");
        self.addComponent<AudioSource>();
        auto* s = self.addComponent<LevelSelection1>();
        for (int n = 1; n <= 15; ++n) {
            GameObject& b = w.createObject(fmt::format("Level{}", n), &row.transform());
            b.addComponent<Button>()->setEnabled(false);
            b.addComponent<Image>();
            w.createObject("Lock", &b.transform());
            s->levels.emplace_back(b);
            LevelManager record;
            record.CoinsOnComplete = n * 100;
            // The same number in all 15 records, outside 1 to 15, so it cannot tell them apart.
            // CoinsOnComplete can: record 7 pays 700.
            record.levelNumber = 99;
            s->levelRecords.push_back(record);
        }
        GameObject& loading = w.createObject("Loading");
        loading.addComponent<RectTransform>();
        loading.addComponent<Image>();
        auto* bar = loading.addComponent<loadingbar>();
        bar->UseGun = w.createObject("UseGun");
        bar->UpgradeRobot = w.createObject("UpgradeRobot");
        loading.setActive(false);
        s->loading = loading;
        s->backBtn = solid(w, "Back", -6, 3);
        solid(w, "Backdrop", 0, 0);
        // clicks() counts by this clip name, so the two strings must stay equal.
        s->bsound = SoundClip{"click"};
        s->backScene = backScene;
        s->backKeyScene = backKeyScene;
        numbered = s;
    });
    frame();
    return *numbered;
}

void StoryScreensFixture::touch(const std::string& path) {
    // Worked out once, before the press: the first frame may already change the scene, and the
    // release must still go to the same point.
    const Vec3 p = Camera::main()->worldToScreenPoint(object(path).transform().position());
    Input::queuePointer(0, true, {p.x, p.y});
    frame();
    Input::queuePointer(0, false, {p.x, p.y});
    frame();
}

// Press and release each get a frame of their own, so a screen that acts on either one sees it.
void StoryScreensFixture::backKey() {
    Input::queueKey(Key::Escape, true);
    frame();
    Input::queueKey(Key::Escape, false);
    frame();
}

bool StoryScreensFixture::buttonEnabled(const std::string& path) const {
    return object(path).getComponent<Button>()->enabled();
}

int StoryScreensFixture::clicks() { return audio.recording()->count("click"); }

} // namespace zk::test
