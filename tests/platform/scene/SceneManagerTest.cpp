/*
 * Checks scene switching end to end against scene files on disk and scenes built in code. The
 * fixture puts a manager into a world that already holds a root named Old, so a test sees both
 * what a load brings in and what it removes. Requests only queue work, and the switch happens when
 * the frame ends, which is why the tests step the world before looking. Lifecycle calls land in
 * the shared journal and errors in a LogCapture, and both are compared with the expected text.
 */
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneTestTypes.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace zk {
using test::journal;
using test::Recorder;

namespace {
const std::string kDir = ZK_TEST_DATA_DIR "/scene";

std::vector<std::string> rootNames(const World& w) {
    std::vector<std::string> out;
    for (GameObject* r : w.roots()) out.push_back(r->name());
    return out;
}
} // namespace

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time, the journal and the type registry are shared by the tests, so they are set up
        // before a scene is read.
        Time::reset();
        journal().clear();
        test::registerSceneTestTypes();
        manager.readBuildList();
        world.addSystem(&manager);
        world.createObject("Old").addComponent<Recorder>()->label = "old";
        // Drops what adding the Recorder logged, so a test's journal begins with the first frame.
        journal().clear();
    }
    SceneManager manager{kDir}; // outlives the world it is added to
    World world;
};

TEST_F(SceneManagerTest, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    EXPECT_EQ(manager.sceneCount(), 2);
    EXPECT_EQ(manager.activeSceneName(), "");
    EXPECT_EQ(manager.activeSceneIndex(), -1);

    manager.loadScene("Menu");
    // Runs the frame without its end, to look at the moment between the request and the switch.
    world.update(0.02, 0.02);
    EXPECT_EQ(rootNames(world), (std::vector<std::string>{"Old"})) << "the frame still runs on the old scene";
    EXPECT_TRUE(manager.isLoading());
    world.endFrame();
    EXPECT_EQ(rootNames(world), (std::vector<std::string>{"Canvas"}));
    EXPECT_EQ(manager.activeSceneName(), "Menu");
    EXPECT_EQ(manager.activeSceneIndex(), 0);
    EXPECT_FALSE(manager.isLoading());
    // Old finishes its whole frame before it is torn down, and only then does Menu wake. There is
    // no menu.start yet, because start waits for the next frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"old.start", "old.update", "old.lateUpdate", "old.onDisable", "old.onDestroy",
                                                   "menu.awake", "menu.onEnable", "title.awake", "title.onEnable"}));

    manager.loadScene(1);
    world.step(0.02);
    EXPECT_EQ(manager.activeSceneName(), "Level");
    EXPECT_EQ(manager.activeSceneIndex(), 1);
    EXPECT_NE(world.find("Director"), nullptr);
}

TEST_F(SceneManagerTest, BackgroundLoadReportsProgressOverFrames) {
    auto load = manager.loadSceneAsync("Level");
    ASSERT_TRUE(load);
    // Sampled once before the first frame, so three steps give four entries.
    std::vector<float> progress{load->progress()};
    std::vector<bool> switched{world.find("Director") != nullptr};
    // The cap of 10 samples turns a load that never finishes into a failed comparison instead of a
    // hang.
    while (!load->isDone() && progress.size() < 10) {
        world.step(0.02);
        progress.push_back(load->progress());
        switched.push_back(world.find("Director") != nullptr);
    }
    EXPECT_EQ(progress, (std::vector<float>{0, 0.5f, 0.9f, 1}));
    // The new scene appears only together with progress 1; at 0.5 and 0.9 the old one is still in
    // place.
    EXPECT_EQ(switched, (std::vector<bool>{false, false, false, true}));
    EXPECT_FALSE(load->failed());
    EXPECT_EQ(load->sceneName(), "Level");
    EXPECT_EQ(world.find("Old"), nullptr);
}

