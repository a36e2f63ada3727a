// The monkey on the real engine and the shipped front end: the faults it exists to find are
// reported with the event that came before them, and a seed makes the same events again.
#include "game/GameSession.h"
#include "game/Monkey.h"
#include "platform/app/Engine.h"
#include "platform/app/Options.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zk {
namespace {

class MonkeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.emplace();
        engine = &game->engine();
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
        engine = nullptr;
        game.reset();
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
    std::optional<GameSession> game;
    Engine* engine = nullptr;
    Monkey* monkey = nullptr;
    bool trapLogs = false;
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
    const std::vector<std::string> first = run("MainMenu", 4, 60);
    ASSERT_FALSE(monkey->fault()) << monkey->fault()->what;
    EXPECT_EQ(first.size(), 60u);
    log.clear();
    TearDown();
    SetUp();
    EXPECT_EQ(run("MainMenu", 4, 60), first);
    log.clear();
    TearDown();
    SetUp();
    EXPECT_NE(run("MainMenu", 10, 60), first);
}

} // namespace
} // namespace zk
