// The monkey on the real engine and the shipped front end: the faults it exists to find are
// reported with the event that came before them, and a seed makes the same events again.
#include "frontend/AdFacade.h"
#include "frontend/AdNetworkID_Android.h"
#include "frontend/excavatorselectionscript.h"
#include "game/GameTypes.h"
#include "game/Monkey.h"
#include "mission/LevelManager.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/app/Settings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/AdvertService.h"
#include "platform/kits/AndroidBridge.h"
#include "platform/kits/RecordingAdProvider.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zk {
namespace {

class MonkeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerPlatformTypes();
        registerGameTypes();
        Time::reset();
        Random::seed(1);
        Input::reset();
        Input::setPlatform(Platform::Desktop);
        Application::reset();
        AndroidBridge::setRecording(true);
        excavatorselectionscript::robot = 1;
        LevelManager::Instance().currentLevel.reset();
        AdNetworkID_Android::configure(Settings::read(ZK_DATA_DIR));
        std::string pattern = (std::filesystem::temp_directory_path() / "zk-monkey-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Prefs::open(dir_);
        Options o;
        o.headless = true;
        engine = std::make_unique<Engine>(o);
        AdvertService::instance().setProvider(std::make_shared<RecordingAdProvider>());
        AdFacade::reset();
        // A screen with nothing on it that leads anywhere; its one control logs an error.
        engine->scenes().registerScene("Trap", [this](World& w) {
            GameObject& canvas = w.createObject("Canvas");
            canvas.addComponent<Canvas>();
            GameObject& wall = w.createObject("Wall", &canvas.transform());
            wall.addComponent<Image>();
            if (!trapLogs) return;
            wall.addComponent<Button>()->onClick.add([] { Log::error("the trap went off"); });
        });
    }
    void TearDown() override {
        engine.reset();
        AdFacade::reset();
        AdvertService::instance().setProvider(nullptr);
        Prefs::close();
        std::filesystem::remove_all(dir_);
        Input::reset();
        Application::reset();
    }

    // Runs a monkey (`--monkey count --monkey-from first --seed seed`) from `scene` until it
    // ends the run, or a bound; its trace lines.
    std::vector<std::string> run(const std::string& scene, std::uint64_t seed, long long count, long long first = 0) {
        engine->scenes().loadScene(scene);
        engine->frame(0.05, 0.05);
        Options o;
        o.seed = seed;
        o.monkey = count;
        o.monkeyFrom = first;
        Monkey::start(*engine, o);
        monkey = Monkey::running();
        std::vector<std::string> trace;
        for (int i = 0; i < 5000 && !Application::isQuitRequested(); ++i) engine->frame(0.05, 0.05);
        for (const LogLine& l : log.lines())
            if (l.text.rfind("monkey #", 0) == 0) trace.push_back(l.text);
        return trace;
    }

    LogCapture log;
    std::unique_ptr<Engine> engine;
    Monkey* monkey = nullptr;
    bool trapLogs = false;
    std::string dir_;
};

TEST_F(MonkeyTest, ADeadEndIsReportedWithTheLastEventAndWhatWasTried) {
    run("Trap", 3, 12, 500);
    ASSERT_TRUE(monkey->fault());
    EXPECT_EQ(monkey->fault()->kind, "dead end");
    EXPECT_EQ(monkey->fault()->event, 511) << "numbered from the first event given";
    EXPECT_EQ(monkey->fault()->scene, "Trap");
    EXPECT_NE(monkey->fault()->what.find("no way back to the main menu from Trap"), std::string::npos)
        << monkey->fault()->what;
    EXPECT_TRUE(log.contains("monkey: seed 3, event #511: dead end in Trap"));
}

TEST_F(MonkeyTest, AnErrorInTheLogStopsItAtTheEventThatCausedIt) {
    trapLogs = true;
    const std::vector<std::string> trace = run("Trap", 5, 2000);
    ASSERT_TRUE(monkey->fault());
    EXPECT_EQ(monkey->fault()->kind, "error");
    ASSERT_FALSE(trace.empty());
    // The event before the error is the last one made: a press on the wall that has come up.
    EXPECT_EQ(trace.back().rfind("monkey #" + std::to_string(monkey->fault()->event) + " ", 0), 0u) << trace.back();
    EXPECT_LT(monkey->fault()->event, 2000);
}

TEST_F(MonkeyTest, TheSameSeedMakesTheSameEventsAndAnotherSeedOthers) {
    const std::vector<std::string> first = run("MainMenu", 9, 60);
    ASSERT_FALSE(monkey->fault()) << monkey->fault()->what;
    EXPECT_EQ(first.size(), 60u);
    log.clear();
    TearDown();
    SetUp();
    EXPECT_EQ(run("MainMenu", 9, 60), first);
    log.clear();
    TearDown();
    SetUp();
    EXPECT_NE(run("MainMenu", 10, 60), first);
}

} // namespace
} // namespace zk