TEST_F(SceneManagerTest, ReloadBuildsTheSceneAfreshAndHooksRun) {
    std::vector<std::string> loaded;
    manager.onSceneLoaded([&](World& w, const std::string& name) {
        // The root count shows when the hook runs: Menu has one root, so a leftover Old would make
        // it 2.
        loaded.push_back(name + ":" + std::to_string(w.roots().size()));
    });
    manager.loadScene("Menu");
    world.step(0.02);
    GameObject* canvas = world.find("Canvas");
    // The reload destroys the object behind canvas, so only the Ref, which turns false, may be
    // looked at afterwards.
    Ref<GameObject> before(canvas);
    canvas->setName("Renamed");
    manager.reloadScene();
    world.step(0.02);
    EXPECT_FALSE(before);
    EXPECT_NE(world.find("Canvas"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Menu:1", "Menu:1"}));
}

TEST_F(SceneManagerTest, ScenesBuiltInCodeAndLaterRequestsWin) {
    int built = 0;
    manager.registerScene("Arena", [&](World& w) {
        ++built;
        w.createObject("Floor").addComponent<Recorder>()->label = "floor";
    });
    auto superseded = manager.loadSceneAsync("Menu");
    manager.loadScene("Arena");
    world.step(0.02);
    // A replaced request ends as done and failed, so code waiting on isDone is not left waiting.
    EXPECT_TRUE(superseded->isDone());
    EXPECT_TRUE(superseded->failed());
    EXPECT_EQ(rootNames(world), (std::vector<std::string>{"Floor"}));
    EXPECT_EQ(manager.activeSceneName(), "Arena");
    EXPECT_EQ(manager.activeSceneIndex(), -1) << "not in the build list";
    EXPECT_EQ(built, 1);
}

TEST_F(SceneManagerTest, UnknownOrUnreadableScenesChangeNothing) {
    // Two names, hence "has 2" in the messages below; index 7 and -1 lie outside 0 to 1.
    manager.setBuildList(BuildList({"Menu", "Ghost"}));
    LogCapture log;
    manager.loadScene("Nope");
    manager.loadScene(7);
    manager.loadScene(-1);
    auto bad = manager.loadSceneAsync("Nope");
    EXPECT_TRUE(bad->isDone());
    EXPECT_TRUE(bad->failed());
    manager.reloadScene(); // nothing loaded yet
    // Refused requests queue nothing. Ghost passes the list check and fails only when its file is
    // opened.
    EXPECT_FALSE(manager.isLoading());
    manager.loadScene("Ghost"); // listed, but it has no file
    world.step(0.02);
    EXPECT_EQ(rootNames(world), (std::vector<std::string>{"Old"}));
    EXPECT_EQ(manager.activeSceneName(), "");
    EXPECT_TRUE(log.contains("unknown scene \"Nope\" (not in the build list)"));
    EXPECT_TRUE(log.contains("no scene at build index 7 (the build list has 2)"));
    EXPECT_TRUE(log.contains("no scene at build index -1 (the build list has 2)"));
    EXPECT_TRUE(log.contains("no scene is loaded, so none can be reloaded"));
    EXPECT_TRUE(log.contains(kDir + "/scenes/Ghost.json: cannot open file"));
    EXPECT_EQ(log.count(LogLevel::Error), 7);
}

TEST_F(SceneManagerTest, ASceneWithDataErrorsIsReportedIssueByIssue) {
    SceneManager broken(ZK_TEST_DATA_DIR "/scene_errors");
    broken.readBuildList();
    // Leaves the world with one scene manager, the broken one.
    world.removeSystem(&manager);
    world.addSystem(&broken);
    LogCapture log;
    broken.loadScene("Bad");
    world.step(0.02);
    // Unlike a file that cannot be opened, bad data still costs the old scene: the world ends up
    // empty, with Bad as the active name.
    EXPECT_TRUE(world.roots().empty());
    EXPECT_EQ(broken.activeSceneName(), "Bad");
    EXPECT_TRUE(log.contains("unknown component type \"Rocket\""));
    EXPECT_TRUE(log.contains("Recorder has no field \"lable\""));
    EXPECT_TRUE(log.contains("scene \"Bad\" could not be loaded (4 errors)"));
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r.awake"), 0) << "nothing of the broken scene woke";
    // broken is a local and dies before the fixture's world, so the world must let go of it here.
    world.removeSystem(&broken);
}

} // namespace zk
